#pragma once

// A test kernel's table for the pads, filters, curve, envelope and waveshaper views: two
// filter bands (frequency, resonance, gain, switch), pad axes with a hold switch and a
// trigger, a curve shape with its polarity, envelope stages, waveshaper parameters, and
// display entries whose live-value buffers feed the curve's dots.

#include <string>
#include <vector>

#include "dsp/parameters/ParameterTemplates.h"
#include "ui/support/UITestProcessor.h"

namespace UITest
{
enum PeripheryId : unsigned long
{
    CutoffA = 0,
    ResonanceA,
    GainA,
    EnabledA,
    CutoffB,
    ResonanceB,
    GainB,
    EnabledB,
    PadX,
    PadY,
    Hold,
    Trigger,
    Curve,
    Polarity,
    Attack,
    Decay,
    Sustain,
    Release,
    VelocityAmount,
    Dots,
    FewDots,
    ShapeDrive,
    ShapeOffset,
    ShapeBias,
    PeripheryCount
};

inline std::string polarityText(int rounded, float)
{
    return rounded == 0 ? "UNIPOLAR" : "BIPOLAR";
}

inline std::vector<Entry> peripheryTable()
{
    const ParameterTemplates t;
    ParameterTemplate polarity;
    polarity.min = 0.0f;
    polarity.max = 1.0f;
    polarity.unit = ParameterUnit::Integer;
    polarity.formatter = &polarityText;
    return {
        { "FilterCutoffA", t.frequency, 1000.0f, 1 },
        { "FilterResA", t.bipolarDecibels, 0.0f },
        { "FilterGainA", t.bipolarDecibels, 0.0f },
        { "FilterOnA", t.onOff, 1.0f },
        { "FilterCutoffB", t.frequency, 200.0f },
        { "FilterResB", t.bipolarDecibels, 0.0f },
        { "FilterGainB", t.bipolarDecibels, 0.0f },
        { "FilterOnB", t.onOff, 1.0f },
        { "PadX", t.percent, 50.0f },
        { "PadY", t.bipolarDecibels, 0.0f },
        { "PadHold", t.onOff, 1.0f },
        { "TimeStop", t.onOff, 0.0f },
        { "CurveShape", t.bipolar, 0.0f, 1 },
        { "CurvePolarity", polarity, 0.0f },
        { "Attack", t.percent, 20.0f },
        { "Decay", t.percent, 30.0f },
        { "Sustain", t.percent, 60.0f },
        { "Release", t.percent, 40.0f },
        { "VelocityAmount", t.percent, 50.0f },
        { "CurveDots", {}, 0.0f, 16, true },
        { "CurveFewDots", {}, 0.0f, 4, true },
        { "ShaperDrive", t.percent, 50.0f },
        { "ShaperOffset", t.bipolarPercent, 0.0f },
        { "ShaperBias", t.bipolar, 0.0f },
    };
}
} // namespace UITest
