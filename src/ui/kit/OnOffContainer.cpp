/*
 * Binds one toggle button to one two-state host parameter. attach registers through
 * ParameterListeners, which reports the present value at once. parameterChanged, on any thread,
 * stores the state and then raises the pending flag. update, on the message thread, clears the
 * flag and shows the state without sending a click. A click runs updateState, which writes 1 or 0
 * to the host parameter through UserEdit. The look-and-feel copy of colour, grey and texts is kept
 * in step by the setters.
 */
#include "ui/kit/OnOffContainer.h"

#include <cmath>
#include <utility>

#include "dsp/parameters/Parameter.h"
#include "ui/kit/UserEdit.h"

OnOffContainer::OnOffContainer(Parameter* parameter_, std::string title_, std::vector<std::string> texts)
    : UIContainer(parameter_, std::move(title_))
{
    button = new CustomToggleButton();
    addAndMakeVisible(button);
    setStringValues(std::move(texts));
    lookAndFeel.mainColor = mainColor;
    lookAndFeel.isGrey = isGrey;
    button->setLookAndFeel(&lookAndFeel);
    needsUpdate = true;
    button->onClick = [this] { updateState(); };
}

OnOffContainer::~OnOffContainer()
{
    // First, so that no callback from another thread reaches a container being taken apart.
    listeners.removeAll();
    // The member look-and-feel is unhooked before the button that uses it is deleted.
    button->setLookAndFeel(nullptr);
    delete button;
    delete sliderAttachment;
    sliderAttachment = nullptr;
}

void OnOffContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    // Without a parameter there is nothing to bind; once attached, a second attach would register
    // the listener twice.
    if (parameter == nullptr || treeState != nullptr)
        return;
    // addAndReport calls parameterChanged synchronously, so state and pending are already set when
    // it returns.
    hostParameter = listeners.addAndReport(tree, juce::String(parameter->name));
    // treeState stays null when the tree lacks the parameter, so clicks write nothing and a later
    // attach may try again.
    if (hostParameter != nullptr)
        treeState = &tree;
}

void OnOffContainer::parameterChanged(const juce::String&, float newValue)
{
    // Rounded half away from zero: 0.4 is off, 0.5 and -0.5 are on.
    state.store(std::isfinite(newValue) && std::round(newValue) != 0.0f, std::memory_order_relaxed);
    // Release after the state store: an update that takes this flag also sees that state. Several
    // changes before one tick leave only the last.
    pending.store(true, std::memory_order_release);
}

void OnOffContainer::update()
{
    // exchange clears the flag in the same step, so a change arriving during this update is kept
    // for the next tick.
    if (!pending.exchange(false, std::memory_order_acquire))
        return;
    // dontSendNotification keeps a host value from firing onClick and writing itself back as a
    // user edit.
    button->setToggleState(state.load(std::memory_order_relaxed), juce::dontSendNotification);
}

void OnOffContainer::updateState()
{
    if (treeState == nullptr || hostParameter == nullptr)
        return;
    // The click has toggled the button: what it shows now is what the user asked for, even
    // when a value from the host is still waiting for the next tick.
    const bool on = button->getToggleState();
    state.store(on, std::memory_order_relaxed);
    UserEdit::clickPlain(treeState, hostParameter, on ? 1.0f : 0.0f);
}

void OnOffContainer::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
    lookAndFeel.mainColor = colour;
}

void OnOffContainer::setIsGrey(bool grey)
{
    UIContainer::setIsGrey(grey);
    lookAndFeel.isGrey = grey;
    repaint();
}

void OnOffContainer::resized()
{
    UIContainer::resized();
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    // Example, width 90, height 60, labelHeight 15: normally the box is 90 by 45 below the label.
    // With forceSmall it is 30 by 30, centred, at x left+30 and y top+22.5+15.
    const float boxWidth = forceSmall ? width / 3.0f : width;
    const float boxHeight = forceSmall ? width / 3.0f : height - labelHeight;
    const float left = getLeftMargin();
    const float right = getRightMargin();
    const float top = getTopMargin();
    const float bottom = getBottomMargin();
    // The left and top margins shift the button, and the two sums of margins shrink it.
    button->setBounds(static_cast<int>(left + (width - boxWidth) * 0.5f),
                      static_cast<int>(top + (height - labelHeight - boxHeight) * 0.5f + labelHeight),
                      static_cast<int>(boxWidth - (left + right)), static_cast<int>(boxHeight - (top + bottom)));
}

void OnOffContainer::setStringValues(std::vector<std::string> texts)
{
    // Any other count, none or three and more, leaves the look-and-feel texts as they were.
    if (texts.size() == 1)
    {
        lookAndFeel.onText = juce::String(texts[0]);
        lookAndFeel.offText = juce::String(texts[0]);
    }
    else if (texts.size() == 2)
    {
        lookAndFeel.onText = juce::String(texts[0]);
        lookAndFeel.offText = juce::String(texts[1]);
    }
}

void OnOffContainer::setForceSmall(bool small)
{
    forceSmall = small;
    // The box size depends on forceSmall, so the layout is redone at once.
    resized();
}

void OnOffContainer::setForceSquare(bool square)
{
    // Nothing is repainted here; the look-and-feel reads the flag when it next paints.
    lookAndFeel.forceSquare = square;
}

void OnOffContainer::setIsStateButton()
{
    setDisplayTitle(false);
    lookAndFeel.isStateButton = true;
    lookAndFeel.isWaveform = true;
    // Both texts are emptied, so no on or off text is set for the look-and-feel to draw.
    lookAndFeel.onText = {};
    lookAndFeel.offText = {};
}

void OnOffContainer::setIsRecordButton()
{
    lookAndFeel.isRecordButton = true;
    lookAndFeel.isWaveform = true;
    lookAndFeel.onText = {};
    lookAndFeel.offText = {};
}
