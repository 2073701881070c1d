# The Debian package: `cpack -G DEB` in a Release build configured with CMAKE_INSTALL_PREFIX=/usr
# (scripts/build-deb.sh does both and checks the result).
set(CPACK_PACKAGE_NAME "morvelin")
set(CPACK_PACKAGE_VENDOR "Morvelin")
# The maintainer's address and the home page are the build's (empty unless the build names them).
if(MORVELIN_MAIL_ADDRESS)
  set(CPACK_PACKAGE_CONTACT "Morvelin developers <${MORVELIN_MAIL_ADDRESS}>")
else()
  set(CPACK_PACKAGE_CONTACT "Morvelin developers")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tells what is inside media files and whether this machine can play them")
set(CPACK_PACKAGE_DESCRIPTION
    "Morvelin reads the headers of AVI, MPEG, ASF/WMV, Ogg/OGM, RealMedia, FLV and Matroska files with its own readers, asks GStreamer which of their codecs this machine can decode, and shows one row per file: container, play time, the video stream and up to three audio streams with their codecs, sizes and rates, and a quality rating. It runs as a window, as a batch run that writes a semicolon-separated export, and from scripts.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${MORVELIN_WEB_URL}")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # morvelin_<version>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION "video")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The libraries the program and its modules link come from dpkg-shlibdeps (Debian 12's libqt6gui6
# brings the X11 platform plugin with it); what else it loads or starts at run time is named here: the GStreamer plugin
# sets that recognise and decode media, the shared MIME database (file types of the "open with"
# offers) and xdg-open (the codecs' web pages).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, gstreamer1.0-plugins-ugly, gstreamer1.0-libav, shared-mime-info, xdg-utils")
# The window on a Wayland session without going through X11; and, not used by the program itself,
# what keeps the desktop's caches of menu entries and icons fresh.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, desktop-file-utils, hicolor-icon-theme")

include(CPack)
