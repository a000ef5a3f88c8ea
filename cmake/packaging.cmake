# The install layout and the Debian packages.
#
# cmake --install <build> --prefix P puts the programs into P/bin, their
# libraries, providers and plug-ins into P/lib/kartex4 and the data into
# P/share/kartex4 (the programs find them from their own location:
# src/common/files/install_layout.h). cpack -G DEB packs the same tree as three
# packages: kartex4-server, kartex4-client and kartex4-common.

set(KX_INSTALL_LIBDIR lib/kartex4)
set(KX_INSTALL_DATADIR share/kartex4)
set(KX_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(KX_PACKAGE_MAINTAINER "Nordwell systems <kartex4@nordwell-systems.cz>"
    CACHE STRING "Maintainer field of the Debian packages")

# kx_install_programs(<component> <program>...): the programs into bin, each
# with its manual page docs/man/<program>.1 (gzip without a time stamp).
function(kx_install_programs component)
  install(TARGETS ${ARGN} RUNTIME DESTINATION bin COMPONENT ${component})
  foreach(_program ${ARGN})
    set(_source ${CMAKE_SOURCE_DIR}/docs/man/${_program}.1)
    set(_page ${CMAKE_BINARY_DIR}/packaging/man/${_program}.1.gz)
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_source})
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging/man)
    execute_process(COMMAND gzip -9nc ${_source} OUTPUT_FILE ${_page} COMMAND_ERROR_IS_FATAL ANY)
    install(FILES ${_page} DESTINATION share/man/man1 COMPONENT ${component})
  endforeach()
endfunction()

# ---- kartex4-server: the server, the database setup, the service
kx_install_programs(server KxSrv4 schemer kxdblist)
install(TARGETS sqlgate_firebird LIBRARY DESTINATION ${KX_INSTALL_LIBDIR} COMPONENT server)
install(PROGRAMS ${KX_PACKAGING_DIR}/kartex4-first-database DESTINATION ${KX_INSTALL_LIBDIR} COMPONENT server)
install(FILES ${KX_PACKAGING_DIR}/kartex4-server.service DESTINATION lib/systemd/system COMPONENT server)
# The service's documentation: the README's "Install on Debian".
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION share/doc/kartex4-server COMPONENT server)

# ---- kartex4-client: the client and its plug-ins, the manager, the terminal utilities
kx_install_programs(client Kartex4 KxMngr4 Handcom32 beamget)
install(TARGETS VX Stockpad Mailvault LIBRARY DESTINATION ${KX_INSTALL_LIBDIR}/PlugIns COMPONENT client)
# The windows of the server's programs, loaded by them where a desktop
# exists: the server's status window (KxSrv4) and the setup library with
# its wizard (schemer --wizard, --dbs-wizard, --list).
install(TARGETS KxSrv4Window Schemer LIBRARY DESTINATION ${KX_INSTALL_LIBDIR} COMPONENT client)
# The plug-ins' language sources lie beside them.
file(GLOB _kx_plugin_langs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/lang/plugins/*.*)
install(FILES ${_kx_plugin_langs} DESTINATION ${KX_INSTALL_LIBDIR}/PlugIns COMPONENT client)
install(FILES ${KX_PACKAGING_DIR}/kartex4.desktop ${KX_PACKAGING_DIR}/kxmngr4.desktop
        DESTINATION share/applications COMPONENT client)
install(FILES ${KX_PACKAGING_DIR}/icons/kartex4.svg ${KX_PACKAGING_DIR}/icons/kxmngr4.svg
        DESTINATION share/icons/hicolor/scalable/apps COMPONENT client)
install(FILES ${KX_PACKAGING_DIR}/kartex4-mime.xml DESTINATION share/mime/packages
        RENAME kartex4.xml COMPONENT client)

# ---- kartex4-common: the data of every program
file(GLOB _kx_langs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/lang/*.xml ${CMAKE_SOURCE_DIR}/data/lang/formats/FileFormats.*
     ${CMAKE_SOURCE_DIR}/data/lang/designer/UFDesign_*.cfg)
install(FILES ${_kx_langs} DESTINATION ${KX_INSTALL_DATADIR}/Langs COMPONENT common)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/Templates ${CMAKE_SOURCE_DIR}/data/Forms
        DESTINATION ${KX_INSTALL_DATADIR} COMPONENT common)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/schema ${CMAKE_SOURCE_DIR}/data/solutions
        DESTINATION ${KX_INSTALL_DATADIR}/data COMPONENT common)
install(FILES ${CMAKE_SOURCE_DIR}/data/plugins/Mailvault.xml DESTINATION ${KX_INSTALL_DATADIR}/PlugIns/Data
        COMPONENT common)

# Each package's copyright and changelog (gzip without a time stamp).
foreach(_component server client common)
  set(KX_PACKAGE kartex4-${_component})
  set(_doc ${CMAKE_BINARY_DIR}/packaging/${KX_PACKAGE})
  configure_file(${KX_PACKAGING_DIR}/debian/changelog.in ${_doc}/changelog @ONLY)
  execute_process(COMMAND gzip -9nc ${_doc}/changelog OUTPUT_FILE ${_doc}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${KX_PACKAGING_DIR}/debian/copyright ${_doc}/changelog.gz
          DESTINATION share/doc/${KX_PACKAGE} COMPONENT ${_component})
endforeach()

# ---- the packages
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kartex4)
set(CPACK_PACKAGE_VENDOR "Nordwell systems")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KX_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_COMPONENTS_ALL server client common)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# Line tables are for the build's own runs: the packages carry none.
set(CPACK_STRIP_FILES ON)
# gzip packs the large programs in seconds where xz takes minutes.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME kartex4-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION database)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "kartex4-common (= ${PROJECT_VERSION}), adduser, firebird3.0-server-core")
set(CPACK_DEBIAN_SERVER_PACKAGE_RECOMMENDS "firebird3.0-utils")
set(CPACK_DEBIAN_SERVER_DESCRIPTION "Kartex4 records system - application server
The application server KxSrv4 keeps an organisation's records in a Firebird
database and serves them to the Kartex4 clients over TCP. The package holds
the server with its service, the database setup program schemer and the
database list tool kxdblist; its first installation makes a database.")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    ${KX_PACKAGING_DIR}/debian/server/postinst ${KX_PACKAGING_DIR}/debian/server/prerm
    ${KX_PACKAGING_DIR}/debian/server/postrm)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_CLIENT_PACKAGE_NAME kartex4-client)
set(CPACK_DEBIAN_CLIENT_PACKAGE_SECTION misc)
# Qt's platform plug-ins and the web engine's helper process are loaded at
# run time, out of sight of dpkg-shlibdeps, and so are Qt's translations of
# its own dialogs.
set(CPACK_DEBIAN_CLIENT_PACKAGE_DEPENDS
    "kartex4-common (= ${PROJECT_VERSION}), qt6-qpa-plugins, libqt6webenginecore6-bin, xdg-utils, qt6-translations-l10n")
# The manager backs databases up with gbak. A workstation needs no server of
# its own: one installed beside the client is the administrator's choice.
set(CPACK_DEBIAN_CLIENT_PACKAGE_RECOMMENDS "firebird3.0-utils")
set(CPACK_DEBIAN_CLIENT_PACKAGE_SUGGESTS "kartex4-server")
# The setup library with its wizard came with the server package up to this
# version: the client takes the file over from such a server package.
set(CPACK_DEBIAN_CLIENT_PACKAGE_REPLACES "kartex4-server (<= 4.0.3.0)")
set(CPACK_DEBIAN_CLIENT_DESCRIPTION "Kartex4 records system - client
The desktop client Kartex4 of the records system with its plug-ins (the
operative store Stockpad and the data box Mailvault), the server manager
KxMngr4 and the terminal utilities Handcom32 and beamget.")
set(CPACK_DEBIAN_CLIENT_PACKAGE_CONTROL_EXTRA
    ${KX_PACKAGING_DIR}/debian/client/postinst ${KX_PACKAGING_DIR}/debian/client/postrm)
set(CPACK_DEBIAN_CLIENT_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_COMMON_PACKAGE_NAME kartex4-common)
set(CPACK_DEBIAN_COMMON_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_COMMON_DESCRIPTION "Kartex4 records system - data
The data that every program of the Kartex4 records system reads: language
files, templates, forms, the database schema and the records solution
Kartoteka.")

include(CPack)
