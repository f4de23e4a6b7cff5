#pragma once

// The sequencer and dynamics displays' tests: one processor table with a curve sequencer's
// 16 levels and 16 curve modes, step levels, single and double compressor parameters with
// their live-value entries, and a multiband set with and without ratios.

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterTemplates.h"
#include "ui/kit/CommonLookAndFeel.h"
#include "ui/support/ControlTestSupport.h"
#include "ui/support/UITestProcessor.h"
#include "ui/support/ViewTestSupport.h"

namespace GraphicViews
{
enum Id : unsigned long
{
    Level0 = 0,   // 16 levels 0..1
    Curve0 = 16,  // 16 curve modes 0..4
    Step0 = 32,   // 8 step levels 0..100
    Threshold = 40,
    Ratio = 41,
    CompressorLive = 42, // five floats
    Upper = 43,
    Lower = 44,
    PeakLive = 45, // one float
    Band0 = 46,    // 12: per band lower, upper threshold, lower, upper ratio
    BandLive = 58, // six floats
    NoBuffer = 59, // a display entry without a buffer
    Count = 60
};

inline std::vector<UITest::Entry> table()
{
    ParameterTemplate level; // linear 0..1
    ParameterTemplate curve;
    curve.max = 4.0f;
    ParameterTemplate step;
    step.max = 100.0f;
    ParameterTemplate decibels;
    decibels.min = -60.0f;
    decibels.max = 0.0f;
    ParameterTemplate ratio;
    ratio.min = 0.0f;
    ratio.max = 20.0f;
    std::vector<UITest::Entry> entries;
    for (int i = 0; i < 16; ++i)
        entries.push_back({ "Level" + std::to_string(i), level, 0.5f });
    for (int i = 0; i < 16; ++i)
        entries.push_back({ "Curve" + std::to_string(i), curve, 0.0f });
    for (int i = 0; i < 8; ++i)
        entries.push_back({ "Step" + std::to_string(i), step, 0.0f });
    entries.push_back({ "CompThreshold", decibels, -20.0f });
    entries.push_back({ "CompRatio", ratio, 4.0f });
    entries.push_back({ "CompressorLive", {}, 0.0f, 5, true });
    entries.push_back({ "UpperThreshold", decibels, -20.0f });
    entries.push_back({ "LowerThreshold", decibels, -40.0f });
    entries.push_back({ "PeakLive", {}, 0.0f, 1, true });
    for (const char* band : { "Low", "Mid", "High" })
    {
        entries.push_back({ std::string(band) + "LowerThreshold", decibels, -40.0f });
        entries.push_back({ std::string(band) + "UpperThreshold", decibels, -20.0f });
        entries.push_back({ std::string(band) + "LowerRatio", ratio, 2.0f });
        entries.push_back({ std::string(band) + "UpperRatio", ratio, 2.0f });
    }
    entries.push_back({ "BandLive", {}, 0.0f, 6, true });
    entries.push_back({ "NoBuffer", {}, 0.0f, 0, true });
    return entries;
}

/** The end points of a path's segments in order, the start point first (quadratic and cubic
    segments by their end point). */
inline std::vector<juce::Point<float>> endPoints(const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    juce::Path::Iterator it(path);
    while (it.next())
    {
        switch (it.elementType)
        {
            case juce::Path::Iterator::startNewSubPath:
            case juce::Path::Iterator::lineTo:
                points.push_back({ it.x1, it.y1 });
                break;
            case juce::Path::Iterator::quadraticTo:
                points.push_back({ it.x2, it.y2 });
                break;
            case juce::Path::Iterator::cubicTo:
                points.push_back({ it.x3, it.y3 });
                break;
            default:
                break;
        }
    }
    return points;
}

/** Saves the component painted over the editor's background (see ViewTestSupport.h). */
inline void saveShot(juce::Component& component, const juce::String& name)
{
    juce::Image image(juce::Image::ARGB, std::max(1, component.getWidth()), std::max(1, component.getHeight()), true);
    juce::Graphics g(image);
    g.fillAll(Tolven::background);
    component.paintEntireComponent(g, true);
    UITest::saveScreenshot(image, name);
}

using UITest::RecordingDelegate;

/** The processor over the table, with the kit's metrics set. */
class Fixture
{
public:
    Parameter* parameter(unsigned long id) { return processor.parameter(id); }
    std::vector<Parameter*> parameters(unsigned long first, unsigned long count)
    {
        return processor.parameters(first, count);
    }
    /** Sets a host parameter's plain value. */
    void set(unsigned long id, float plain) { processor.setPlain(id, plain); }

    UITest::ScopedMetrics metrics;
    UITest::Processor processor { table() };
};
} // namespace GraphicViews
