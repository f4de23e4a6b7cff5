#pragma once

/** The UI kit's embedded resources: the four Oswald faces, the maker logo and the help icon as
    SVG text, and the user-directory picture. The blobs are generated at build time from the
    files under resources/; each symbol points at its bytes and the ...Size constant gives
    their count. */
namespace FontData
{
extern const char* TOLVEN_svg;
extern const int TOLVEN_svgSize;
extern const char* USER_png;
extern const int USER_pngSize;
extern const char* OswaldBold_ttf;
extern const int OswaldBold_ttfSize;
extern const char* OswaldExtraLight_ttf;
extern const int OswaldExtraLight_ttfSize;
extern const char* OswaldLight_ttf;
extern const int OswaldLight_ttfSize;
extern const char* OswaldRegular_ttf;
extern const int OswaldRegular_ttfSize;
extern const char* HELP_svg;
extern const int HELP_svgSize;

/** The resource names, in the order above, and their original file names. */
extern const char* namedResourceList[];
extern const char* originalFilenames[];
const int namedResourceListSize = 7;

/** The blob and its byte count for a resource name (case-sensitive); null and size 0 for a
    null, empty or unknown name. */
const char* getNamedResource(const char* resourceNameUTF8, int& dataSizeInBytes);

/** The original file name of a resource, given the very pointer held in namedResourceList
    (identity, not text); null for any other pointer. */
const char* getNamedResourceOriginalFilename(const char* resourceNameUTF8);
} // namespace FontData
