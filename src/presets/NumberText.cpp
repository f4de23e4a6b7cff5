#include "presets/NumberText.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace
{
/** The "C" locale, made once: its decimal point is '.' whatever the host process uses. */
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}
} // namespace

namespace NumberText
{
double leadingNumber(const juce::String& text)
{
    const char* start = text.toRawUTF8();
    while (*start == ' ' || *start == '\t' || *start == '\n' || *start == '\r')
        ++start;
    if (*start == '+')
        ++start;
    // strtod would also take hexadecimal; stored values are decimal, as the framework reads them.
    if (start[0] == '0' && (start[1] == 'x' || start[1] == 'X'))
        return 0.0;

    if (cLocale() == static_cast<locale_t>(nullptr))
        return text.getDoubleValue();
    char* end = nullptr;
    const double value = strtod_l(start, &end, cLocale());
    return end == start ? 0.0 : value;
}
} // namespace NumberText
