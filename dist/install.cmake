# What `cmake --install` (and `make install`, and the package) puts where,
# in the places Debian and XScreenSaver use, under CMAKE_INSTALL_PREFIX:
#
#   libexec/xscreensaver/tovik            the program, where the daemon finds hacks
#   bin/tovik -> ../libexec/xscreensaver/tovik    for /c, --help and a PATH
#   share/tovik/tovik.ini, Tovik/         the installed settings and demo
#   share/xscreensaver/config/tovik.xml   the daemon's settings dialog
#   bin/tovik-import, tovik-check, tovik-record   the author's tools
#   bin/tovik-gnome-idle                  the saver started at idle under GNOME
#   share/man/man6/tovik.6.gz             the manual
#   share/man/man1/tovik-*.1.gz           the tools' manuals
#   share/applications/tovik-setup.desktop    the setup in the desktop's menus
#   share/doc/tovik/                      README.md, sequences.md (the authors'
#                                         guide), copyright, changelog.gz
#
# The program finds its data from its own real path (a link in bin/ leads
# there): the data folder lies at TOVIK_DATA_FROM_PROGRAM from the program's
# folder, so a staged (DESTDIR) or packaged tree works as the installed one.

install(TARGETS tovik RUNTIME DESTINATION ${TOVIK_INSTALL_PROGRAM_DIR})

file(RELATIVE_PATH program_from_bin /${CMAKE_INSTALL_BINDIR} /${TOVIK_INSTALL_PROGRAM_DIR}/tovik)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/dist)
file(CREATE_LINK ${program_from_bin} ${CMAKE_BINARY_DIR}/dist/tovik SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/dist/tovik DESTINATION ${CMAKE_INSTALL_BINDIR})

# The author's tools beside the link to the program: they find the data the
# saver beside them reads.
install(TARGETS tovik-import tovik-check tovik-record RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The GNOME session's idle watcher beside the link to the program, which it
# runs.
install(TARGETS tovik-gnome-idle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${CMAKE_SOURCE_DIR}/data/tovik.ini DESTINATION ${TOVIK_INSTALL_DATA_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/tovik/ DESTINATION ${TOVIK_INSTALL_DATA_DIR}/Tovik)

install(FILES ${CMAKE_SOURCE_DIR}/dist/xscreensaver/tovik.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
install(FILES ${CMAKE_SOURCE_DIR}/dist/applications/tovik-setup.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The manual and the changelog compressed as Debian keeps them: gzip -9n,
# with no name or time stamp inside, so that each build gives the same bytes.
set(compressed)
set(tool_manuals tovik-import.1 tovik-check.1 tovik-record.1 tovik-gnome-idle.1)
set(compressed_sources man/tovik.6 debian/changelog)
foreach(manual ${tool_manuals})
  list(APPEND compressed_sources man/${manual})
endforeach()
foreach(source ${compressed_sources})
  get_filename_component(target ${source} NAME)
  set(target ${target}.gz)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/dist/${target}
    COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/dist/${source} > ${CMAKE_BINARY_DIR}/dist/${target}
    DEPENDS ${CMAKE_SOURCE_DIR}/dist/${source} VERBATIM)
  list(APPEND compressed ${CMAKE_BINARY_DIR}/dist/${target})
endforeach()
add_custom_target(tovik_dist ALL DEPENDS ${compressed})
install(FILES ${CMAKE_BINARY_DIR}/dist/tovik.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(manual ${tool_manuals})
  install(FILES ${CMAKE_BINARY_DIR}/dist/${manual}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/sequences.md
  ${CMAKE_BINARY_DIR}/dist/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/dist/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The test that the install puts these files, and only these, in place.
add_test(NAME install.layout
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/layout.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
# The test that the package holds the author's tools, and lintian's verdict.
add_test(NAME install.package
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/package.sh ${CMAKE_BINARY_DIR})
set_tests_properties(install.package PROPERTIES TIMEOUT 600)
