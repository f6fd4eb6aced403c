# SPDX-License-Identifier: GPL-3.0-or-later
# `cpack -G DEB` in a Release build folder makes the Debian package of what
# `cmake --install` installs. Library dependencies come from dpkg-shlibdeps;
# the Japanese font and Qt's Japanese texts are named here, as no library
# links them.
set(CPACK_PACKAGE_NAME sonavik)
set(CPACK_PACKAGE_VENDOR "Sonavik")
set(CPACK_PACKAGE_CONTACT "Sonavik maintainers <sonavik@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "finds, plays and saves the WAVE voices inside any file")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Sonavik scans any file, such as a game archive, for the complete RIFF WAVE files\n"
    "embedded in it, plays them one at a time and saves one, a range or all of them\n"
    "as numbered .wav files. A small window with a Japanese interface, and\n"
    "sonavik-cli for scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, libavcodec59, libavformat59")
include(CPack)
