# The Debian package: `cpack -G DEB` in the build folder, after a full build.
# Everything `cmake --install` puts in place, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvik)
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_CONTACT "Tarvik developers <tarvik@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://example.org/tarvik/)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "configuration guide and sample program for Tarvik-16 I/O cards")
# Lines as the control file shows them (lintian wants them under 80 columns).
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Two desktop programs for the Tarvik-16 digital input/output card."
    "tarvik-settings is an interactive configuration guide: a photograph of"
    "the card with hot spots that open option pages and show how to set the"
    "card's jumpers. tarvik16 is the card's sample program: it polls the"
    "sixteen isolated inputs and four LVTTL lines once a second and shows"
    "them as lamps."
    "The card's driver library is replaced by a simulated card, driven from"
    "a terminal with orvane-sim.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The toolkit's Wayland platform plugin: the programs fall back to it where the
# X server refuses them, and tell the user to choose it on a Wayland desktop.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-wayland)
# The design font Tahoma; the windows fall back to similar fonts without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-wine)

include(CPack)
