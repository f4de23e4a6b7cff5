/*
 * Fills the template catalogue. Each shape is a range, a unit, ParameterFlags bits and a scale,
 * and the curved shapes also carry a pair of curves between the normalised domain and the range.
 * make copies its arguments into a fresh ParameterTemplate and leaves values, valueStrings,
 * modulationDestinations and formatter at their defaults. No shape built here therefore has value
 * lists, modulation destinations or a custom formatter.
 */
#include "dsp/parameters/ParameterTemplates.h"

#include "dsp/maths/GenericTemplates.h"
#include "dsp/parameters/ParameterFlags.h"

namespace
{
// Returns the template by value, so each catalogue member gets its own record.
ParameterTemplate make(float min, float max, ParameterUnit unit, int flags, float scale, ParameterCurve from,
                        ParameterCurve to)
{
    ParameterTemplate t;
    t.min = min;
    t.max = max;
    t.unit = unit;
    t.flags = flags;
    t.scale = scale;
    // Both curves are null for the linear shapes.
    t.fromNormalised = from;
    t.toNormalised = to;
    return t;
}

// Forward and inverse curves are used in pairs below: fromNormalised takes powThree or
// ratioToFrequencies, and toNormalised takes the matching inverse.
constexpr ParameterCurve cubic = &GenericTemplates::powThree;
constexpr ParameterCurve cubicInverse = &GenericTemplates::invertPowThree;
constexpr ParameterCurve note = &GenericTemplates::ratioToFrequencies;
constexpr ParameterCurve noteInverse = &GenericTemplates::frequenciesToRatio;
} // namespace

// Members are set in the header's declaration order. Only the Immediate variants,
// integerZeroToFive and countOneToFour carry Immediate, so every other shape is ramped. Only
// percentScaled and bipolarPercentScaled use a scale other than 1, namely 0.01. frequencyCubic
// ramps linearly in Hz on cubic curves, while frequency uses note curves with PlainFeedback, as
// does bipolarDecibels. modulationRate alone is shown in Hz.
ParameterTemplates::ParameterTemplates()
    : onOff(make(0.0f, 1.0f, ParameterUnit::OnOff, 0, 1.0f, nullptr, nullptr)),
      onOffImmediate(make(0.0f, 1.0f, ParameterUnit::OnOff, ParameterFlags::Immediate, 1.0f, nullptr, nullptr)),
      unipolar(make(0.0f, 1.0f, ParameterUnit::None, 0, 1.0f, nullptr, nullptr)),
      unipolarImmediate(make(0.0f, 1.0f, ParameterUnit::None, ParameterFlags::Immediate, 1.0f, nullptr, nullptr)),
      bipolar(make(-1.0f, 1.0f, ParameterUnit::None, 0, 1.0f, nullptr, nullptr)),
      bipolarImmediate(make(-1.0f, 1.0f, ParameterUnit::None, ParameterFlags::Immediate, 1.0f, nullptr, nullptr)),
      percent(make(0.0f, 100.0f, ParameterUnit::Percent, 0, 1.0f, nullptr, nullptr)),
      percentImmediate(make(0.0f, 100.0f, ParameterUnit::Percent, ParameterFlags::Immediate, 1.0f, nullptr, nullptr)),
      bipolarPercent(make(-100.0f, 100.0f, ParameterUnit::Percent, 0, 1.0f, nullptr, nullptr)),
      percentScaled(make(0.0f, 100.0f, ParameterUnit::Percent, 0, 0.01f, nullptr, nullptr)),
      bipolarPercentScaled(make(-100.0f, 100.0f, ParameterUnit::Percent, 0, 0.01f, nullptr, nullptr)),
      bipolarPercentImmediate(make(-100.0f, 100.0f, ParameterUnit::Percent, ParameterFlags::Immediate, 1.0f, nullptr, nullptr)),
      halfBipolar(make(-0.5f, 0.5f, ParameterUnit::None, 0, 1.0f, nullptr, nullptr)),
      bipolarIntegerTwo(make(-2.0f, 2.0f, ParameterUnit::Integer, 0, 1.0f, nullptr, nullptr)),
      bipolarIntegerTwelve(make(-12.0f, 12.0f, ParameterUnit::Integer, 0, 1.0f, nullptr, nullptr)),
      halfBipolarPercent(make(-50.0f, 50.0f, ParameterUnit::Percent, 0, 1.0f, nullptr, nullptr)),
      innerRatio(make(0.01f, 0.99f, ParameterUnit::None, 0, 1.0f, nullptr, nullptr)),
      bipolarDegrees(make(-180.0f, 180.0f, ParameterUnit::Degrees, 0, 1.0f, nullptr, nullptr)),
      frequencyCubic(make(20.0f, 20000.0f, ParameterUnit::Frequency, ParameterFlags::LinearFrequencyRamp, 1.0f, cubic, cubicInverse)),
      bipolarDecibels(make(-24.0f, 24.0f, ParameterUnit::Decibels, ParameterFlags::PlainFeedback, 1.0f, nullptr, nullptr)),
      ratePeriod(make(0.0625f, 40.0f, ParameterUnit::Rate, 0, 1.0f, cubic, cubicInverse)),
      frequency(make(20.0f, 20000.0f, ParameterUnit::Frequency, ParameterFlags::PlainFeedback, 1.0f, note, noteInverse)),
      longTime(make(0.0f, 16000.0f, ParameterUnit::Milliseconds, 0, 1.0f, cubic, cubicInverse)),
      inputGain(make(-30.0f, 12.0f, ParameterUnit::Decibels, 0, 1.0f, nullptr, nullptr)),
      delayTime(make(1.0f, 30.0f, ParameterUnit::Milliseconds, 0, 1.0f, nullptr, nullptr)),
      feedback(make(0.0f, 0.98f, ParameterUnit::None, 0, 1.0f, nullptr, nullptr)),
      modulationRate(make(0.025f, 10.0f, ParameterUnit::Rate, ParameterFlags::RateInHertz, 1.0f, cubic, cubicInverse)),
      integerZeroToFive(make(0.0f, 5.0f, ParameterUnit::Integer, ParameterFlags::Immediate, 1.0f, nullptr, nullptr)),
      countOneToFour(make(1.0f, 4.0f, ParameterUnit::Integer, ParameterFlags::Immediate, 1.0f, nullptr, nullptr))
{
}
