# The browser page: vertolan.js and vertolan.wasm from emcc, beside the page's
# own index.html, in one folder of static files (page/ in the build folder).
set(VERTOLAN_PAGE_DIR ${CMAKE_BINARY_DIR}/page)

# Every wait for a key unwinds to the browser's event loop (Asyncify) and is
# resumed by the key. Without a file system the page stays small; the heap
# grows for a long #keys= link.
target_link_options(vertolan PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=16384
  -sENVIRONMENT=web -sFILESYSTEM=0 -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_RUNTIME_METHODS=stringToUTF8 -sINCOMING_MODULE_JS_API=print,printErr,onAbort,onRuntimeInitialized
  -sEXIT_RUNTIME=0)
set_target_properties(vertolan PROPERTIES
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${VERTOLAN_PAGE_DIR})
add_custom_command(OUTPUT ${VERTOLAN_PAGE_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${VERTOLAN_PAGE_DIR}/index.html
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/index.html
  VERBATIM)
add_custom_target(vertolan_page_html ALL DEPENDS ${VERTOLAN_PAGE_DIR}/index.html)

# Nothing in the program calls the routines the page calls for its "Save
# picture" (platform/browser/browser_picture.h): the linker is told to take
# them from the library all the same.
target_link_options(vertolan PRIVATE -Wl,-u,vertolan_picture_png -Wl,-u,vertolan_picture_png_size)
