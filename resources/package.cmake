# The Debian package: `cpack -G DEB` in the build folder. Everything the
# install rules name goes under /usr; the run-time libraries come from the
# Debian packages the binaries link (dpkg-shlibdeps), the platform plugins
# Qt loads at run time are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME verbarium)
set(CPACK_PACKAGE_VENDOR "The Verbarium team")
# Whoever builds the package for a distribution names themselves here.
set(VERBARIUM_PACKAGE_MAINTAINER "The Verbarium team <team@verbarium.org>"
    CACHE STRING "Maintainer field of the Debian package: a name and a mail address")
set(CPACK_PACKAGE_CONTACT "${VERBARIUM_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VERBARIUM_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/verbarium/verbarium")
# Revision 0verbarium1: the project's own first package of this version, not
# a distribution's (the form Ubuntu's 0ubuntu1 has), so a distribution's
# first revision (-1) of the same version ranks above it and replaces it. Its
# changelog.Debian (resources/debian/changelog) names the same version.
set(CPACK_DEBIAN_PACKAGE_VERSION "${PROJECT_VERSION}-0verbarium1")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vocabulary trainer that tests you from the system tray")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Verbarium keeps word pairs (an original, its translation and an optional\n\
transcription) in dictionaries. It sits in the system tray and every few\n\
minutes shows a word to translate, checks the answer and plays a sound.\n\
Word lists come in from CSV, TSV, Anki text, KVTML and Access files and go\n\
out as KVTML, CSV or TSV, from the Open dialog or the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Words are spoken through the desktop's speech service where one is
# installed; without it the program works as before.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "qt6-speech-speechd-plugin, speech-dispatcher, speech-dispatcher-espeak-ng")
set(CPACK_STRIP_FILES ON)
include(CPack)
