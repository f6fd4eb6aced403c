# SPDX-License-Identifier: GPL-3.0-or-later
# `cpack -G DEB` in a Release build folder makes the Debian packages of what
# `cmake --install` installs: sonavik, the programs, and sonavik-ffmpeg, the
# FFmpeg module, so that FFmpeg comes only to whoever wants its encodings.
# Library dependencies come from dpkg-shlibdeps; the Japanese font, Qt's
# texts and SDL2 (loaded when a voice is first played) are named here, as no
# library links them.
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
# Each package's description begins with its own summary line; with no
# CPACK_PACKAGE_DESCRIPTION_SUMMARY, CPack adds no shared one above it.
string(CONCAT CPACK_DEBIAN_PROGRAMS_DESCRIPTION
    "finds, plays and saves the WAVE voices inside any file\n"
    "Sonavik scans any file, such as a game archive, for the complete RIFF\n"
    "WAVE files embedded in it, plays them one at a time and saves one, a\n"
    "range or all of them as numbered .wav files, byte for byte.\n"
    "\n"
    "It comes as a small window with a Japanese and an English interface, and\n"
    "as sonavik-cli for scripts. PCM and the common wave encodings play as they\n"
    "are; sonavik-ffmpeg adds the others, such as WMA and AC-3.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SONAVIK_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL programs ffmpeg)

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME sonavik)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS "fonts-ipafont-gothic | fonts-noto-cjk, libsdl2-2.0-0")
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_RECOMMENDS "sonavik-ffmpeg, qt6-translations-l10n")

# The module's calls change with the programs: it goes with the one version of them.
set(CPACK_DEBIAN_FFMPEG_PACKAGE_NAME sonavik-ffmpeg)
set(CPACK_DEBIAN_FFMPEG_PACKAGE_DEPENDS "sonavik (= ${PROJECT_VERSION})")
string(CONCAT CPACK_DEBIAN_FFMPEG_DESCRIPTION
    "Sonavik's FFmpeg module, for more wave encodings\n"
    "Sonavik finds, plays and saves the RIFF WAVE voices embedded in any file.\n"
    "This module lets it play, through FFmpeg's libraries, the voices in the\n"
    "encodings its own decoders do not know, such as WMA, AC-3, E-AC-3, DTS,\n"
    "MP2, G.722 and G.726. Without it such a voice is found and saved, but not\n"
    "played.")
include(CPack)
