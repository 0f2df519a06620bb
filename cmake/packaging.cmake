# SPDX-License-Identifier: GPL-3.0-or-later
# A Debian package of the installed program: `cpack -G DEB` in the build
# folder writes velmora_<version>-<release>_<arch>.deb, for
# `apt-get install ./velmora_*.deb`.
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "Velmora maintainers")
set(CPACK_PACKAGE_CONTACT "Velmora maintainers <maintainers@velmora.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Plays a ring of six sound files with pauses between them")
# The extended description's lines as they stand; CPack indents them by one
# space in the control file, where a line indented further would be shown
# as it is, unwrapped.
set(CPACK_PACKAGE_DESCRIPTION "\
Velmora plays a repeating cycle of sound files at timed intervals, for a
shop, gym, school or studio that needs announcements, bells or jingles on
a schedule. Six slots each hold a sound file, a pause of up to an hour and
a volume level; after a start delay the ring goes round until it is
stopped. Between plays the sound output is silenced, or the user's own
level comes back so that other music is heard in the pauses.
.
The ring can be started, stopped and watched over the session bus, and
each play is recorded on standard error or in the user's journal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# The desktop entry names the launcher by its installed path, worked out while
# installing: the package must be installed under its real prefix, into a
# staging folder (DESTDIR), not under the staging folder as its prefix.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The control files' modes as Debian's own tools give them.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://velmora.example")
# The libraries the program links to, as dpkg-shlibdeps finds them; beside
# them what it loads only at run time: GStreamer's elements for the formats
# and the sound server, Qt's platform plugins, the fonts the layout is drawn in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, gstreamer1.0-plugins-ugly, gstreamer1.0-libav, gstreamer1.0-pulseaudio, qt6-qpa-plugins, fonts-liberation")
# Wayland sessions draw through Qt's Wayland plugin; without it Qt falls back
# to X11 through Xwayland. Qt's own translations put the standard menus of
# the fields in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")

# What lintian would ask of a package uploaded to Debian that does not hold
# for this one, each with its reason.
install(FILES docs/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME velmora)

include(CPack)
