# SPDX-License-Identifier: GPL-3.0-or-later
# The documents a Debian system keeps beside a program: its manual pages, its
# copyright and licence, and the package's changelog.
install(CODE "
    set(VELMORA_SOURCE_DIR \"${CMAKE_CURRENT_SOURCE_DIR}\")
    set(VELMORA_VERSION \"${PROJECT_VERSION}\")
    set(VELMORA_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
    set(VELMORA_MANDIR \"${CMAKE_INSTALL_MANDIR}\")
    set(VELMORA_DOCDIR \"${CMAKE_INSTALL_DOCDIR}\")
    set(VELMORA_DOCUMENTS_STAGING_DIR \"${CMAKE_CURRENT_BINARY_DIR}/documents\")
")
install(SCRIPT cmake/install_documents.cmake)
install(FILES docs/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
