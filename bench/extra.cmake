# muParser, the yardstick of the evaluation benchmark; linked into that
# benchmark only, never into the program.
pkg_check_modules(MUPARSER REQUIRED IMPORTED_TARGET muparser)
target_link_libraries(evaluate_bench PRIVATE PkgConfig::MUPARSER)
# The window's frame path drives SDL itself (the dummy driver by default).
if(SDL2_FOUND)
  target_link_libraries(window_bench PRIVATE PkgConfig::SDL2)
endif()
