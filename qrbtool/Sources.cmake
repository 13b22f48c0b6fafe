# The tool's sources, one list for every build of it (Linux, and the Windows cross build).
set(VELMORA_QRBTOOL_DIR ${CMAKE_CURRENT_LIST_DIR})
set(VELMORA_QRBTOOL_LIBRARY_SOURCES
    ${VELMORA_QRBTOOL_DIR}/row.cpp ${VELMORA_QRBTOOL_DIR}/row.h
    ${VELMORA_QRBTOOL_DIR}/input.cpp ${VELMORA_QRBTOOL_DIR}/input.h
    ${VELMORA_QRBTOOL_DIR}/output.cpp ${VELMORA_QRBTOOL_DIR}/output.h
    ${VELMORA_QRBTOOL_DIR}/logio.cpp ${VELMORA_QRBTOOL_DIR}/logio.h
    ${VELMORA_QRBTOOL_DIR}/edi.cpp ${VELMORA_QRBTOOL_DIR}/edi.h
    ${VELMORA_QRBTOOL_DIR}/adif.cpp ${VELMORA_QRBTOOL_DIR}/adif.h)
set(VELMORA_QRBTOOL_MAIN_SOURCES ${VELMORA_QRBTOOL_DIR}/main.cpp)
# --rotctld, on the rotator's room; apart, since only the program links that room
set(VELMORA_QRBTOOL_ROTCTLD_SOURCES ${VELMORA_QRBTOOL_DIR}/rotctld_mode.cpp ${VELMORA_QRBTOOL_DIR}/rotctld_mode.h)
