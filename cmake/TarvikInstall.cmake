# Where an installation puts things. The programs and the driver library live
# in a private folder, so neither a program named "Settings" nor an
# unversioned libORVANE.so lands where other software looks; the PATH gets
# one symbolic link per program, named so it collides with nothing.
include(GNUInstallDirs)

set(TARVIK_PRIVATE_DIR ${CMAKE_INSTALL_LIBDIR}/tarvik)

# Links on the PATH, made at configure time and installed as links.
set(TARVIK_COMMAND_LINKS_DIR ${CMAKE_BINARY_DIR}/command-links)

# Installs TARGET into the private folder, reached on the PATH as COMMAND.
# In the build tree the programs are in bin/ and the library in lib/; once
# installed they sit side by side. The RUNPATH is rewritten after the copy:
# a separate build RUNPATH would make CMake pad it with an empty entry, which
# the loader reads as the current folder.
function(tarvik_install_program target command)
    set_target_properties(${target} PROPERTIES
        BUILD_WITH_INSTALL_RPATH ON
        INSTALL_RPATH "$ORIGIN/../lib")
    install(TARGETS ${target} RUNTIME DESTINATION ${TARVIK_PRIVATE_DIR})
    install(CODE "file(RPATH_SET
        FILE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TARVIK_PRIVATE_DIR}/$<TARGET_FILE_NAME:${target}>\"
        NEW_RPATH \"\$ORIGIN\")")

    file(RELATIVE_PATH relative /${CMAKE_INSTALL_BINDIR} /${TARVIK_PRIVATE_DIR}/${target})
    file(MAKE_DIRECTORY ${TARVIK_COMMAND_LINKS_DIR})
    file(CREATE_LINK ${relative} ${TARVIK_COMMAND_LINKS_DIR}/${command} SYMBOLIC)
    install(FILES ${TARVIK_COMMAND_LINKS_DIR}/${command} DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
