# muParser, the yardstick of the evaluation benchmark; linked into that
# benchmark only, never into the program.
pkg_check_modules(MUPARSER REQUIRED IMPORTED_TARGET muparser)
target_link_libraries(evaluate_bench PRIVATE PkgConfig::MUPARSER)
# The window's frame path drives SDL itself (the dummy driver by default).
if(SDL2_FOUND)
  target_link_libraries(window_bench PRIVATE vertolan_window PkgConfig::SDL2)
endif()
# libpng and zlib, the yardsticks of the PNG benchmark.
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
target_link_libraries(png_bench PRIVATE PkgConfig::PNG PkgConfig::ZLIB)
# libsixel, the yardstick of the sixel benchmark.
pkg_check_modules(SIXEL REQUIRED IMPORTED_TARGET libsixel)
target_link_libraries(sixel_bench PRIVATE PkgConfig::SIXEL)
