# The .deb: the program, its read-only resources, a menu entry and its icon. Built with
# `make package` (cpack) into build/.
install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/quorvel.svg DESTINATION ${QUORVEL_RESOURCE_SUBDIR}/assets/icons)
install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/quorvel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quorvel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VENDOR Quorvel)
set(CPACK_PACKAGE_CONTACT "Quorvel <support@quorvel.ro>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Bookkeeping for small Romanian businesses and freelancers")
set(CPACK_PACKAGE_DESCRIPTION
    "Issues invoices (PDF and e-Factura UBL XML), sends them to ANAF's e-Factura, imports bank statements and keeps clients, contracts, timesheets and documents, for several businesses side by side.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond the libraries: time zones, the MIME table, the token module, icons in SVG.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "tzdata, media-types, ca-certificates, p11-kit-modules, librsvg2-common")
# Opening links in the system's browser, and a Secret Service for the cloud sign-in.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, gnome-keyring")
include(CPack)
