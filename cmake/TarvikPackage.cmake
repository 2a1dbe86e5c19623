# The Debian packages: `cpack -G DEB` in the build folder, after a full build.
# Everything `cmake --install` puts in place, under /usr: the programs in
# tarvik, the developers' files (the devel component) in tarvik-dev.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvik)
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_CONTACT "Tarvik developers <tarvik@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://example.org/tarvik/)
# Lines as the control file shows them (lintian wants them under 80 columns);
# the first is the package's synopsis. CPACK_PACKAGE_DESCRIPTION_SUMMARY stays
# unset: CPack would put it before each component's own synopsis.
string(JOIN "\n" CPACK_COMPONENT_PROGRAMS_DESCRIPTION
    "configuration guide and sample program for Tarvik-16 I/O cards"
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

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL programs devel)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME tarvik)
set(CPACK_DEBIAN_DEVEL_PACKAGE_NAME tarvik-dev)
set(CPACK_COMPONENT_DEVEL_DEPENDS programs)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_DEVEL_PACKAGE_SECTION libdevel)
# The C example builds with a compiler and pkg-config; the Python module runs
# on Debian's python3.
set(CPACK_DEBIAN_DEVEL_PACKAGE_RECOMMENDS "pkgconf, python3")
set(CPACK_DEBIAN_DEVEL_PACKAGE_SUGGESTS "gcc | c-compiler")
string(JOIN "\n" CPACK_COMPONENT_DEVEL_DESCRIPTION
    "C header, pkg-config file and Python module for Tarvik-16 programs"
    "Everything needed to write a program of one's own for the Tarvik-16"
    "digital input/output card: the C header of the driver library's"
    "operations, its pkg-config file (orvane) and manual page orvane(3), the"
    "Python module orvane, and examples: a C program and a Python script that"
    "read the sixteen inputs, and the source of the sample program tarvik16."
    "Programs built with it run on the simulated card of the tarvik package"
    "and, unchanged, on a maker's library of the same name installed in the"
    "system's library folders.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The toolkit's Wayland platform plugin: the programs fall back to it where the
# X server refuses them, and tell the user to choose it on a Wayland desktop.
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS qt6-wayland)
# The design font Tahoma; the windows fall back to similar fonts without it.
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_RECOMMENDS fonts-wine)

include(CPack)
