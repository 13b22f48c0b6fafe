# Turns a binary file into a C++ source that holds it as an array, so that the program
# carries the land without a file beside it, and without Qt's resource system (velmora-qrb
# is built without Qt).
#   cmake -DINPUT=file.bin -DOUTPUT=file.cpp -DNAME=symbol -P embed.cmake
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" length)
math(EXPR size "${length} / 2")
# 32 bytes a line
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}.new
    "// Made from ${INPUT} by embed.cmake at build time.\n"
    "#include <cstddef>\n\n"
    "namespace velmora::azmap {\n"
    "extern const unsigned char ${NAME}[];\n"
    "extern const std::size_t ${NAME}_size;\n"
    "const unsigned char ${NAME}[] = {\n${bytes}\n};\n"
    "const std::size_t ${NAME}_size = ${size};\n"
    "}  // namespace velmora::azmap\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
