# The Debian package: `cpack -G DEB` in the build folder. Everything the
# install rules name goes under /usr; the run-time libraries come from the
# Debian packages the binaries link (dpkg-shlibdeps), the platform plugins
# Qt loads at run time are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME verbarium)
set(CPACK_PACKAGE_VENDOR "The Verbarium team")
set(CPACK_PACKAGE_CONTACT "The Verbarium team")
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
