/*
 * Looks up embedded resources by name, returning a blob pointer and byte count, and maps a
 * resource-name pointer to the file name it was built from. getNamedResource switches on a
 * compile-time hash of the name, then confirms the match by comparing the text against
 * namedResourceList. The two name arrays are parallel, so entry i of namedResourceList pairs with
 * entry i of originalFilenames. Each switch case must set the index that the same name holds in
 * namedResourceList, because the confirming comparison reads that slot.
 */
#include "ui/kit/FontData.h"

#include <cstdint>

namespace
{
/** 31 h + the signed value of each byte, from 0, wrapping in 32 bits. */
constexpr std::uint32_t nameHash(const char* name)
{
    std::uint32_t hash = 0;
    while (*name != 0)
        hash = 31u * hash + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(*name++)));
    return hash;
}
} // namespace

namespace FontData
{
const char* namedResourceList[] = { "TOLVEN_svg",     "USER_png",          "OswaldBold_ttf", "OswaldExtraLight_ttf",
                                    "OswaldLight_ttf", "OswaldRegular_ttf", "HELP_svg" };

const char* originalFilenames[] = { "TOLVEN.svg",       "USER.png",           "Oswald-Bold.ttf", "Oswald-ExtraLight.ttf",
                                    "Oswald-Light.ttf", "Oswald-Regular.ttf", "HELP.svg" };

const char* getNamedResource(const char* resourceNameUTF8, int& dataSizeInBytes)
{
    // Cleared first, so every early return leaves the out size at 0.
    dataSizeInBytes = 0;
    if (resourceNameUTF8 == nullptr)
        return nullptr;

    // A hash that matches a known name is confirmed by the text, so a colliding name finds nothing.
    const char* data = nullptr;
    int size = 0;
    int index = -1;
    // nameHash is constexpr, so each case label is a constant; two listed names with equal hashes
    // would be duplicate labels and stop the build.
    switch (nameHash(resourceNameUTF8))
    {
        case nameHash("TOLVEN_svg"): data = TOLVEN_svg; size = TOLVEN_svgSize; index = 0; break;
        case nameHash("USER_png"): data = USER_png; size = USER_pngSize; index = 1; break;
        case nameHash("OswaldBold_ttf"): data = OswaldBold_ttf; size = OswaldBold_ttfSize; index = 2; break;
        case nameHash("OswaldExtraLight_ttf"): data = OswaldExtraLight_ttf; size = OswaldExtraLight_ttfSize; index = 3; break;
        case nameHash("OswaldLight_ttf"): data = OswaldLight_ttf; size = OswaldLight_ttfSize; index = 4; break;
        case nameHash("OswaldRegular_ttf"): data = OswaldRegular_ttf; size = OswaldRegular_ttfSize; index = 5; break;
        case nameHash("HELP_svg"): data = HELP_svg; size = HELP_svgSize; index = 6; break;
        default: return nullptr;
    }

    // Walks both strings together and stops at the first differing byte or at their shared
    // terminator. A name that is a prefix of the listed one fails where its terminator meets a
    // non-zero byte.
    for (const char *a = resourceNameUTF8, *b = namedResourceList[index];; ++a, ++b)
    {
        if (*a != *b)
            return nullptr;
        if (*a == 0)
            break;
    }
    // The size is written only after the text is confirmed, so a hash-only match still reports 0.
    dataSizeInBytes = size;
    return data;
}

const char* getNamedResourceOriginalFilename(const char* resourceNameUTF8)
{
    for (int i = 0; i < namedResourceListSize; ++i)
        if (namedResourceList[i] == resourceNameUTF8)
            return originalFilenames[i];
    return nullptr;
}
} // namespace FontData
