# The Debian package: `cpack -G DEB` in the build folder (scripts/package).
# It holds what `cmake --install --strip` puts under /usr: the branded program
# and the branding tool, stripped (the program's bundle lies in an ELF section
# that `strip` keeps), the desktop entry, the icons, the AppStream metainfo,
# the copyright file, the changelog and the manual pages (packaging/).

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zentravo)
set(CPACK_PACKAGE_VENDOR "Zentravo")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop program for the Zentravo member site")
set(CPACK_PACKAGE_DESCRIPTION
  "A small desktop program that fronts the Zentravo member web site. It shows
the site's home, join, member login and contact pages in tabs, and a
distributor's photograph, letter, e-mail address and voice recording, which
travel inside the executable. zentravo-brand makes a copy of the program for
another distributor.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
if(NOT CPACK_PACKAGE_CONTACT)  # -DCPACK_PACKAGE_CONTACT="Name <address>" names the distributor
  set(CPACK_PACKAGE_CONTACT "Zentravo <${ZENTRAVO_AUTHOR_MAIL_ADDRESS}>")
endif()
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the executables link (Qt Widgets and WebEngine, GStreamer,
# libjpeg-turbo, zlib) come from dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no linker sees, named by hand: GStreamer's plugins, loaded at run time
# by the sound player (playbin from -base; the MPEG audio parser, the mpg123
# decoder, autoaudiosink and the PulseAudio sink from -good, which holds the
# mpg123 decoder since 1.18) and xdg-open, run to hand links to the desktop.
# gstreamer1.0-pulseaudio is not named: on Debian 12 it is an empty
# transitional package for the sink that -good holds.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good (>= 1.18), xdg-utils")
# On a Wayland session Qt draws natively with its Wayland plugin, else
# through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

include(CPack)
