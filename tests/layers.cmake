# The layers held by the build: a probe that includes a header from a library
# links (or does not), compiled as that library's code. One that crosses the
# layers must fail for want of the header; the control beside each shows that
# the probe builds where the include is allowed. Built on demand, never by the
# whole build.
#   LIBRARY|HEADER|allowed or refused
set(layer_probes
  "vertolan_terminal|platform/cp437.h|allowed"
  "vertolan_terminal|platform/headless/headless_backend.h|refused"
  "vertolan_terminal|platform/browser/dom_keys.h|refused"
  "vertolan_headless|platform/terminal/key_decoder.h|refused"
  "vertolan_browser|platform/terminal/key_decoder.h|refused"
  "vertolan_platform|platform/terminal/terminal_backend.h|refused"
  "vertolan_platform|console/line_editor.h|refused"
  "vertolan_console|formula/tree.h|refused"
  "vertolan_formula|frontend/records/state.h|refused"
  "vertolan_graph|frontend/records/state.h|allowed"
  "vertolan_graph|frontend/menu.h|refused"
  "vertolan_records|graph/plot.h|refused"
  "vertolan_frontend|platform/terminal/terminal_backend.h|refused"
  "vertolan_frontend|graph/plot.h|allowed")
if(SDL2_FOUND)
  list(APPEND layer_probes
    "vertolan_window|platform/keys/keys.h|allowed"
    "vertolan_window|platform/terminal/key_decoder.h|refused"
    "vertolan_terminal|platform/window/window_keys.h|refused")
endif()

set(probe_dir ${CMAKE_CURRENT_BINARY_DIR}/layer_probes)
set(probe_index 0)
foreach(probe ${layer_probes})
  string(REPLACE "|" ";" fields "${probe}")
  list(GET fields 0 library)
  list(GET fields 1 header)
  list(GET fields 2 verdict)
  math(EXPR probe_index "${probe_index} + 1")
  set(target layer_probe_${probe_index})
  file(CONFIGURE OUTPUT ${probe_dir}/${target}.cpp CONTENT "#include \"${header}\"\n")
  add_library(${target} OBJECT EXCLUDE_FROM_ALL ${probe_dir}/${target}.cpp)
  target_link_libraries(${target} PRIVATE ${library})
  set(test_name "layers.${library}.${verdict}.${header}")
  add_test(NAME ${test_name} COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${target})
  # The probes build in this folder: one at a time.
  set_tests_properties(${test_name} PROPERTIES RESOURCE_LOCK build_folder)
  if(verdict STREQUAL "refused")
    # Failed because the header is out of sight, not for any other reason.
    string(REGEX REPLACE "([.+])" "\\\\\\1" header_pattern "${header}")
    set_tests_properties(${test_name} PROPERTIES
      PASS_REGULAR_EXPRESSION "${header_pattern}: No such file")
  endif()
endforeach()
