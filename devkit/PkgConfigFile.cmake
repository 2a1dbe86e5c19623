# Writes orvane.pc at install time, when the prefix is known (cmake --install
# --prefix and cpack choose it then). Expects SOURCE, OUTPUT, PREFIX,
# PRIVATE_DIR (relative to PREFIX), ARCH (the multiarch name, may be empty)
# and VERSION.
set(prefix ${PREFIX})
set(private_relative ${PRIVATE_DIR})
set(privatedir ${PREFIX}/${PRIVATE_DIR})
set(version ${VERSION})
set(folders)
foreach(base /usr/local/lib /usr/lib ${PREFIX}/lib)
    if(ARCH)
        list(APPEND folders ${base}/${ARCH})
    endif()
    list(APPEND folders ${base})
endforeach()
list(REMOVE_DUPLICATES folders)
list(APPEND folders ${privatedir})
list(JOIN folders ":" runpath)
configure_file(${SOURCE} ${OUTPUT} @ONLY)
