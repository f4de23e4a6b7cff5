# cmake -DSOURCE_DIR=<folder> -DFORBIDDEN=<include prefix> -P CheckLayering.cmake
#
# Fails when a source or header under SOURCE_DIR includes a header whose path starts with
# FORBIDDEN: the editor's libraries stay below the product that builds on them.
if(NOT SOURCE_DIR OR NOT FORBIDDEN)
    message(FATAL_ERROR "SOURCE_DIR and FORBIDDEN are required")
endif()
file(GLOB_RECURSE files "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(found "")
foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]${FORBIDDEN}")
    foreach(line IN LISTS lines)
        list(APPEND found "${file}: ${line}")
    endforeach()
endforeach()
if(found)
    list(JOIN found "\n" text)
    message(FATAL_ERROR "Includes of ${FORBIDDEN} under ${SOURCE_DIR}:\n${text}")
endif()
list(LENGTH files count)
message(STATUS "${count} files under ${SOURCE_DIR} include nothing of ${FORBIDDEN}")
