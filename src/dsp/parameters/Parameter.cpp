/*
 * Implements a parameter's live value, its table conversions and its display text. The
 * constructors build the owned ParameterValue from the Immediate flag and from whether the value
 * must stay whole. setValue, getDSPValue, checkoutValue, init, prepare and reset go through the
 * value's ramper when it has one, and through the atomic current value otherwise. Table parameters
 * map between UI indices and DSP entries with valueToIndex and indexToValue. stringFromValue tries
 * the value strings first, then the formatter, then the table entry, then the unit's format.
 */
#include "dsp/parameters/Parameter.h"

#include "dsp/maths/DSPMath.h"
#include "dsp/parameters/ParameterRamper.h"
#include "dsp/parameters/ParameterValue.h"
#include "dsp/maths/SignalProcessing.h"

#include <cmath>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>
#include <utility>

namespace
{
std::string formatFixed(double value, int decimals)
{
    std::ostringstream stream;
    // The classic locale keeps the decimal point a '.' whatever the process locale is.
    // stringFromValue's search for '.' and stringToIntValue's text matching rely on this.
    stream.imbue(std::locale::classic());
    stream << std::fixed << std::setprecision(decimals) << value;
    return stream.str();
}
} // namespace

Parameter::Parameter(int parameterId, std::string parameterName, float minimum, float maximum, float defaultUIValue,
                     ParameterUnit parameterUnit, std::vector<ParameterFlags> parameterFlags, float parameterScale)
    : ParameterBase(parameterId, std::move(parameterName), 0),
      min(minimum),
      max(maximum),
      defaultValue(defaultUIValue),
      unit(parameterUnit),
      scale(parameterScale)
{
    // Flags are OR-ed together, so a repeated flag has no further effect.
    for (const ParameterFlags flag : parameterFlags)
        flags |= flag;
    // This constructor has no value table, so the Integer unit alone makes the value whole.
    value = new ParameterValue(isImmediate(), unit == ParameterUnit::Integer);
}

Parameter::Parameter(int parameterId, std::string parameterName, ParameterTemplate tpl, float defaultUIValue,
                     unsigned long entryBufferSize)
    : ParameterBase(parameterId, std::move(parameterName), static_cast<int>(entryBufferSize)),
      min(tpl.min),
      max(tpl.max),
      defaultValue(defaultUIValue),
      unit(tpl.unit),
      flags(tpl.flags),
      scale(tpl.scale),
      values(std::move(tpl.values)),
      valueStrings(std::move(tpl.valueStrings)),
      modulationDestinations(tpl.modulationDestinations),
      fromNormalised(tpl.fromNormalised),
      toNormalised(tpl.toNormalised),
      formatter(tpl.formatter)
{
    // A table-driven integer parameter ramps between table entries, which need not be whole.
    value = new ParameterValue(isImmediate(), unit == ParameterUnit::Integer && values.empty());
}

Parameter::~Parameter()
{
    delete value;
}

float Parameter::setValue(float newValue, unsigned long duration)
{
    // The isInteger setting chosen at construction decides whether the ramp's goal is rounded.
    if (value->ramper != nullptr)
        value->ramper->startRamp(newValue, duration, value->isInteger);
    else
        value->current.store(newValue, std::memory_order_release);
    return newValue;
}

void Parameter::init()
{
    if (value->ramper != nullptr)
        value->ramper->jump();
}

float* Parameter::checkoutValue(unsigned long frames, bool& changed)
{
    if (value->ramper == nullptr)
        return nullptr;
    return value->ramper->getAndStep(frames, changed);
}

float Parameter::getDSPValue()
{
    if (value->ramper == nullptr)
        return value->current.load(std::memory_order_acquire);

    // The target is the last request, so a read in the middle of a ramp returns where the ramp is
    // heading, not its present position.
    const float target = value->ramper->getTarget();
    // Only a ramper's value is cached: writing back an immediate value read a moment ago
    // could overwrite a newer one stored by another thread.
    value->current.store(target, std::memory_order_relaxed);
    return target;
}

float Parameter::getUIValue()
{
    const float dspValue = getDSPValue();
    if (!values.empty())
        return valueToIndex(dspValue, 0.0f);
    return dspValue;
}

bool Parameter::rampsInNoteNumbers() const
{
    return value->ramper != nullptr && values.empty() && unit == ParameterUnit::Frequency
           && !hasFlag(ParameterFlags::LinearFrequencyRamp);
}

void Parameter::prepare(unsigned long frames)
{
    if (value->ramper != nullptr)
        value->ramper->prepare(frames);
}

void Parameter::reset()
{
    if (value->ramper != nullptr)
        value->ramper->resetCounters();
}

// The scan stops at the first entry that is no closer than the best so far. It therefore relies on
// an ordered table. Example: for {0, 10, 20} and 12, the distances are 12, 2 and 8, so the scan
// stops at 20 and returns 1. On a tie, such as 5 between 0 and 10, the earlier index 0 wins.
float Parameter::valueToIndex(float searched, float hint) const
{
    // The table is checked for emptiness before anything reads it, and the hint must name
    // an entry: reading values[hint] first was an out-of-bounds read on an empty table.
    if (values.empty())
        return 0.0f;

    // An exact match at the hinted entry skips the scan. Hints outside the table are ignored.
    if (hint >= 0.0f && hint < static_cast<float>(values.size()))
    {
        const auto hinted = static_cast<std::size_t>(hint);
        if (values[hinted] == searched)
            return hint;
    }

    float best = std::numeric_limits<float>::infinity();
    std::size_t bestIndex = 0;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        const float difference = searched - values[i];
        if (difference == 0.0f)
            return static_cast<float>(i);
        const float distance = std::fabs(difference);
        if (distance < best)
        {
            best = distance;
            bestIndex = i;
        }
        else
        {
            break;
        }
    }
    return static_cast<float>(bestIndex);
}

void Parameter::valueToIndex(float* buffer, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
    {
        // Each result becomes the next search's hint, so runs of equal values take the fast path.
        lastIndex = valueToIndex(buffer[i], lastIndex);
        buffer[i] = lastIndex;
    }
}

void Parameter::indexToValue(float* buffer, unsigned long n) const
{
    if (values.empty())
        return;
    const auto size = static_cast<unsigned long>(values.size());
    // Clipping to 0..size-1 before rounding keeps every rounded index inside the table for
    // tableRead.
    SignalProcessing::clip(buffer, 0.0f, static_cast<float>(size - 1), buffer, n);
    SignalProcessing::roundToInt(buffer, buffer, n);
    SignalProcessing::tableRead(buffer, values.data(), size, buffer, n);
}

float Parameter::convertValueForUI(float dspValue) const
{
    if (!values.empty())
        return valueToIndex(dspValue, 0.0f);
    return DSPMath::clampNaNToMax(dspValue / scale, min, max);
}

std::string Parameter::stringFromValue(float uiValue)
{
    // This is computed before any early return, because both the formatter and the OnOff case use
    // it.
    const int rounded = DSPMath::roundHalfAwayToInt(uiValue);

    // Out-of-range indices are the caller's fault; they read the nearest end of the list.
    if (!valueStrings.empty())
        return valueStrings[DSPMath::nearestEntry(uiValue, valueStrings.size())];

    if (formatter != nullptr)
        return formatter(rounded, uiValue);

    if (!values.empty())
    {
        // Trailing zeros are trimmed to find the decimals needed. For 0.25, "0.250000" has its
        // last non-zero digit two places after the point, giving "0.25". For 4, "4.000000" gives 0
        // decimals and "4".
        const float entry = values[DSPMath::nearestEntry(uiValue, values.size())];
        const std::string full = formatFixed(entry, 6);
        int decimals = 0;
        const auto point = full.find('.');
        if (point != std::string::npos)
        {
            const auto lastNonZero = full.find_last_not_of('0');
            if (lastNonZero != std::string::npos && lastNonZero > point)
                decimals = static_cast<int>(lastNonZero - point);
        }
        return formatFixed(entry, decimals);
    }

    // Durations below 1000 ms show as whole milliseconds. Longer ones show as seconds with one
    // decimal, so 1500 becomes "1.5s".
    const auto milliseconds = [this](float ms) {
        if (ms < 1000.0f)
            return stringWithDecimals(ms, 0) + "ms";
        return stringWithDecimals(ms / 1000.0f, 1) + "s";
    };

    switch (unit)
    {
        case ParameterUnit::Integer:
            return stringWithDecimals(uiValue, 0);
        case ParameterUnit::OnOff:
            return rounded == 1 ? "On" : "Off";
        case ParameterUnit::Percent:
            return stringWithDecimals(uiValue, 0) + "%";
        case ParameterUnit::Seconds:
            return stringWithDecimals(uiValue, 1) + "s";
        case ParameterUnit::Milliseconds:
            return milliseconds(uiValue);
        case ParameterUnit::Degrees:
            return stringWithDecimals(uiValue, 0) + "\xC2\xB0";
        case ParameterUnit::Rate:
            if (hasFlag(ParameterFlags::RateInHertz))
                return stringWithDecimals(uiValue, 2) + "Hz";
            // Without RateInHertz, the rate is taken as Hz and shown as its period, computed in
            // double. For example, 4 becomes "250ms".
            return milliseconds(static_cast<float>(1.0 / static_cast<double>(uiValue) * 1000.0));
        case ParameterUnit::Frequency:
            // One decimal is used only for magnitudes below 10: 4.5 gives "4.5Hz", and 440 gives
            // "440Hz".
            return stringWithDecimals(uiValue, (uiValue >= 10.0f || uiValue <= -10.0f) ? 0 : 1) + "Hz";
        case ParameterUnit::Decibels:
            return stringWithDecimals(uiValue, 0) + "dB";
        case ParameterUnit::None:
        case ParameterUnit::Semitones:
        case ParameterUnit::Angle:
        case ParameterUnit::SpareA:
        case ParameterUnit::SpareB:
        default:
            return stringWithDecimals(uiValue, 1);
    }
}

std::string Parameter::stringWithDecimals(float number, int decimals) const
{
    // Only when both ends of the range lie strictly inside -1..1 is the decimals argument ignored
    // in favour of two decimals.
    const bool insideUnit = std::fabs(min) < 1.0f && std::fabs(max) < 1.0f;
    if (!insideUnit)
        return formatFixed(number, decimals);

    // A negative zero reads like zero (".00"), not "-0.00" with its zero kept.
    std::string text = formatFixed(number == 0.0f ? 0.0f : number, 2);
    // Drop the leading zero: .25 and -.25 (and -.00 for a tiny negative value). A value
    // outside the range may have another digit there, which must stay.
    const std::size_t position = text.front() == '-' ? 1 : 0;
    if (text.size() > position && text[position] == '0')
        text.erase(position, 1);
    return text;
}

float Parameter::stringToIntValue(const char* text)
{
    // A NaN bound would make the loop's start or end meaningless, so it returns 0 at once.
    if (text == nullptr || std::isnan(min) || std::isnan(max))
        return 0.0f;
    const std::string wanted(text);
    // The start is clamped to the int range that float can hold. 2147483520 is 2^31 - 128, the
    // largest float below 2^31.
    const long long first = static_cast<long long>(DSPMath::clampNaNToMax(std::trunc(min), -2147483648.0f, 2147483520.0f));
    // Each whole number's display text is compared in turn, so the cost grows with the width of
    // the range. For an OnOff parameter over 0..1, "On" matches at 1.
    for (long long i = first; static_cast<float>(i) <= max; ++i)
        if (stringFromValue(static_cast<float>(i)) == wanted)
            return static_cast<float>(i);
    return 0.0f;
}
