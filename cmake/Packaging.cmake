# What `cmake --install` puts where on Linux, and the Debian package CPack
# makes of it (`cpack` in the build folder; scripts/package.sh). Only the
# programs a user runs and the files that describe them are installed: the
# tests, the benchmarks and the demo game folder stay in the build.
#
#   libexec/xscreensaver/morvane              where XScreenSaver looks for its hacks
#   share/xscreensaver/config/morvane.xml     its settings page in xscreensaver-settings
#   share/man/man6/morvane.6.gz               the saver's manual page
#   bin/morvane-inspect                       the inspector, on the PATH
#   share/man/man1/morvane-inspect.1.gz       its manual page
#   share/doc/morvane/copyright, changelog.Debian.gz
#   share/lintian/overrides/morvane           what lintian need not say of it

include(GNUInstallDirs)

set(MORVANE_PACKAGE_MAINTAINER "Morvane Screen Saver team <morvane@users.noreply.github.com>"
  CACHE STRING "The Maintainer of the Debian package, as NAME <ADDRESS>")
# The package's own revision, after the program's version.
set(MORVANE_DEB_RELEASE 1)
set(MORVANE_DEB_VERSION ${PROJECT_VERSION}-${MORVANE_DEB_RELEASE})

find_program(MORVANE_GZIP gzip REQUIRED)

# The manual pages and the changelog, with this build's version in them,
# compressed as Debian wants them: gzip -9, without the name and the time
# of the file, so that the same sources give the same bytes.
set(docs_dir ${CMAKE_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/morvane.6.in ${docs_dir}/in/morvane.6 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/morvane-inspect.1.in ${docs_dir}/in/morvane-inspect.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${docs_dir}/in/changelog.Debian @ONLY)
set(compressed_docs)
foreach(doc morvane.6 morvane-inspect.1 changelog.Debian)
  add_custom_command(
    OUTPUT ${docs_dir}/${doc}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${docs_dir}/in/${doc} ${docs_dir}/${doc}
    COMMAND ${MORVANE_GZIP} -9nf ${docs_dir}/${doc}
    DEPENDS ${docs_dir}/in/${doc}
    COMMENT "Compressing ${doc}"
    VERBATIM)
  list(APPEND compressed_docs ${docs_dir}/${doc}.gz)
endforeach()
add_custom_target(morvane_package_docs ALL DEPENDS ${compressed_docs})

install(TARGETS morvane RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
install(TARGETS morvane-inspect RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/xscreensaver/morvane.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
install(FILES ${docs_dir}/morvane.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${docs_dir}/morvane-inspect.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${docs_dir}/changelog.Debian.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/morvane)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME morvane)

# --- the Debian package ---------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Morvane team")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stripped, as Debian ships its programs; the build keeps its debug information.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # morvane_VERSION-RELEASE_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_RELEASE ${MORVANE_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${MORVANE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# What the programs link against, found by dpkg-shlibdeps; OpenGL and GLU
# are opened by name when the saver starts, so no link shows them and they
# are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libglu1-mesa | libglu1")
# It is made for XScreenSaver, and runs on its own as well.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xscreensaver)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Jedi Knight's character animating, an XScreenSaver hack")
# The lines of the long description; an empty line is a paragraph break.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
Morvane reads the game Jedi Knight's own data (the archive
Resource/Res2.gob with its 3DO models, KEY animations and MAT materials)
and shows the game's character playing an animation in a loop while the
view slowly tumbles around it, drawn with OpenGL. It can also tour the
whole cast, one character after another.

XScreenSaver finds it among its hacks; its settings page chooses the game
folder, the character and its animation. The game itself is not included:
the saver reads the player's own copy.

morvane-inspect shows, as JSON, how the saver reads an archive, a model,
an animation or a material, for mod makers.]=])

include(CPack)
