# The Debian package: `cpack -G DEB` in a Release build configured with CMAKE_INSTALL_PREFIX=/usr
# (scripts/build-deb.sh does both and checks the result).
set(CPACK_PACKAGE_NAME "morvelin")
set(CPACK_PACKAGE_VENDOR "Morvelin")
# The maintainer (packaging/CMakeLists.txt) and the home page are the build's.
set(CPACK_PACKAGE_CONTACT "${MORVELIN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tells what is inside media files and whether this machine can play them")
# Lines of at most 80 characters: the control file keeps them as they are.
set(CPACK_PACKAGE_DESCRIPTION [=[
Morvelin reads the headers of media files with its own readers and asks
GStreamer which of their codecs this machine can decode. It reads AVI, MPEG
program and elementary streams, MPEG transport streams, ASF/WMV/WMA, Ogg and
OGM, RealMedia, FLV, Matroska and WebM, MP4, MOV and 3GP, MPEG audio (MP3),
AAC, AC-3, DTS, FLAC and WAV; other files are described by GStreamer when it
can play them.
For each file it shows one row: container, size, date and play time, the
video stream and up to three audio streams with their codecs, sizes and rates,
and a quality rating. It runs as a window, as a batch run that writes a
semicolon-separated export, and from scripts (JSON, JSON lines, CSV).]=])
set(CPACK_PACKAGE_HOMEPAGE_URL "${MORVELIN_WEB_URL}")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # morvelin_<version>-<release>_<architecture>.deb
# The package's own revision, as in the first line of packaging/debian/changelog.in.
set(CPACK_DEBIAN_PACKAGE_RELEASE "${MORVELIN_PACKAGE_RELEASE}")
set(CPACK_DEBIAN_PACKAGE_SECTION "video")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The libraries the program and its modules link come from dpkg-shlibdeps (Debian 12's libqt6gui6
# brings the X11 platform plugin with it); what else it loads or starts at run time is named here: the GStreamer plugin
# sets that recognise and decode media, the shared MIME database (file types of the "open with"
# offers), xdg-open (the codecs' web pages) and gio (which application opens a file type now, kept
# as it is when the program offers itself).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, gstreamer1.0-plugins-ugly, gstreamer1.0-libav, shared-mime-info, xdg-utils, libglib2.0-bin")
# The window on a Wayland session without going through X11; and, not used by the program itself,
# what keeps the desktop's caches of menu entries and icons fresh.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, desktop-file-utils, hicolor-icon-theme")

include(CPack)
