/*
 * Draws and edits a frequency range through two handles whose places are kept as fractions 0 to 1
 * of each parameter's pitch scale. DoubleSliderContainer owns the view, gives it one settings
 * object per parameter, looks the host parameters up in attach and forwards the tree's callbacks
 * to it. Callbacks on any thread store a handle place with a relaxed atomic store, then set
 * needsRepaint with release; update() on the message thread takes the flag and repaints. A press
 * opens the UserEdit, chooses what it drags and writes at once; drags write through the same edit,
 * and the release writes last and closes it.
 */
#include "ui/kit/DoubleSliderContainer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "dsp/maths/DSPMath.h"
#include "dsp/parameters/Parameter.h"
#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/UIContainerDelegate.h"
#include "ui/kit/UserEdit.h"

namespace
{
// Returned to the caller, which deletes it. The label lets clicks through, so presses reach the
// bar beneath it.
juce::Label* makeLabel(juce::Justification justification)
{
    auto* label = new juce::Label();
    label->setJustificationType(justification);
    label->setInterceptsMouseClicks(false, false);
    label->setColour(juce::Label::textColourId, juce::Colours::white);
    return label;
}

juce::String hertzText(juce::RangedAudioParameter* host)
{
    if (host == nullptr)
        return {};
    const float value = host->convertFrom0to1(host->getValue());
    return juce::String(DSPMath::roundHalfAwayToInt(value)) + " Hz";
}
} // namespace

DoubleSliderView::DoubleSliderView()
{
    lowLabel = makeLabel(juce::Justification::topLeft);
    highLabel = makeLabel(juce::Justification::topRight);
    addAndMakeVisible(lowLabel);
    addAndMakeVisible(highLabel);
}

DoubleSliderView::~DoubleSliderView()
{
    delete lowSettings;
    delete highSettings;
    delete lowLabel;
    delete highLabel;
}

// Linear in note number between the notes of the range's min and max: min gives 0, max gives 1.
float DoubleSliderView::location(float value, const XYControlView::ParameterSettings& settings)
{
    const float low = DSPMath::noteFromFrequency(settings.min);
    const float span = DSPMath::noteFromFrequency(settings.max) - low;
    return (DSPMath::noteFromFrequency(value) - low) / span;
}

// The inverse of location: the note at position along the range's note span, turned back into a
// frequency.
float DoubleSliderView::valueAt(float position, const XYControlView::ParameterSettings& settings)
{
    const float low = DSPMath::noteFromFrequency(settings.min);
    const float span = DSPMath::noteFromFrequency(settings.max) - low;
    return DSPMath::frequencyFromNoteLimited(low + position * span);
}

// The relaxed stores are published by the release store of needsRepaint, which update() reads with
// an acquire exchange.
void DoubleSliderView::parameterChanged(const juce::String& id, float value)
{
    // Both handles move when they stand for the same parameter.
    if (lowSettings != nullptr && id == lowSettings->parameterId.c_str())
        lowPosition.store(location(value, *lowSettings), std::memory_order_relaxed);
    if (highSettings != nullptr && id == highSettings->parameterId.c_str())
        highPosition.store(location(value, *highSettings), std::memory_order_relaxed);
    needsRepaint.store(true, std::memory_order_release);
}

// The flag is cleared in the same step it is read, so a callback that lands after the exchange is
// kept for the next tick.
void DoubleSliderView::update()
{
    if (needsRepaint.exchange(false, std::memory_order_acq_rel))
        repaint();
}

// A right press returns before begin, and dragMode is still 3 from the last release, so its drags
// move nothing. With low 0.2 and high 0.8, a press at 0.5 is more than 0.05 from both and lies
// between them, so both handles move (mode 2). A press at 0.22 gives dL 0.02 and dH 0.58, so it
// takes the low handle. On a tie, dH > dL is false and the high handle is taken.
void DoubleSliderView::mouseDown(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || getWidth() <= 0)
        return;
    edit.begin(treeState);
    const float x = event.position.x / static_cast<float>(getWidth());
    mouseDownPosition = x;
    const float low = lowPosition.load(std::memory_order_relaxed);
    const float high = highPosition.load(std::memory_order_relaxed);
    const float dL = std::abs(x - low);
    const float dH = std::abs(x - high);
    if (low < x && x < high && dL > 0.05f && dH > 0.05f)
    {
        dragMode = 2;
        savedLow = low;
        savedHigh = high;
    }
    else
        dragMode = dH > dL ? 0 : 1;
    processEvent(event);
}

// Any drag with the right button down is skipped, including a left drag on which the right button
// is also pressed.
void DoubleSliderView::mouseDrag(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;
    processEvent(event);
}

// The release's position is written before dragMode goes back to 3. Ending the edit after that
// last write keeps that write inside the step.
void DoubleSliderView::mouseUp(const juce::MouseEvent& event)
{
    // A release after a right press: dragMode is still 3, so nothing moves.
    processEvent(event);
    dragMode = 3;
    edit.end();
}

// The write goes through the press's edit, so it joins that press's undo step and gesture.
void DoubleSliderView::write(juce::RangedAudioParameter* host, float position,
                             const XYControlView::ParameterSettings& settings)
{
    edit.writePlain(host, valueAt(position, settings));
}

// Nothing happens until both settings exist and the bar has a width, which also guards the
// division. In mode 2, with savedLow 0.3, savedHigh 0.6 and a press at 0.45, a drag to 0.65 gives
// d = -0.2, so low becomes 0.5 and high 0.8. A drag to 0.9 gives 0.75 and 1.05, and 1.05 is
// clamped to 1.0: each edge stops on its own, so the range narrows at an end.
void DoubleSliderView::processEvent(const juce::MouseEvent& event)
{
    if (dragMode == 3 || getWidth() <= 0 || lowSettings == nullptr || highSettings == nullptr)
        return;
    const float x = event.position.x / static_cast<float>(getWidth());
    if (dragMode == 0)
    {
        lowPosition.store(x, std::memory_order_relaxed);
        write(lowHostParameter, x, *lowSettings);
    }
    else if (dragMode == 1)
    {
        highPosition.store(x, std::memory_order_relaxed);
        write(highHostParameter, x, *highSettings);
    }
    else
    {
        const float d = mouseDownPosition - x;
        const float low = std::clamp(savedLow - d, 0.0f, 1.0f);
        const float high = std::clamp(savedHigh - d, 0.0f, 1.0f);
        lowPosition.store(low, std::memory_order_relaxed);
        highPosition.store(high, std::memory_order_relaxed);
        write(lowHostParameter, low, *lowSettings);
        write(highHostParameter, high, *highSettings);
    }
    repaint();
}

// A position that is not finite is drawn at 0. The bands lie below, between and above the handles.
// A band without its own colour uses mainColor, and only the middle band dims with the whole
// container.
void DoubleSliderView::paint(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const auto finite = [](float p) { return std::isfinite(p) ? p : 0.0f; };
    const float xL = finite(lowPosition.load(std::memory_order_relaxed)) * w;
    const float xH = finite(highPosition.load(std::memory_order_relaxed)) * w;
    const auto band = [this](std::size_t i, bool dim) {
        const juce::Colour colour = i < colours.size() ? colours[i] : mainColor;
        const bool grey = dim || (i < greyBands.size() && greyBands[i]);
        return grey ? colour.withAlpha(0.3f) : colour;
    };

    g.setColour(band(0, false));
    g.fillRect(0.0f, 0.0f, xL, h);
    g.setColour(band(1, isGrey));
    // When the handles cross, the width is clamped to 0 so no middle band is drawn.
    g.fillRect(xL, 0.0f, std::max(0.0f, xH - xL), h);
    g.setColour(band(2, false));
    g.fillRect(xH, 0.0f, w - xH, h);

    g.setColour(juce::Colours::white);
    g.fillRoundedRectangle(xL - 2.0f, 0.15f * h, 4.0f, 0.7f * h, 1.6f);
    g.fillRoundedRectangle(xH - 2.0f, 0.15f * h, 4.0f, 0.7f * h, 1.6f);
    g.drawRect(0.0f, 0.0f, w, h, CommonLookAndFeel::getRectLineWidth(*this));

    // The frequencies are set here, so they follow each repaint rather than each callback.
    lowLabel->setText(hertzText(lowHostParameter), juce::dontSendNotification);
    highLabel->setText(hertzText(highHostParameter), juce::dontSendNotification);
}

void DoubleSliderView::resized()
{
    // Both labels fill the bar; their justifications put them in opposite top corners.
    lowLabel->setBounds(getLocalBounds());
    highLabel->setBounds(getLocalBounds());
    lowLabel->setFont(CommonLookAndFeel::getValueFont(*this));
    highLabel->setFont(CommonLookAndFeel::getValueFont(*this));
}

// A settings object is made even for a null parameter, so the view's settings are never null after
// construction. Only as many colours as the view has bands (three) are copied.
DoubleSliderContainer::DoubleSliderContainer(Parameter* low, Parameter* high, std::string title_,
                                             std::vector<juce::Colour> colours)
    : UIContainer(low, std::move(title_))
{
    view = new DoubleSliderView();
    needsUpdate = true;
    addAndMakeVisible(view);
    view->lowParameter = low;
    view->highParameter = high;
    const auto settings = [](Parameter* p) {
        auto* s = new XYControlView::ParameterSettings();
        if (p != nullptr)
            *s = { p->min, p->max, p->name };
        return s;
    };
    view->lowSettings = settings(low);
    view->highSettings = settings(high);
    for (std::size_t i = 0; i < colours.size() && i < view->colours.size(); ++i)
        view->colours[i] = colours[i];
}

DoubleSliderContainer::~DoubleSliderContainer()
{
    // First, so that no callback from another thread reaches a container being taken apart.
    listeners.removeAll();
    delete view;
}

// A second attach returns at once. Each parameter's host is looked up by name and its listener is
// added; its current value is then reported, so the handle starts where the parameter stands. If
// no host is found, that handle stays at 0.
void DoubleSliderContainer::attach(juce::AudioProcessorValueTreeState& state)
{
    if (view->treeState != nullptr)
        return;
    view->treeState = &state;
    const auto bind = [&](Parameter* p, juce::RangedAudioParameter*& host) {
        if (p == nullptr)
            return;
        const juce::String id(p->name);
        host = state.getParameter(id);
        listeners.add(state, id);
        if (host != nullptr)
            parameterChanged(id, host->convertFrom0to1(host->getValue()));
    };
    bind(view->lowParameter, view->lowHostParameter);
    bind(view->highParameter, view->highHostParameter);
}

void DoubleSliderContainer::parameterChanged(const juce::String& id, float value)
{
    view->parameterChanged(id, value);
}

void DoubleSliderContainer::update()
{
    view->update();
}

// This repaints at once on the message thread, while the per-band version below waits for the next
// update.
void DoubleSliderContainer::setIsGrey(bool grey)
{
    UIContainer::setIsGrey(grey);
    view->isGrey = grey;
    view->repaint();
}

// The flags are padded with false or cut to three, so {true} becomes {true, false, false}.
void DoubleSliderContainer::setIsGrey(std::vector<bool> flags)
{
    flags.resize(3, false);
    view->greyBands = std::move(flags);
    view->needsRepaint.store(true, std::memory_order_release);
}

void DoubleSliderContainer::resized()
{
    UIContainer::resized();
    view->setBounds(getContentBounds());
}

// Only a new right click with a delegate is handled. The parameters that exist are named in
// display form, low first, and nothing is sent when both are null.
void DoubleSliderContainer::mouseDown(const juce::MouseEvent& event)
{
    if (!isNewRightClick(event) || delegate == nullptr)
        return;
    std::vector<ControlParameter> records;
    for (Parameter* p : { view->lowParameter, view->highParameter })
        if (p != nullptr)
            records.emplace_back(juce::String(convertStringForDisplay(p->name)), p);
    if (!records.empty())
        delegate->onRightClickOnControl(std::move(records));
}
