# SPDX-License-Identifier: GPL-3.0-or-later
# `cpack -G DEB` in a Release build folder makes the Debian package of what
# `cmake --install` installs. Library dependencies come from dpkg-shlibdeps;
# the Japanese font, Qt's Japanese texts and SDL2 (loaded when a voice is
# played) are named here, as no library links them.
#
# Who publishes the package sets these; the defaults name no one (the
# .example domain is reserved) and lintian says so of the maintainer.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Sonavik maintainers <sonavik@localhost>"
    CACHE STRING "The Debian package's maintainer: name <address>")
set(SONAVIK_HOMEPAGE "https://sonavik.example"
    CACHE STRING "The web address where Sonavik is published")
set(SONAVIK_SCREENSHOT_URL ""
    CACHE STRING "The web address of docs/main-window.png, for software centres; empty: beside the homepage")
if(NOT SONAVIK_SCREENSHOT_URL)
  set(SONAVIK_SCREENSHOT_URL "${SONAVIK_HOMEPAGE}/docs/main-window.png")
endif()
set(SONAVIK_APPSTREAM_ID "example.sonavik.Sonavik"
    CACHE STRING "The AppStream component id: the publisher's domain reversed, then Sonavik")

set(CPACK_PACKAGE_NAME sonavik)
set(CPACK_PACKAGE_VENDOR "Sonavik")
set(CPACK_PACKAGE_CONTACT "${CPACK_DEBIAN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "finds, plays and saves the WAVE voices inside any file")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Sonavik scans any file, such as a game archive, for the complete RIFF\n"
    "WAVE files embedded in it, plays them one at a time and saves one, a\n"
    "range or all of them as numbered .wav files, byte for byte.\n"
    "\n"
    "It comes as a small window with a Japanese interface, and as sonavik-cli\n"
    "for scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SONAVIK_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic | fonts-noto-cjk, libsdl2-2.0-0")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, libavcodec59, libavformat59")
include(CPack)
