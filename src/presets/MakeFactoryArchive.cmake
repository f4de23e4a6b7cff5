# Script mode, run from WORK_DIR: zips the factory presets and writes the
# archive out as a C++ byte array.
#   PRESETS_DIR    folder of the .chprs files
#   WORK_DIR       scratch folder, also the working directory
#   OUTPUT_SOURCE  the generated source file
cmake_minimum_required(VERSION 3.22)

file(REMOVE_RECURSE "${WORK_DIR}/Presets")
file(MAKE_DIRECTORY "${WORK_DIR}/Presets/Factory")
file(GLOB presets "${PRESETS_DIR}/*.chprs")
list(LENGTH presets preset_count)
if(preset_count EQUAL 0)
    message(FATAL_ERROR "No factory presets in ${PRESETS_DIR}")
endif()
file(COPY ${presets} DESTINATION "${WORK_DIR}/Presets/Factory")

# Adding the top folder by a relative path writes each folder's entry before
# its contents: "Presets/", "Presets/Factory/", then the presets. A fixed time
# (early 1980, near the earliest a ZIP can hold) keeps the bytes the same from
# build to build.
set(zip "${WORK_DIR}/FactoryPresets.zip")
file(REMOVE "${zip}")
file(ARCHIVE_CREATE OUTPUT "${zip}" PATHS Presets FORMAT zip MTIME "1980-01-02 00:00:00 UTC")

file(READ "${zip}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
# 16 bytes per line (the regular expressions here know no counted repeats).
string(REPEAT "'[^']*'," 16 line_pattern)
string(REGEX REPLACE "(${line_pattern})" "\\1\n    " bytes "${bytes}")

file(WRITE "${OUTPUT_SOURCE}"
"// Generated from resources/presets/Factory by MakeFactoryArchive.cmake; do not edit.
#include \"presets/FactoryPresets.h\"

namespace
{
alignas(8) const char archive[] = {
    ${bytes}
};
} // namespace

namespace FactoryPresets
{
const char* const data = archive;
const int size = ${size};
} // namespace FactoryPresets
")
