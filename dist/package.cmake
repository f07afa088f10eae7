# The Debian package, built by `cpack` in a build folder (`make package`
# uses the hardened one): the installed files of dist/install.cmake under
# /usr, stripped, with the dependencies dpkg-shlibdeps finds in what the
# program links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tovik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tovik developers")
set(CPACK_PACKAGE_CONTACT "The Tovik developers <tovik@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "data-driven sprite screen saver")
set(CPACK_PACKAGE_DESCRIPTION
  "Tovik covers the screen with black and animates a sprite made of bitmap\n"
  "frames: it travels diagonally, bounces off the edges, cycles its frames or\n"
  "plays them in short bursts, and now and then wanders off and comes back as\n"
  "another effect. What it shows is data: INI-style sequence files and BMP\n"
  "frames, the installed demo and each user's own in ~/.config/tovik.\n"
  "Run by XScreenSaver (tovik --root) or on its own: /s runs the saver, /c its\n"
  "setup.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS xscreensaver)
include(CPack)
