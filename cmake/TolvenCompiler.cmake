# Warnings and sanitizer flags shared by every target of the project.

add_library(tolven_warnings INTERFACE)
target_compile_options(tolven_warnings INTERFACE
    -Wall -Wextra -Wnon-virtual-dtor
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
    $<$<CXX_COMPILER_ID:GNU>:-Wno-dangling-pointer>)

# The engine relies on IEEE semantics (NaN checks, ties-to-even rounding, exact
# comparisons): never build with -ffast-math.
add_compile_options(-fno-fast-math)

if(TOLVEN_SANITIZER STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=thread)
elseif(TOLVEN_SANITIZER STREQUAL "fuzz")
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "The fuzz configuration needs clang (libFuzzer)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined
                        -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=address,undefined)
elseif(TOLVEN_SANITIZER STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=address,undefined)
elseif(NOT TOLVEN_SANITIZER STREQUAL "")
    message(FATAL_ERROR "Unknown TOLVEN_SANITIZER '${TOLVEN_SANITIZER}'")
endif()
