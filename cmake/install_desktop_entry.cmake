# SPDX-License-Identifier: GPL-3.0-or-later
# Run by `cmake --install`: writes the desktop entry naming the launcher by
# its installed path, which is known only now, since the prefix may be
# chosen at install time (--prefix). Set by the install step before this:
# VELMORA_APP_ID, VELMORA_DESKTOP_TEMPLATE, VELMORA_BINDIR,
# VELMORA_APPLICATIONS_DIR and VELMORA_STAGING_DIR.
if(IS_ABSOLUTE "${VELMORA_BINDIR}")
    set(VELMORA_LAUNCHER "${VELMORA_BINDIR}/velmora-launch")
else()
    set(VELMORA_LAUNCHER "${CMAKE_INSTALL_PREFIX}/${VELMORA_BINDIR}/velmora-launch")
endif()
# Inside the entry's quoted Exec these would need escaping of two kinds;
# no sensible prefix holds them.
if(VELMORA_LAUNCHER MATCHES "[\"`$\\%]")
    message(FATAL_ERROR "The desktop entry cannot name ${VELMORA_LAUNCHER}: choose a prefix without \" ` $ \\ or %.")
endif()
configure_file("${VELMORA_DESKTOP_TEMPLATE}" "${VELMORA_STAGING_DIR}/${VELMORA_APP_ID}.desktop" @ONLY)
file(INSTALL "${VELMORA_STAGING_DIR}/${VELMORA_APP_ID}.desktop"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/${VELMORA_APPLICATIONS_DIR}")
