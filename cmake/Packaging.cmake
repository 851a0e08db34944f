# The Debian packages: `cpack -G DEB` in the build folder (scripts/package)
# makes two, one per install component:
# - zentravo (component "program"): what a member installs, and what every
#   distributor's copy is a copy of. It holds what `cmake --install --strip`
#   puts under /usr for the program: the branded program, stripped (its
#   bundle lies in an ELF section that `strip` keeps), the desktop entry, the
#   icons, the AppStream metainfo, the copyright file, the changelog and the
#   program's manual page (packaging/).
# - zentravo-copy (component "copy"): the distributor's tool, zentravo-brand
#   and the copy window, with their menu entry, metainfo and manual pages,
#   and the zentravo package of this build in share/zentravo-copy/, which
#   the window copies. Nothing of it is in the program's package, so no
#   member's copy carries it.
# cpack makes the program's package first and then the tool's around it
# (cmake/CPackProject.cmake.in).

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zentravo)
set(CPACK_PACKAGE_VENDOR "Zentravo")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
if(NOT CPACK_PACKAGE_CONTACT)  # -DCPACK_PACKAGE_CONTACT="Name <address>" names the distributor
  set(CPACK_PACKAGE_CONTACT "Zentravo <${ZENTRAVO_AUTHOR_MAIL_ADDRESS}>")
endif()
set(CPACK_STRIP_FILES ON)

set(CPACK_COMPONENTS_ALL program copy)
set(CPACK_DEB_COMPONENT_INSTALL ON)
# Each package's description is its own, first line the synopsis.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the executables link (Qt Widgets and WebEngine, GStreamer,
# libjpeg-turbo, zlib) come from dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME zentravo)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION "Desktop program for the Zentravo member site
A small desktop program that fronts the Zentravo member web site. It shows
the site's home, join, member login and contact pages in tabs, and a
distributor's photograph, letter, e-mail address and voice recording, which
travel inside the executable.")
# What no linker sees, named by hand: GStreamer's plugins, loaded at run time
# by the sound player (playbin from -base; the MPEG audio parser, the mpg123
# decoder, autoaudiosink and the PulseAudio sink from -good, which holds the
# mpg123 decoder since 1.18) and xdg-open, run to hand links to the desktop.
# gstreamer1.0-pulseaudio is not named: on Debian 12 it is an empty
# transitional package for the sink that -good holds.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS
  "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good (>= 1.18), xdg-utils")
# On a Wayland session Qt draws natively with its Wayland plugin, else
# through XWayland.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS "qt6-wayland")

set(CPACK_DEBIAN_COPY_PACKAGE_NAME zentravo-copy)
set(CPACK_DEBIAN_COPY_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_COPY_DESCRIPTION "Make a distributor's own copy of the Zentravo desktop program
The copy window (Make a copy for your members, in the menu) and the
command zentravo-brand make a copy of the zentravo package, or of its
executable, that carries a distributor's photograph, letter, e-mail
address and voice greeting. Each new copy installs over the one before as
an upgrade. The zentravo package of this version comes with it, so that a
copy is made without a download.")
# The program of this version, branded or not: a distributor's own copy
# (1.0.0+anna.…) sorts after 1.0.0 and before 1.0.0.~, which sorts before
# every later version (1.0.1, 1.0.0.1), so installing one keeps the tool.
# The copy window records with GStreamer's converters (-base) and its
# level meter, MP3 encoder, microphone source and PulseAudio source (-good).
# The update folder (zentravo-brand --updates) is made with apt-ftparchive
# (apt-utils) and signed with gpg, whose agent holds the key.
set(CPACK_DEBIAN_COPY_PACKAGE_DEPENDS
  "zentravo (>= ${PROJECT_VERSION}), zentravo (<< ${PROJECT_VERSION}.~), gstreamer1.0-plugins-base, gstreamer1.0-plugins-good (>= 1.18), apt-utils, gpg, gpg-agent, gpgconf")

# Run by cpack before it makes the packages: the program's package first,
# handed to the tool's.
configure_file(${CMAKE_CURRENT_LIST_DIR}/CPackProject.cmake.in ${CMAKE_BINARY_DIR}/CPackProject.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackProject.cmake)

include(CPack)
