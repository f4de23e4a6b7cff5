/*
 * Reads a version text into three ints through a classic-locale stream and compares two versions
 * number by number.
 */
#include "ui/editor/VersionHelper.h"

#include <locale>
#include <sstream>

bool VersionHelper::parse(int* numbers, const std::string& text)
{
    // The numbers are zeroed first, so any number not read stays 0 when reading fails.
    numbers[0] = numbers[1] = numbers[2] = 0;

    std::istringstream stream(text);
    // The host may have set a global locale with digit grouping; versions are plain digits.
    stream.imbue(std::locale::classic());

    int value = 0;
    for (int i = 0; i < 3; ++i)
    {
        if (i > 0)
            stream.get();
        if (!(stream >> value))
            return false;
        numbers[i] = value;
    }
    return true;
}

bool VersionHelper::lessThanVersion(const std::string& a, const std::string& b)
{
    int first[3];
    int second[3];
    // When either text is unreadable the result is false, so a malformed version never counts as
    // newer.
    if (!parse(first, a) || !parse(second, b))
        return false;

    for (int i = 0; i < 3; ++i)
        if (first[i] != second[i])
            return first[i] < second[i];
    return false;
}
