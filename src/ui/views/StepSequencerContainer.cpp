/*
 * Shows a row of step bars, each filled to its host parameter's value and edited by a click or a
 * vertical drag. The container creates and owns one step per parameter and forwards attach and the
 * per-tick update to each. A step's attach looks up its host parameter and registers it as a
 * listener. Parameter callbacks from any thread only raise a flag, which update turns into a
 * repaint on the message thread. A step's press opens an edit that its release closes, so each
 * click or drag is one gesture. resized lays out only the first sequencerLength steps and hides
 * the rest.
 */
#include "ui/views/StepSequencerContainer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "dsp/parameters/Parameter.h"
#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/UserEdit.h"

StepSequencerStep::StepSequencerStep(Parameter* parameter_, std::string title_)
    : UIContainer(parameter_, std::move(title_))
{
    setDisplayTitle(false);
    if (parameter_ != nullptr)
        parameterId = juce::String(parameter_->name);
}

StepSequencerStep::~StepSequencerStep()
{
    // First, so that no callback from another thread reaches a container being taken apart.
    listeners.removeAll();
}

void StepSequencerStep::attach(juce::AudioProcessorValueTreeState& state)
{
    // A non-null treeState means the step is already attached, so a second attach does not add the
    // listener twice. A step built from a null parameter has an empty id and never attaches.
    if (parameterId.isEmpty() || treeState != nullptr)
        return;
    hostParameter = state.getParameter(parameterId);
    // treeState is set only after the lookup succeeds, so when the id is missing from the tree the
    // step stays unattached and a later attach can try again.
    if (hostParameter == nullptr)
        return;
    treeState = &state;
    listeners.add(state, parameterId);
}

void StepSequencerStep::update()
{
    const bool blinking = blink.tick();
    // blink.tick() runs before the flag test so the flash advances on every tick. exchange reads
    // and clears the flag in one step, so a callback that lands after it raises the flag again for
    // the next tick instead of being lost.
    if (needsRepaint.exchange(false) || blinking)
        repaint();
}

void StepSequencerStep::parameterChanged(const juce::String&, float)
{
    needsRepaint.store(true);
}

void StepSequencerStep::paint(juce::Graphics& g)
{
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    // getValue is normalised 0..1, so v is the filled share of the height. For example, v = 0.25
    // on a height of 100 fills from y = 75 to 100.
    const float v = hostParameter != nullptr ? hostParameter->getValue() : 0.0f;
    g.setColour(colour.withAlpha(0.4f));
    g.fillRect(0.0f, (1.0f - v) * height, width, v * height);
    g.setColour(colour);
    g.drawRect(0.0f, 0.0f, width, height, CommonLookAndFeel::getLineWidth(*this));
    g.setColour(juce::Colours::white.withAlpha(blink.alpha));
    g.fillRect(0.0f, 0.0f, width, height);
}

void StepSequencerStep::mouseDown(const juce::MouseEvent& event)
{
    UIContainer::mouseDown(event);
    // A right press gets only the base's handling and opens no edit, so the isOpen test in mouseUp
    // skips the toggle.
    if (event.mods.isRightButtonDown() || hostParameter == nullptr)
        return;
    edit.begin(treeState);
    dragged = false;
    const auto& range = hostParameter->getNormalisableRange();
    // The on/off state is taken at the press, in plain units above the range's minimum, so the
    // release can write its opposite.
    wasOn = hostParameter->convertFrom0to1(hostParameter->getValue()) > range.start;
}

void StepSequencerStep::mouseDrag(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || hostParameter == nullptr || getHeight() <= 0)
        return;
    const float height = static_cast<float>(getHeight());
    // Moves up to 0.5% of the height are ignored, so a slightly shaky click still counts as a
    // toggle. At a height of 200 that is 1 pixel.
    if (std::abs(event.position.y - event.mouseDownPosition.y) / height <= 0.005f)
        return;
    dragged = true;
    // The top of the bar maps to 1 and the bottom to 0. The clamp holds the value in range when
    // the pointer leaves the step.
    const float proportion = std::clamp(1.0f - event.position.y / height, 0.0f, 1.0f);
    edit.write(hostParameter, proportion);
}

void StepSequencerStep::mouseUp(const juce::MouseEvent& event)
{
    // A press without a drag switches the step.
    if (edit.isOpen() && !event.mods.isRightButtonDown() && !dragged)
        edit.write(hostParameter, wasOn ? 0.0f : 1.0f);
    edit.end();
}

void StepSequencerStep::setColor(juce::Colour newColour)
{
    colour = newColour;
    repaint();
}

void StepSequencerStep::blinkStep()
{
    blink.start(10.0f);
}

StepSequencerContainer::StepSequencerContainer(Parameter* first, std::vector<Parameter*> related, std::string title_)
    : UIContainer(first, std::move(title_))
{
    needsUpdate = true;
    // The container ignores clicks itself but lets its steps receive them.
    setInterceptsMouseClicks(false, true);
    // first goes to the front, so steps[0] belongs to the first parameter and the related ones
    // follow in order.
    related.insert(related.begin(), first);
    for (auto* entry : related)
    {
        // A null entry still gets a step with an empty title. That step never attaches and paints
        // an empty bar.
        auto* step = new StepSequencerStep(entry, entry != nullptr ? entry->name : std::string());
        steps.push_back(step);
        addAndMakeVisible(step);
    }
}

StepSequencerContainer::~StepSequencerContainer()
{
    for (auto* step : steps)
        delete step;
}

void StepSequencerContainer::attach(juce::AudioProcessorValueTreeState& state)
{
    for (auto* step : steps)
    {
        step->attach(state);
        // The delegate is copied after attaching, so each step gets the container's current
        // delegate.
        step->delegate = delegate;
    }
}

void StepSequencerContainer::update()
{
    UIContainer::update();
    for (auto* step : steps)
        step->update();
}

void StepSequencerContainer::resized()
{
    UIContainer::resized();
    // Every step is hidden first and only the laid-out ones are shown again, so shortening the
    // sequence hides the steps past its end.
    for (auto* step : steps)
        step->setVisible(false);
    if (sequencerLength < 1)
        return;
    const float left = getLeftMargin();
    const float top = getTopMargin();
    // For example, a width of 420 with margins of 10 on each side and a length of 16 gives 25
    // pixels per step.
    const float stepWidth = (static_cast<float>(getWidth()) - (left + getRightMargin())) / static_cast<float>(sequencerLength);
    const int y = static_cast<int>(labelHeight + top);
    const int height = static_cast<int>(static_cast<float>(getHeight()) - labelHeight - (top + getBottomMargin()));
    // The number shown never exceeds the number of steps that exist.
    const auto shown = std::min(static_cast<std::size_t>(sequencerLength), steps.size());
    for (std::size_t i = 0; i < shown; ++i)
    {
        steps[i]->setBounds(static_cast<int>(static_cast<float>(i) * stepWidth + left), y, static_cast<int>(stepWidth),
                            height);
        steps[i]->setVisible(true);
    }
}

void StepSequencerContainer::setSequencerLength(int length)
{
    // For example, 20 with 16 steps gives 16, and -3 gives 0.
    sequencerLength = std::clamp(length, 0, static_cast<int>(steps.size()));
    resized();
}

void StepSequencerContainer::setResolution(float newResolution)
{
    resolution = newResolution;
    updateColors();
}

void StepSequencerContainer::updateColors()
{
    for (std::size_t i = 0; i < steps.size(); ++i)
        steps[i]->setColor(SequencerLook::colourOf(static_cast<int>(i), resolution, juce::Colours::white, mainColor));
}

void StepSequencerContainer::blinkStep(int index)
{
    if (index >= 0 && static_cast<std::size_t>(index) < steps.size())
        steps[static_cast<std::size_t>(index)]->blinkStep();
}
