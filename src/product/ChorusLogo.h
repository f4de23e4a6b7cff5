#pragma once

/** The product logo: SVG text compiled into the program from resources/images/CHORUS.svg
    (generated at build time), and its byte count. */
namespace ChorusLogo
{
extern const char* svg;
extern const int svgSize;
} // namespace ChorusLogo
