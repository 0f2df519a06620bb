# SPDX-License-Identifier: GPL-3.0-or-later
# Run by `cmake --install`: writes the manual pages, which name the installed
# help documents by their paths, known only now (the prefix may be chosen at
# install time, --prefix), and the package's changelog. Each is compressed as
# Debian compresses them: gzip -9n, at its best and with no name or time
# inside, so that every install gives the same bytes. Set by the install
# step before this: VELMORA_SOURCE_DIR, VELMORA_VERSION, VELMORA_DATADIR,
# VELMORA_MANDIR, VELMORA_DOCDIR and VELMORA_DOCUMENTS_STAGING_DIR.
cmake_path(ABSOLUTE_PATH VELMORA_DATADIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" OUTPUT_VARIABLE VELMORA_DATA_DIR)

# The manual pages take the version and the installed paths in; the
# changelog is copied as it is.
function(install_compressed source destination)
    cmake_path(GET source FILENAME name)
    string(REGEX REPLACE "\\.in$" "" name "${name}")
    set(staged "${VELMORA_DOCUMENTS_STAGING_DIR}/${name}")
    if(source MATCHES "\\.in$")
        configure_file("${VELMORA_SOURCE_DIR}/${source}" "${staged}" @ONLY)
    else()
        configure_file("${VELMORA_SOURCE_DIR}/${source}" "${staged}" COPYONLY)
    endif()
    execute_process(COMMAND gzip -9nf "${staged}" COMMAND_ERROR_IS_FATAL ANY)
    file(INSTALL "${staged}.gz" DESTINATION "${CMAKE_INSTALL_PREFIX}/${destination}")
endfunction()

install_compressed(docs/man/velmora.1.in "${VELMORA_MANDIR}/man1")
install_compressed(docs/man/velmora-launch.1.in "${VELMORA_MANDIR}/man1")
install_compressed(docs/changelog.Debian "${VELMORA_DOCDIR}")
