# The fuzz targets: the formula engine, the terminal's key decoder and the
# key-script parser. With VERTOLAN_FUZZER (clang only, set by
# scripts/run-fuzz.sh) it is a libFuzzer program and the formula engine with
# the libraries under it carries coverage instrumentation; otherwise it is a
# plain program that replays the files it is given, and the test suite replays
# the seed corpus through it.
option(VERTOLAN_FUZZER "Build the fuzz targets with libFuzzer (clang)" OFF)

if(VERTOLAN_FUZZER)
  add_executable(formula_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/formula_fuzz.cpp)
  target_compile_options(formula_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_options(formula_fuzz PRIVATE -fsanitize=fuzzer)
  add_executable(key_decoder_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/key_decoder_fuzz.cpp)
  target_compile_options(key_decoder_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_options(key_decoder_fuzz PRIVATE -fsanitize=fuzzer)
  add_executable(key_script_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/key_script_fuzz.cpp)
  target_compile_options(key_script_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_options(key_script_fuzz PRIVATE -fsanitize=fuzzer)
  foreach(library vertolan_formula vertolan_formula_hooks vertolan_console vertolan_platform vertolan_terminal)
    target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link)
  endforeach()
else()
  add_executable(formula_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/formula_fuzz.cpp
                              ${CMAKE_CURRENT_SOURCE_DIR}/file_driver.cpp)
  file(GLOB formula_seeds CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/formula/*)
  add_test(NAME fuzz.formula_corpus COMMAND formula_fuzz ${formula_seeds})
  add_executable(key_decoder_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/key_decoder_fuzz.cpp
                                  ${CMAKE_CURRENT_SOURCE_DIR}/file_driver.cpp)
  file(GLOB key_seeds CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/keys/*)
  add_test(NAME fuzz.key_decoder_corpus COMMAND key_decoder_fuzz ${key_seeds})
  add_executable(key_script_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/key_script_fuzz.cpp
                                 ${CMAKE_CURRENT_SOURCE_DIR}/file_driver.cpp)
  file(GLOB key_script_seeds CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/key_script/*)
  add_test(NAME fuzz.key_script_corpus COMMAND key_script_fuzz ${key_script_seeds})
endif()
target_link_libraries(key_decoder_fuzz PRIVATE vertolan_terminal)
target_link_libraries(key_script_fuzz PRIVATE vertolan_platform)
target_link_libraries(formula_fuzz PRIVATE vertolan_formula_hooks vertolan_formula)
# The fuzz target checks folding by the same rule as the fold property test.
target_include_directories(formula_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/tests)
