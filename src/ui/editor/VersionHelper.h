#pragma once

#include <string>

/**
    Compares version texts of three numbers ("1.6.0"). The latest version comes from the
    network, so any text may arrive: what does not read as three numbers is no version, and no
    version is ever newer than another. [any thread] No state.
*/
struct VersionHelper
{
    /** Reads text as a stream: a decimal integer (leading white space skipped), then twice one
        character skipped, whatever it is, and the next integer: "1.6.0", "1-6-0" and
        "1.6.0beta" all give 1, 6, 0. numbers holds three ints; every number that cannot be
        read is 0. True when all three were read. */
    static bool parse(int* numbers, const std::string& text);

    /** Whether version a is older than version b, comparing the first, second and third
        numbers in turn. False when they are equal or when either is no version. */
    static bool lessThanVersion(const std::string& a, const std::string& b);
};
