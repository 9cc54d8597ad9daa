# The Debian package: `cpack -G DEB` in the build folder (./vertolan.sh
# package) makes vertolan_VERSION-1_ARCH.deb of what `cmake --install` puts
# under /usr, with a copyright file in Debian's machine-readable format and a
# changelog, as Debian's policy asks of every package.

set(VERTOLAN_CONTACT_MAIL "vertolan@users.noreply.github.com")

# A licence text as a copyright file's paragraph: each line indented by one
# space, blank lines as " ."
function(vertolan_copyright_paragraph file first_line variable)
  file(STRINGS ${file} lines)
  set(started OFF)
  set(text "")
  foreach(line IN LISTS lines)
    if(NOT started AND NOT line MATCHES "${first_line}")
      continue()
    endif()
    set(started ON)
    string(STRIP "${line}" stripped)
    if(stripped STREQUAL "")
      string(APPEND text " .\n")
    else()
      string(REGEX REPLACE "[ \t]+$" "" line "${line}")
      string(APPEND text " ${line}\n")
    endif()
  endforeach()
  string(REGEX REPLACE "\n$" "" text "${text}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

vertolan_copyright_paragraph(${CMAKE_CURRENT_SOURCE_DIR}/LICENSE "^Permission" VERTOLAN_MIT_TEXT)
vertolan_copyright_paragraph(${CMAKE_CURRENT_SOURCE_DIR}/platform/font8x16-OFL.txt "^SIL OPEN FONT LICENSE" VERTOLAN_OFL_TEXT)
configure_file(packaging/copyright.in ${CMAKE_CURRENT_BINARY_DIR}/copyright @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The changelog, compressed without a time stamp so that the same sources
# give the same package.
configure_file(packaging/changelog.Debian.in ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz
  COMMAND ${GZIP} -9nkf ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian
  VERBATIM)
add_custom_target(vertolan_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# cpack installs what is built; it does not build (./vertolan.sh package
# builds first), so a package made during the tests never rebuilds the tree.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vertolan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "The VERTOLAN developers <${VERTOLAN_CONTACT_MAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive function plotter on an 80 x 25 text screen")
# The summary above is the description's first line; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "VERTOLAN plots up to seven formulas in x, typed into numbered slots on a\n"
    "colour text screen in Finnish, as curves in seven colours with axes, ticks\n"
    "and labels. It runs in a terminal (with sixel, kitty or iTerm2 images where\n"
    "the terminal has them, else braille characters), in a desktop window, or\n"
    "headless from a script of keys that saves the screens as PNG pictures.")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # vertolan_VERSION-1_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends from the libraries the binary links; SDL2 is loaded only for a
# window, so it is a recommendation.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-2.0-0")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
