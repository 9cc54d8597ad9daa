# What `cmake --install build [--prefix DIR]` puts under the prefix (/usr/local
# unless told): the program, its manual page, the README with the pages it
# links to, a desktop entry with its icons and AppStream metainfo, and the
# shell completions. debian/ packages the same under /usr.
include(GNUInstallDirs)

# Everything installed that a build makes, so that an install can follow
# `./vertolan.sh run`, which builds this.
add_custom_target(vertolan_installed ALL)
add_dependencies(vertolan_installed vertolan vertolan_icons)

# An install after a build of the program alone stops before it copies
# anything, and says what to build, rather than failing half-way.
set(installed_products $<TARGET_FILE:vertolan>)
foreach(size ${VERTOLAN_ICON_SIZES})
  list(APPEND installed_products ${icon_dir}/icon-${size}.png)
endforeach()
install(CODE "
  set(vertolan_products \"${installed_products}\")
  foreach(product IN LISTS vertolan_products)
    if(NOT EXISTS \"\${product}\")
      message(FATAL_ERROR \"\${product} is not built: first cmake --build ${CMAKE_BINARY_DIR} --target vertolan_installed\")
    endif()
  endforeach()")

install(TARGETS vertolan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manual page is made when it is installed: the files it names lie under
# the prefix of the install, which --prefix may change after the build. Its
# date is the month of SOURCE_DATE_EPOCH where that is set (the last commit's,
# in every build of vertolan.sh), so the same sources give the same page.
string(TIMESTAMP VERTOLAN_MANUAL_DATE "%B %Y" UTC)
find_program(GZIP gzip REQUIRED)
configure_file(packaging/install-manual-page.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/install-manual-page.cmake @ONLY)
install(SCRIPT ${CMAKE_CURRENT_BINARY_DIR}/install-manual-page.cmake)

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES docs/main-screen.png docs/plot.png docs/architecture.md docs/fonts.md docs/hosts.md
              docs/performance.md docs/testing.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)

# The desktop entry, its icon and the metainfo share the application's id.
set(VERTOLAN_APP_ID io.github.vertolan)
install(FILES packaging/${VERTOLAN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES packaging/${VERTOLAN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
foreach(size ${VERTOLAN_ICON_SIZES})
  install(FILES ${icon_dir}/icon-${size}.png RENAME ${VERTOLAN_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# bash finds its completion by the command's name; zsh's folder differs
# between its upstream (site-functions) and Debian (vendor-completions).
set(VERTOLAN_ZSH_COMPLETION_DIR ${CMAKE_INSTALL_DATAROOTDIR}/zsh/site-functions
    CACHE STRING "Where the zsh completion is installed, under the prefix")
install(FILES packaging/vertolan.bash-completion RENAME vertolan
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions)
install(FILES packaging/_vertolan DESTINATION ${VERTOLAN_ZSH_COMPLETION_DIR})
