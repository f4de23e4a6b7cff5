/*
 * Pictures a two-voice effect as an insect whose four wings narrow and darken with each voice's
 * amount, and whose corner labels show each voice's frequency. attach points amounts and
 * frequencies into the kernel's four-float buffer (amounts at 0 and 1, frequencies at 2 and 3).
 * Each update compares the loaded values against shownAmounts and shownFrequencies: a new
 * frequency rewrites its label at once, and a new amount or highlight change requests a repaint.
 * The container's paint then runs layoutWings, which resizes the wing components so that each
 * wing's paint scales its outline to the new bounds.
 */
#include "ui/views/FireflyViewContainer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "dsp/kernel/LiveValues.h"
#include "dsp/parameters/ParameterUI.h"
#include "ui/kit/Tolven.h"
#include "ui/views/LiveValue.h"
#include "ui/views/MusicUtils.h"

namespace
{
/** An amount as the wings can show it: 0..1, anything not a number as 0. */
float wingAmount(float amount)
{
    return std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : (amount > 0.0f ? 1.0f : 0.0f);
}

// Outline in a space about 1000 units square; FireflyWing::paint scales it to the wing's own
// bounds.
juce::Path upperWing()
{
    juce::Path p;
    p.startNewSubPath(0.0f, 410.6f);
    p.cubicTo(0.0f, 398.2f, 8.1f, 387.3f, 19.9f, 383.8f);
    p.cubicTo(117.5f, 354.4f, 543.5f, 226.5f, 624.5f, 211.7f);
    p.cubicTo(676.9f, 202.1f, 758.4f, 204.4f, 793.2f, 211.7f);
    p.cubicTo(839.3f, 221.4f, 880.7f, 247.3f, 911.1f, 271.5f);
    p.cubicTo(940.1f, 294.6f, 935.8f, 339.8f, 903.2f, 357.4f);
    p.cubicTo(832.4f, 395.5f, 703.0f, 455.4f, 532.5f, 492.8f);
    p.cubicTo(325.4f, 538.3f, 117.7f, 497.8f, 36.1f, 477.7f);
    p.cubicTo(14.9f, 472.5f, 0.0f, 453.5f, 0.0f, 431.6f);
    p.lineTo(0.0f, 410.6f);
    p.closeSubPath();
    return p;
}

juce::Path lowerWing()
{
    juce::Path p;
    p.startNewSubPath(3.2f, 547.2f);
    p.cubicTo(1.6f, 531.4f, 16.0f, 518.6f, 31.5f, 522.0f);
    p.cubicTo(55.6f, 527.3f, 114.9f, 539.1f, 154.7f, 546.9f);
    p.cubicTo(180.6f, 552.0f, 206.7f, 555.6f, 233.1f, 557.5f);
    p.lineTo(591.3f, 584.3f);
    p.cubicTo(649.8f, 588.7f, 706.3f, 607.8f, 755.4f, 639.9f);
    p.lineTo(755.4f, 639.9f);
    p.cubicTo(801.0f, 669.7f, 790.7f, 739.2f, 738.4f, 754.5f);
    p.cubicTo(676.4f, 772.6f, 606.7f, 789.7f, 564.8f, 789.7f);
    p.cubicTo(476.2f, 789.7f, 218.8f, 806.4f, 129.2f, 778.2f);
    p.cubicTo(39.6f, 750.0f, 13.5f, 651.5f, 13.5f, 651.5f);
    p.lineTo(3.2f, 547.2f);
    p.closeSubPath();
    return p;
}
} // namespace

FireflyWing::FireflyWing(int index_) : index(index_)
{
    setInterceptsMouseClicks(false, false);
}

void FireflyWing::paint(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    // Indices 0 and 1 use the upper outline, 2 and 3 the lower, which is always white.
    const bool upper = index == 0 || index == 1;
    juce::Path outline = upper ? upperWing() : lowerWing();
    const juce::Colour colour = upper ? (highlighted ? Tolven::green : Tolven::blue) : juce::Colours::white;
    // Maps the 1000-unit outline onto the component and shifts it right by 1.5% of the width.
    auto transform = juce::AffineTransform::scale(w * 0.001f, h * 0.001f).translated(w * 0.015f, 0.0f);
    // The left wings (0 and 2) are mirrored by x' = w - x, so they open away from the centre.
    if (index == 0 || index == 2)
        transform = transform.followedBy(juce::AffineTransform(-1.0f, 0.0f, w, 0.0f, 1.0f, 0.0f));
    outline.applyTransform(transform);
    const float a = wingAmount(amount);
    // Darkening rises from 0 at amount 0 to 1 - cos(1), about 0.46, at amount 1.
    g.setColour(colour.darker(1.0f - std::cos(std::sqrt(a))));
    g.fillPath(outline);
}

FireflyViewContainer::FireflyViewContainer(ParameterUI* parameter_, std::string title_)
    : UIContainer(parameter_, std::move(title_)), font(Tolven::getFontLight())
{
    needsUpdate = true;
    leftLabel = new juce::Label();
    rightLabel = new juce::Label();
    // The order matches the frequency index used in update: 0 is the left label, 1 the right.
    labels = { leftLabel, rightLabel };
    leftLabel->setColour(juce::Label::textColourId, Tolven::green);
    leftLabel->setJustificationType(juce::Justification::left);
    rightLabel->setColour(juce::Label::textColourId, Tolven::blue);
    rightLabel->setJustificationType(juce::Justification::right);
    addAndMakeVisible(leftLabel);
    addAndMakeVisible(rightLabel);
    for (int i = 0; i < 4; ++i)
    {
        wings.push_back(new FireflyWing(i));
        addAndMakeVisible(wings.back());
    }
}

FireflyViewContainer::~FireflyViewContainer()
{
    // The wings and labels were created with new in the constructor and are removed here.
    for (auto* wing : wings)
        delete wing;
    delete rightLabel;
    delete leftLabel;
}

void FireflyViewContainer::attach(juce::AudioProcessorValueTreeState& state)
{
    // The kernel's buffer holds as many floats as the entry declares: the four values need four.
    float* buffer = LiveValue::bufferFor(state, parameter);
    // With no buffer, or one too short, both pointers stay null and update reads nothing.
    if (buffer == nullptr || parameter->bufferSize < 4)
        return;
    amounts = buffer;
    frequencies = buffer + 2;
}

juce::String FireflyViewContainer::frequencyText(float hertz)
{
    // A frequency that is not a finite positive number names the lowest note, as 0 Hz does.
    float note = -1500.0f;
    if (hertz > 0.0f && std::isfinite(hertz))
        note = 17.31234f * std::log(0.1223122f * hertz);
    // The deviation is the distance to the nearest note: a note value of 69.3 rounds to 69 and is
    // shown as "+0.30"; 68.8 gives 69 and "-0.20".
    const float rounded = std::round(note);
    const float deviation = note - rounded;
    juce::String deviationText(deviation, 2);
    if (deviation > 0.0f)
        deviationText = "+" + deviationText;
    return MusicUtils::noteNumberToNoteName(static_cast<int>(rounded)) + "\n" + deviationText + "\n"
           + juce::String(hertz, 1) + "Hz";
}

void FireflyViewContainer::update()
{
    if (frequencies != nullptr)
    {
        for (int k = 0; k < 2; ++k)
        {
            const float f = LiveValues::load(frequencies + k);
            // Only a changed value rewrites its label, so an unchanged frequency costs no text
            // layout.
            if (f != shownFrequencies[k] || std::isnan(f))
            {
                shownFrequencies[k] = f;
                labels[static_cast<std::size_t>(k)]->setText(frequencyText(f), juce::dontSendNotification);
            }
        }
    }
    bool changed = false;
    if (amounts != nullptr)
    {
        for (int k = 0; k < 2; ++k)
        {
            const float a = LiveValues::load(amounts + k);
            if (a != shownAmounts[k])
            {
                shownAmounts[k] = a;
                changed = true;
            }
        }
    }
    // Highlight changes alone also repaint, because layoutWings copies highlighted into each wing.
    if (highlighted != lastHighlighted || changed)
    {
        lastHighlighted = highlighted;
        repaint();
    }
}

void FireflyViewContainer::resized()
{
    UIContainer::resized();
    const int w = getWidth();
    const int h = getHeight();
    // The labels scale with the control itself.
    const float s = 0.18f * static_cast<float>(h);
    leftLabel->setBounds(0, static_cast<int>(static_cast<float>(h) - s), w / 4, static_cast<int>(s));
    rightLabel->setBounds(3 * w / 4, static_cast<int>(static_cast<float>(h) - s), w / 4, static_cast<int>(s));
    font.setHeight(0.3f * s);
    leftLabel->setFont(font);
    rightLabel->setFont(font);
    // Wing bounds also depend on the size, so they are recomputed here, not only on repaint.
    layoutWings();
}

void FireflyViewContainer::layoutWings()
{
    // Voice 1's amount drives the two upper wings and voice 2's the two lower.
    const float a0 = wingAmount(shownAmounts[0]);
    const float a1 = wingAmount(shownAmounts[1]);
    const float amountsOfWings[4] = { a0, a0, a1, a1 };
    for (std::size_t i = 0; i < wings.size(); ++i)
    {
        wings[i]->amount = amountsOfWings[i];
        wings[i]->highlighted = highlighted;
    }
    // q is a quarter of the width; each wing spans from the centre (2q) outward by up to q,
    // narrowing as its amount rises.
    const float q = 0.25f * static_cast<float>(getWidth());
    const int h = getHeight();
    const auto place = [h](FireflyWing* wing, int x1, int x2)
    { wing->setBounds(std::min(x1, x2), 0, std::abs(x2 - x1), h); };
    // For width 400 (q = 100) and amount 0.5, wing 0 spans 150 to 199 and wing 1 spans 200 to 250;
    // at amount 1 both shrink to about a pixel wide.
    place(wings[0], static_cast<int>(q + q * a0), static_cast<int>(2.0f * q - 1.0f));
    place(wings[1], static_cast<int>(2.0f * q), static_cast<int>(2.0f * q + q * (1.0f - a0)));
    place(wings[2], static_cast<int>(q + q * a1), static_cast<int>(2.0f * q - 1.0f));
    place(wings[3], static_cast<int>(2.0f * q), static_cast<int>(2.0f * q + q * (1.0f - a1)));
}

void FireflyViewContainer::paint(juce::Graphics& g)
{
    UIContainer::paint(g);
    // Laying the wings out on each paint lets an amount change take effect through the repaint
    // requested by update.
    layoutWings();
}
