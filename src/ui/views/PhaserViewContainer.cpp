/*
 * Draws a two-voice phaser's notches as gradient bars on a logarithmic note axis inside a pinched
 * frame, and lets a horizontal drag retune the frequency parameter. The owner pushes the notch
 * count, feedback, depth and the centre and spread arrays through setters that repaint. paint
 * places every notch through notchPositions and every grid line through gridPosition. attach must
 * run before a drag can write, because it looks up the host frequency parameter. mouseDown opens
 * an edit step, mouseDrag writes into it and mouseUp closes it.
 */
#include "ui/views/PhaserViewContainer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "dsp/parameters/Parameter.h"
#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/Tolven.h"
#include "ui/kit/UserEdit.h"

// The main parameter goes to UIContainer; the frequency parameter is kept only so that attach can
// find its host counterpart by name.
PhaserViewContainer::PhaserViewContainer(Parameter* main, Parameter* frequency, std::string title_)
    : UIContainer(main, std::move(title_)), frequencyParameter(frequency)
{
}

void PhaserViewContainer::setNotchesCount(int count)
{
    // An unchanged count skips the repaint.
    if (count == notchesCount)
        return;
    notchesCount = count;
    repaint();
}

void PhaserViewContainer::setFeedback(float feedback)
{
    // Maps feedback percent to a bar width factor: 0 gives 3, ±50 gives 4 and ±100 gives 5.
    barWidthFactor = std::abs(feedback) * 2.0f / 100.0f + 3.0f;
    repaint();
}

void PhaserViewContainer::setDepth(float depthPercent)
{
    // Stored as 0..1 and used as the alpha of every gradient colour, so 50 gives half-transparent
    // bars.
    depth = depthPercent / 100.0f;
    repaint();
}

void PhaserViewContainer::setValues(float* newCentres, float* newSpreads)
{
    // Neither array is copied: each is read at every paint and must hold at least two entries
    // (voice 0 and voice 1) for as long as it is set.
    centres = newCentres;
    spreads = newSpreads;
    repaint();
}

void PhaserViewContainer::attach(juce::AudioProcessorValueTreeState& state)
{
    treeState = &state;
    // Stays null without a frequency parameter; mouseDrag does nothing while it is null.
    hostFrequency = frequencyParameter != nullptr ? state.getParameter(juce::String(frequencyParameter->name)) : nullptr;
}

void PhaserViewContainer::resized()
{
    UIContainer::resized();
    // An empty path makes the next paint rebuild the frame for the new size.
    borderPath.clear();
}

float PhaserViewContainer::gridPosition(float hertz)
{
    // Converts to a note number with 440 Hz at 69. For example, 1000 Hz gives about 83.2, which
    // maps to (83.2 - 13) / 125 ≈ 0.56 of the width.
    const float note = 12.0f * std::log2(hertz / 440.0f) + 69.0f;
    // Notes 13..138 span roughly 17.3 Hz to 23.7 kHz, so every grid line from 20 Hz to 20 kHz
    // falls inside. These bounds match the default lowestNote and highestNote; notches and grid
    // share one axis only while those fields keep these values.
    return std::clamp((note - 13.0f) / (138.0f - 13.0f), 0.0f, 1.0f);
}

std::vector<float> PhaserViewContainer::notchPositions(int voice) const
{
    std::vector<float> positions;
    // Returns an empty list without arrays or for a voice other than 0 or 1.
    if (centres == nullptr || spreads == nullptr || voice < 0 || voice > 1)
        return positions;
    const float range = static_cast<float>(highestNote - lowestNote);
    // Spread 24 gives g = 1 and spread 49 gives g = 10; a larger g divides every offset, so the
    // notches draw closer to the centre.
    const float g = std::pow(10.0f, (spreads[voice] - 24.0f) * 0.05f * 0.8f);
    // In floating point: with an even count the middle lies between two notches, and whole
    // numbers would push the outer notch to atanh(1).
    const float count = static_cast<float>(notchesCount);
    // The atanh argument is (i - middle) · 2 / count, whose magnitude is at most (count - 1) /
    // count, so it stays inside (-1, 1). With count 4, middle is 1.5 and the arguments run from
    // -0.75 to 0.75. With count 1, the single notch sits on the centre. A count of zero or less
    // yields no positions.
    const float middle = (count - 1.0f) / 2.0f;
    for (int i = 0; i < notchesCount; ++i)
    {
        const float a = std::atanh((static_cast<float>(i) - middle) * 2.0f / count);
        // Offsets are in semitones and negated, so the first notch lies above the centre. With
        // centre 69, spread 24 and count 2, the notches land at notes ≈ 69.71 and 68.29, which is
        // (69.71 - 13) / 125 ≈ 0.454 of the width for the first.
        positions.push_back((a * -1.3f / g + centres[voice] - static_cast<float>(lowestNote)) / range);
    }
    return positions;
}

void PhaserViewContainer::paint(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float lineWidth = CommonLookAndFeel::getLineWidth(*this);

    // The frame is built once per size, because resized clears it.
    if (borderPath.isEmpty())
    {
        borderPath.startNewSubPath(1.0f, 1.0f);
        borderPath.lineTo(1.0f, h - 1.0f);
        // The bottom edge's control point at two thirds of the height bows it upward, and the top
        // edge's at one third bows it downward, which gives the pinched outline.
        borderPath.quadraticTo(static_cast<float>(getWidth() / 2), static_cast<float>(2 * getHeight() / 3), w - 1.0f,
                               h - 1.0f);
        borderPath.lineTo(w - 1.0f, 1.0f);
        borderPath.quadraticTo(static_cast<float>(getWidth() / 2), static_cast<float>(getHeight() / 3), 1.0f, 1.0f);
    }
    // The clip stays in force until paint returns, so the border stroke at the end is clipped too
    // and only its inner half shows.
    juce::Graphics::ScopedSaveState clip(g);
    g.reduceClipRegion(borderPath);

    const auto drawLines = [&](const std::vector<int>& lines, float alpha)
    {
        g.setColour(juce::Colours::white.withAlpha(alpha));
        for (int f : lines)
        {
            const float x = w * gridPosition(static_cast<float>(f));
            g.drawLine(x, 0.0f, x, h, lineWidth);
        }
    };
    // The minor lines are drawn first so the brighter major lines lie over them.
    drawLines(minorLines, 0.1f);
    drawLines(majorLines, 0.4f);
    juce::Path centreLine;
    const float mid = static_cast<float>(getHeight() / 2);
    centreLine.startNewSubPath(0.0f, mid);
    centreLine.lineTo(w, mid);
    g.setColour(juce::Colours::white.withAlpha(0.1f));
    g.strokePath(centreLine, juce::PathStrokeType(lineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    if (centres != nullptr && spreads != nullptr)
    {
        // The gradient runs across the full width, mauve at the left to red at the right, with
        // four stops between them, all at the depth alpha.
        juce::ColourGradient gradient(Tolven::mauve.withAlpha(depth), 0.0f, 0.0f, Tolven::red.withAlpha(depth), w, 0.0f,
                                      false);
        gradient.addColour(0.2, Tolven::blue.withAlpha(depth));
        gradient.addColour(0.4, Tolven::green.withAlpha(depth));
        gradient.addColour(0.6, Tolven::yellow.withAlpha(depth));
        gradient.addColour(0.8, Tolven::orange.withAlpha(depth));
        // With factor 3 and a width of 500 px this gives 1.65 px; with factor 5 it gives 2.75 px.
        const float halfWidth = barWidthFactor * 0.5f * w * 0.0022f;
        juce::Path bars;
        // Voice 0 fills the top half and voice 1 the bottom half; notches off the axis are
        // skipped.
        for (int voice = 0; voice < 2; ++voice)
            for (float p : notchPositions(voice))
                if (p >= 0.0f && p <= 1.0f)
                    bars.addRectangle(p * w - halfWidth, voice == 0 ? 0.0f : 0.5f * h, 2.0f * halfWidth, 0.5f * h);
        // Filling all bars as one path lets each bar take its colour from its x along the one
        // gradient.
        g.setGradientFill(gradient);
        g.fillPath(bars);
    }

    g.setColour(juce::Colours::white);
    g.strokePath(borderPath, juce::PathStrokeType(3.0f * lineWidth));
}

void PhaserViewContainer::mouseDown(const juce::MouseEvent& event)
{
    if (handleRightClick(event) || !isFirstDelivery(event))
        return;
    // Opens the undo step that the drag's writes join and that mouseUp's edit.end closes.
    edit.begin(treeState);
    const auto local = event.getEventRelativeTo(this);
    pressPosition = local.getPosition();
    // -1500 stands for "no starting note" and is kept when there is no host parameter or its
    // frequency is not positive.
    pressNote = -1500.0f;
    if (hostFrequency != nullptr)
    {
        const float f = hostFrequency->convertFrom0to1(hostFrequency->getValue());
        if (f > 0.0f)
            pressNote = 17.31234f * std::log(0.1223122f * f);
    }
}

void PhaserViewContainer::mouseDrag(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || !isFirstDelivery(event) || hostFrequency == nullptr || getWidth() <= 0)
        return;
    const auto local = event.getEventRelativeTo(this);
    // A full width is 127 semitones. From 440 Hz (note 69), a drag half the width to the right
    // gives n = 132.5.
    const float n = static_cast<float>(local.x - pressPosition.x) / static_cast<float>(getWidth()) * 127.0f + pressNote;
    float frequency = 0.0f;
    // Above 1499 a fixed ceiling is written; at or below -1500 the frequency stays 0. Otherwise
    // the exponential inverts mouseDown's log, so n = 132.5 gives about 17.2 kHz.
    if (n > 1499.0f)
        frequency = 3.282408e38f;
    else if (n > -1500.0f)
        frequency = 8.1757994f * std::exp(0.0577622652f * n);
    // Written through edit, so the write falls inside the step mouseDown opened.
    edit.writePlain(hostFrequency, frequency);
}

void PhaserViewContainer::mouseUp(const juce::MouseEvent&)
{
    // Closes the step opened on the press.
    edit.end();
}
