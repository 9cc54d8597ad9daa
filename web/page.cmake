# The browser page: vertolan.js and vertolan.wasm from emcc, beside the page's
# own index.html, its manifest and its service worker, in one folder of static
# files (page/ in the build folder).
set(VERTOLAN_PAGE_DIR ${CMAKE_BINARY_DIR}/page)

# Every wait for a key unwinds to the browser's event loop (Asyncify) and is
# resumed by the key. Without a file system the page stays small; the heap
# grows for a long #keys= link. As a module factory (createVertolan) the page
# can start the program afresh, for a link typed into the address bar, without
# loading itself again.
target_link_options(vertolan PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=16384
  -sENVIRONMENT=web -sFILESYSTEM=0 -sALLOW_MEMORY_GROWTH=1
  -sMODULARIZE=1 -sEXPORT_NAME=createVertolan
  -sEXPORTED_RUNTIME_METHODS=stringToUTF8 -sINCOMING_MODULE_JS_API=arguments,print,printErr,onAbort,onRuntimeInitialized
  -sEXIT_RUNTIME=0)
set_target_properties(vertolan PROPERTIES
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${VERTOLAN_PAGE_DIR})
# The page's script, in modules by job, under js/.
set(VERTOLAN_PAGE_SCRIPTS js/main.js js/changes.js js/input.js js/language.js js/layout.js js/link.js js/listen.js js/notes.js
    js/offline.js js/picture.js js/print.js js/program.js js/reader.js js/save.js)
set(VERTOLAN_PAGE_SOURCES index.html manifest.webmanifest ${VERTOLAN_PAGE_SCRIPTS})
set(VERTOLAN_PAGE_COPIES "")
foreach(file ${VERTOLAN_PAGE_SOURCES})
  list(APPEND VERTOLAN_PAGE_COPIES ${VERTOLAN_PAGE_DIR}/${file})
  add_custom_command(OUTPUT ${VERTOLAN_PAGE_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/web/${file} ${VERTOLAN_PAGE_DIR}/${file}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/${file}
    VERBATIM)
endforeach()
# The service worker's cache is named by a hash of the page's files, so any
# change to them is a new version that replaces the old cache; it caches the
# scripts named here.
string(REPLACE ";" "," page_scripts "${VERTOLAN_PAGE_SCRIPTS}")
add_custom_command(OUTPUT ${VERTOLAN_PAGE_DIR}/sw.js
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${VERTOLAN_PAGE_DIR} -DTEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/web/sw.js.in
          -DPAGE_SCRIPTS=${page_scripts} -P ${CMAKE_CURRENT_SOURCE_DIR}/web/service_worker.cmake
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/sw.js.in ${CMAKE_CURRENT_SOURCE_DIR}/web/service_worker.cmake
          ${VERTOLAN_PAGE_COPIES} vertolan
  VERBATIM)
add_custom_target(vertolan_page_files ALL DEPENDS ${VERTOLAN_PAGE_COPIES} ${VERTOLAN_PAGE_DIR}/sw.js)

# Nothing in the program calls the routines the page calls for its "Save
# picture" and "Save as SVG" (platform/browser/browser_picture.h), its typing
# (platform/browser/browser_typing.h) and its "Listen"
# (platform/browser/browser_sound.h): the linker is told to take them from
# the library all the same.
target_link_options(vertolan PRIVATE -Wl,-u,vertolan_picture_png -Wl,-u,vertolan_picture_png_size
                    -Wl,-u,vertolan_picture_svg -Wl,-u,vertolan_picture_svg_size
                    -Wl,-u,vertolan_key_text -Wl,-u,vertolan_text_keys -Wl,-u,vertolan_blink_phase_ms
                    -Wl,-u,vertolan_sound)
