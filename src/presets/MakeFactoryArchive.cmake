# Script mode: zips the factory presets and writes the archive out as a C++
# byte array.
#   PRESETS_DIR    folder of the .chprs files
#   OUTPUT_SOURCE  the generated source file
#
# The ZIP is written here byte by byte rather than with file(ARCHIVE_CREATE),
# whose entry order follows the file system's directory listing and whose
# entries carry the builder's user and group ids and file modes. This one
# depends on nothing but the presets' names and contents: the folder entries
# "Presets/" and "Presets/Factory/" first (the library's archive walk needs a
# folder before its presets), then the presets in sorted file-name order, all
# stored uncompressed, dated 1980-01-02 00:00, with no extra fields.
cmake_minimum_required(VERSION 3.22)

file(GLOB presets "${PRESETS_DIR}/*.chprs")
list(SORT presets)
list(LENGTH presets preset_count)
if(preset_count EQUAL 0)
    message(FATAL_ERROR "No factory presets in ${PRESETS_DIR}")
endif()

# Little-endian hex of value in the given number of bytes.
function(little_endian value byte_count out)
    math(EXPR value "${value}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${value}" 2 -1 value)
    string(TOLOWER "${value}" value)
    string(LENGTH "${value}" digits)
    math(EXPR padding "${byte_count} * 2 - ${digits}")
    if(padding LESS 0)
        message(FATAL_ERROR "${value} does not fit in ${byte_count} bytes")
    endif()
    string(REPEAT "0" ${padding} zeros)
    set(value "${zeros}${value}")
    set(result "")
    foreach(i RANGE 1 ${byte_count})
        math(EXPR at "(${byte_count} - ${i}) * 2")
        string(SUBSTRING "${value}" ${at} 2 pair)
        string(APPEND result "${pair}")
    endforeach()
    set(${out} "${result}" PARENT_SCOPE)
endfunction()

# CRC-32 (the ZIP polynomial, reflected) of hex data.
set(crc_table "")
foreach(n RANGE 255)
    set(c ${n})
    foreach(k RANGE 7)
        math(EXPR low "${c} & 1")
        if(low)
            math(EXPR c "(${c} >> 1) ^ 0xEDB88320")
        else()
            math(EXPR c "${c} >> 1")
        endif()
    endforeach()
    list(APPEND crc_table ${c})
endforeach()

function(crc32 hex out)
    set(crc 4294967295)
    if(NOT hex STREQUAL "")
        string(REGEX MATCHALL ".." data_bytes "${hex}")
        foreach(b IN LISTS data_bytes)
            math(EXPR i "(${crc} ^ 0x${b}) & 255")
            list(GET crc_table ${i} t)
            math(EXPR crc "(${crc} >> 8) ^ ${t}")
        endforeach()
    endif()
    math(EXPR crc "${crc} ^ 4294967295")
    set(${out} ${crc} PARENT_SCOPE)
endfunction()

# Fixed fields: version needed 1.0, flags "names are UTF-8", method stored,
# time 00:00:00, date 1980-01-02.
set(common "0a000008000000002200")

set(locals "")
set(directory "")
set(offset 0)
set(entry_count 0)

# Appends one entry (name and hex contents) to the local and central parts.
macro(add_entry entry_name entry_hex external_attributes)
    string(HEX "${entry_name}" name_hex)
    string(TOLOWER "${name_hex}" name_hex)
    string(LENGTH "${name_hex}" name_digits)
    math(EXPR name_length "${name_digits} / 2")
    string(LENGTH "${entry_hex}" data_digits)
    math(EXPR data_length "${data_digits} / 2")
    crc32("${entry_hex}" crc)

    little_endian(${crc} 4 crc_le)
    little_endian(${data_length} 4 size_le)
    little_endian(${name_length} 2 name_length_le)
    little_endian(${offset} 4 offset_le)
    little_endian(${external_attributes} 4 attributes_le)
    set(sizes "${crc_le}${size_le}${size_le}${name_length_le}0000")

    string(APPEND locals "504b0304${common}${sizes}${name_hex}${entry_hex}")
    # Made by version 2.0 (MS-DOS attributes); no comment, disk 0, no internal attributes.
    string(APPEND directory "504b01021400${common}${sizes}000000000000${attributes_le}${offset_le}${name_hex}")

    math(EXPR offset "${offset} + 30 + ${name_length} + ${data_length}")
    math(EXPR entry_count "${entry_count} + 1")
endmacro()

# 0x10: the MS-DOS directory attribute.
add_entry("Presets/" "" 16)
add_entry("Presets/Factory/" "" 16)
foreach(preset IN LISTS presets)
    get_filename_component(file_name "${preset}" NAME)
    file(READ "${preset}" contents HEX)
    add_entry("Presets/Factory/${file_name}" "${contents}" 0)
endforeach()

string(LENGTH "${directory}" directory_digits)
math(EXPR directory_length "${directory_digits} / 2")
little_endian(${entry_count} 2 count_le)
little_endian(${directory_length} 4 directory_length_le)
little_endian(${offset} 4 directory_offset_le)
set(hex "${locals}${directory}504b050600000000${count_le}${count_le}${directory_length_le}${directory_offset_le}0000")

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
