# The hardening that Debian's dpkg-buildflags gives a package (hardening=+all),
# for every native build that is not under the sanitizers: a stack protector,
# fortified libc calls, full RELRO with immediate binding, a position-
# independent executable, and beyond the flags of Debian 12's dpkg, stack clash
# protection and control-flow protection (CET) where the compiler has them.
# The package takes its flags from dpkg-buildflags itself (debian/rules), and
# turns this off.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

if(NOT VERTOLAN_HARDENING OR EMSCRIPTEN OR VERTOLAN_SANITIZE)
  return()
endif()

check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
# The fortified calls need the optimiser (glibc warns without it); the compiler
# may define the macro itself, at another level.
add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
foreach(flag -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "VERTOLAN_HAS${flag}" variable)
  check_cxx_compiler_flag(${flag} ${variable})
  if(${variable})
    add_compile_options(${flag})
  endif()
endforeach()
add_link_options(-Wl,-z,relro -Wl,-z,now)
