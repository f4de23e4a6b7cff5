/*
 * Draws a granular engine's grains as perspective strokes over a receding floor grid. The owner
 * passes raw 40-byte grain records through GranulizerViewContainer::setGrains to GrainsComponent,
 * which decodes them into GranulizerGrain values and redraws 30 times a second. Both the grid and
 * the grains go through the same projection, spaceToScreen, and the container gives both children
 * the same bounds, so grains sit on the grid. The grid path is built at the first paint after a
 * resize clears it.
 */
#include "ui/views/GranulizerViewContainer.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "dsp/parameters/ParameterUI.h"
#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/Tolven.h"

GranulizerGrain GranulizerGrain::fromRecord(const float* record)
{
    // The record mixes floats and ints: each field is copied as its own bytes.
    const auto* bytes = reinterpret_cast<const unsigned char*>(record);
    GranulizerGrain grain;
    std::int32_t flag = 0;
    std::memcpy(&grain.depth, bytes + 0, 4);
    std::memcpy(&grain.length, bytes + 4, 4);
    std::memcpy(&grain.lateral, bytes + 8, 4);
    std::memcpy(&grain.colourIndex, bytes + 12, 4);
    std::memcpy(&grain.height, bytes + 16, 4);
    std::memcpy(&grain.thickness, bytes + 20, 4);
    std::memcpy(&grain.progress, bytes + 24, 4);
    // Offset 28 holds an integer flag, turned into reverse below.
    std::memcpy(&flag, bytes + 28, 4);
    std::memcpy(&grain.fadeShape, bytes + 32, 4);
    std::memcpy(&grain.spare, bytes + 36, 4);
    grain.reverse = flag != 0;
    return grain;
}

GrainsComponent::GrainsComponent() : colours { Tolven::red, Tolven::green, Tolven::yellow, Tolven::blue }
{
    setOpaque(false);
    setFramesPerSecond(30);
}

void GrainsComponent::setGrains(int count, float** grains)
{
    // Clearing first means a zero count or a null array leaves no grains drawn.
    grainList.clear();
    if (count < 1 || grains == nullptr)
        return;
    grainList.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        if (grains[i] != nullptr)
            grainList.push_back(GranulizerGrain::fromRecord(grains[i]));
}

juce::Point<float> GrainsComponent::spaceToScreen(float width, float height, const float* point)
{
    const float x = point[0];
    const float y = point[1];
    const float z = point[2];
    if (z == 0.0f)
        return { -1.0f, -1.0f };
    // Perspective divide: for (0.1, 0, 0.5) on a 200 by 100 view, x / z = 0.2 gives sx = 120 and y
    // / z = 0 gives sy = 50, the vertical middle.
    const float sx = (x / z + 1.0f) * 0.5f * width;
    const float sy = (1.0f - (y / z + 1.0f) * 0.5f) * height;
    if (std::isnan(sx) || std::isnan(sy))
        return { -1.0f, -1.0f };
    return { sx, sy };
}

float GrainsComponent::strokeThickness(const GranulizerGrain& grain, float lineWidth)
{
    const float pi = juce::MathConstants<float>::pi;
    // m grows with grain length and reaches 1 at 2000; it scales how short the fade region u is.
    const float m = std::min(std::sqrt(grain.length / 2000.0f), 1.0f);
    // u is the fraction of the grain's life spent fading in, and again out: length 2000 and
    // fadeShape 0.1 give u = 1 / (2 x 2) = 0.25; fadeShape 0 gives u = 0.5, so the grain fades in
    // and then straight out with no plateau.
    const float u = 1.0f / ((m * 10.0f * grain.fadeShape + 1.0f) * 2.0f);
    float e = 1.0f;
    if (grain.progress < u)
        e = std::cos(pi * grain.progress / u + pi);
    else if (grain.progress > 1.0f - u)
        e = std::cos(pi * (1.0f - grain.progress) / u + pi);
    // At birth and death e is -1, so the width is 0 and paint skips the grain.
    return lineWidth * grain.thickness * (e + 1.0f) * 3.0f;
}

void GrainsComponent::paint(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float lineWidth = CommonLookAndFeel::getLineWidth(*this);
    for (const auto& grain : grainList)
    {
        // An index outside the palette has no colour: the grain is not drawn.
        if (grain.colourIndex < 0 || static_cast<std::size_t>(grain.colourIndex) >= colours.size())
            continue;
        const float thickness = strokeThickness(grain, lineWidth);
        if (!std::isfinite(thickness) || thickness <= 0.0f)
            continue;
        // The 0.1 added to the depth means a depth of 0 still gives z = 0.1, keeping clear of the
        // z = 0 that spaceToScreen rejects.
        const float z = grain.depth / 10000.0f + 0.1f;
        const float x = grain.lateral * 0.1f;
        const float y = (grain.height - 0.5f) * 0.2f + 0.01f;
        float dz = grain.length / 10000.0f * grain.progress;
        if (grain.reverse)
            dz = -dz;
        const float near[3] = { x, y, z };
        const float far[3] = { x, y, z + dz };
        juce::Path path;
        path.startNewSubPath(spaceToScreen(w, h, near));
        path.lineTo(spaceToScreen(w, h, far));
        // Alpha fades with depth: depth 50000 gives z = 5.1 and alpha 0.5.
        g.setColour(colours[static_cast<std::size_t>(grain.colourIndex)].withAlpha(1.0f - (z - 0.1f) / 10.0f));
        g.strokePath(path, juce::PathStrokeType(thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    g.setColour(juce::Colours::white);
    g.drawRect(getLocalBounds(), static_cast<int>(lineWidth));
}

void GranulizerViewBackground::paint(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    g.setColour(Tolven::blue.darker(0.4f));
    // The grid is built only when resized has cleared it, so its projection matches the current
    // size.
    if (gridPath.isEmpty())
    {
        // Seventeen lines running into the distance, at x from -24 to 24 in steps of 3, on the
        // floor plane y = -4.
        for (int i = -8; i <= 8; ++i)
        {
            const float from[3] = { 3.0f * static_cast<float>(i), -4.0f, 0.1f };
            const float to[3] = { 3.0f * static_cast<float>(i), -4.0f, 14.0f };
            gridPath.startNewSubPath(GrainsComponent::spaceToScreen(w, h, from));
            gridPath.lineTo(GrainsComponent::spaceToScreen(w, h, to));
        }
        // Seven cross lines at depths 2 to 14.
        for (int j = 1; j <= 7; ++j)
        {
            const float from[3] = { -24.0f, -4.0f, 2.0f * static_cast<float>(j) };
            const float to[3] = { 24.0f, -4.0f, 2.0f * static_cast<float>(j) };
            gridPath.startNewSubPath(GrainsComponent::spaceToScreen(w, h, from));
            gridPath.lineTo(GrainsComponent::spaceToScreen(w, h, to));
        }
    }
    g.strokePath(gridPath, juce::PathStrokeType(0.5f));
}

GranulizerViewContainer::GranulizerViewContainer(ParameterUI* parameter_, std::string title_)
    : UIContainer(parameter_, std::move(title_))
{
    background = new GranulizerViewBackground();
    grains = new GrainsComponent();
    // Added before grains so the grid is painted behind them.
    addAndMakeVisible(background);
    addAndMakeVisible(grains);
}

GranulizerViewContainer::~GranulizerViewContainer()
{
    delete grains;
    delete background;
}

void GranulizerViewContainer::setGrains(int count, float** grainRecords)
{
    grains->setGrains(count, grainRecords);
}

void GranulizerViewContainer::resized()
{
    UIContainer::resized();
    const float left = getLeftMargin();
    const float right = getRightMargin();
    const float top = getTopMargin();
    const float bottom = getBottomMargin();
    const float title = getLabelHeight();
    const juce::Rectangle<int> area(static_cast<int>(left), static_cast<int>(top + title),
                                    static_cast<int>(static_cast<float>(getWidth()) - left - right),
                                    static_cast<int>(static_cast<float>(getHeight()) - title - top - bottom));
    background->setBounds(area);
    // Identical bounds keep the grains' projection aligned with the grid's.
    grains->setBounds(area);
}
