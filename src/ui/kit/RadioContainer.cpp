/*
 * Builds one toggle button per integer choice, all in one radio group, laid out as an evenly
 * spaced column or row. Each button's value sits at the same index in buttonValues, and any
 * per-button look-and-feels are kept in a third owned vector. A click goes through updateState to
 * UserEdit::clickPlain on the host parameter found by attach. Host changes take the reverse path:
 * parameterChanged stores the value and a flag in atomics from any thread. update then maps that
 * value to a button through buttonIndexForValue and selects it without notification. The
 * destructor removes the listeners before any button is freed.
 */
#include "ui/kit/RadioContainer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "dsp/parameters/Parameter.h"
#include "ui/kit/UserEdit.h"

RadioContainer::RadioContainer(Parameter* parameter_, std::string title_, std::vector<std::string> labels)
    : UIContainer(parameter_, std::move(title_))
{
    needsUpdate = true;
    // The shared look-and-feel starts from the base's current colour and grey state; setMainColor
    // and setIsGrey keep it in step afterwards.
    lookAndFeel.mainColor = mainColor;
    lookAndFeel.isGrey = isGrey;
    lookAndFeel.forceSquare = false;

    // The buttons stand for consecutive values from the parameter's minimum, so that a value
    // and the button showing it agree also when the minimum is not 0.
    const bool finiteRange = parameter_ != nullptr && std::isfinite(parameter_->min) && std::isfinite(parameter_->max);
    // For example, min 1 and max 4 with labels "a", "b", "c" give buttons for 1, 2 and 3. A null
    // parameter or an infinite bound starts the values at 0.
    const int first = finiteRange ? static_cast<int>(parameter_->min) : 0;
    try
    {
        // Labels take precedence over the formatter, and their count alone decides how many
        // buttons there are, whatever the range.
        if (!labels.empty())
        {
            for (std::size_t i = 0; i < labels.size(); ++i)
                addButton(first + static_cast<int>(i), labels[i]);
        }
        else if (finiteRange && parameter_->formatter != nullptr)
        {
            // The bound is compared as a float, so min 0 and max 2.5 give buttons 0, 1 and 2. The
            // first label is formatted from the true minimum: with min 0.5 the first value is 0,
            // but its text comes from 0.5.
            for (int i = first; static_cast<float>(i) <= parameter_->max; ++i)
                addButton(i, parameter_->formatter(i, i == first ? parameter_->min : static_cast<float>(i)));
        }
    }
    catch (...)
    {
        // A constructor that throws runs no destructor: the buttons made so far go here.
        deleteButtons();
        // Rethrown so the caller still sees the failure after the cleanup.
        throw;
    }
}

RadioContainer::~RadioContainer()
{
    // First, so that no callback from another thread reaches a container being taken apart.
    listeners.removeAll();
    // Buttons go before the per-button look-and-feels, and each button is detached before
    // deletion, so no live button ever points at a freed look-and-feel.
    deleteButtons();
    deleteButtonLookAndFeels();
}

void RadioContainer::deleteButtons()
{
    for (auto* button : buttons)
    {
        // The button must not keep a pointer to a look-and-feel while it is being destroyed.
        button->setLookAndFeel(nullptr);
        delete button;
    }
    buttons.clear();
    // buttonValues is cleared together with buttons because the two are parallel:
    // buttonIndexForValue and updateState index one by the other's position.
    buttonValues.clear();
}

void RadioContainer::deleteButtonLookAndFeels()
{
    for (auto* look : buttonLookAndFeels)
        delete look;
    buttonLookAndFeels.clear();
}

void RadioContainer::addButton(int value, std::string text)
{
    // Owned through the raw pointer in buttons and freed only in deleteButtons.
    auto* button = new CustomToggleButton();
    addAndMakeVisible(button);
    button->setLookAndFeel(&lookAndFeel);
    button->setButtonText(juce::String(text));
    // Every button uses group id 1, so selecting one switches the others off.
    button->setRadioGroupId(1, juce::sendNotification);
    // index is taken before the push, so it equals the button's position. The lambda captures raw
    // this and button; both belong to this container.
    const int index = static_cast<int>(buttons.size());
    buttons.push_back(button);
    buttonValues.push_back(value);
    button->onClick = [this, button, index] { updateState(button, index); };
    // Laid out at once, so a button added after construction gets its bounds without waiting for a
    // resize.
    resized();
}

void RadioContainer::setMaxTextCharacterCount(int count)
{
    // Stored in the shared look-and-feel as well, so that setColors copies the current count into
    // the looks it creates later.
    lookAndFeel.maxTextCharacterCount = count;
    for (auto* look : buttonLookAndFeels)
        look->maxTextCharacterCount = count;
    repaint();
}

void RadioContainer::setIsWaveform(bool waveform)
{
    lookAndFeel.isWaveform = waveform;
    repaint();
}

void RadioContainer::setColors(std::vector<juce::Colour> colours)
{
    // Buttons return to the shared look-and-feel before the old per-button ones are deleted, so
    // none is left pointing at freed memory.
    for (auto* button : buttons)
        button->setLookAndFeel(&lookAndFeel);
    deleteButtonLookAndFeels();
    // Only the first min(buttons, colours) buttons get a look of their own. For example, 4 buttons
    // and 2 colours leave the last two on the shared one.
    for (std::size_t i = 0; i < buttons.size() && i < colours.size(); ++i)
    {
        // A new look copies only the colour and the maximum text count from the shared one.
        auto* look = new ButtonLookAndFeel();
        look->mainColor = colours[i];
        look->forceSquare = false;
        look->maxTextCharacterCount = lookAndFeel.maxTextCharacterCount;
        buttonLookAndFeels.push_back(look);
        buttons[i]->setLookAndFeel(look);
    }
}

void RadioContainer::setForceAdapt(bool adapt)
{
    forceAdapt = adapt;
    resized();
}

void RadioContainer::setIsHorizontal(bool horizontal)
{
    isHorizontal = horizontal;
    resized();
}

void RadioContainer::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
    lookAndFeel.mainColor = colour;
}

void RadioContainer::setIsGrey(bool grey)
{
    UIContainer::setIsGrey(grey);
    lookAndFeel.isGrey = grey;
    repaint();
}

void RadioContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    // No parameter or an existing attachment: nothing happens, so a second attach is ignored.
    if (parameter == nullptr || treeState != nullptr)
        return;
    // treeState is set only when the tree has a parameter of that name. Until then updateState
    // writes nothing.
    hostParameter = listeners.addAndReport(tree, juce::String(parameter->name));
    if (hostParameter != nullptr)
        treeState = &tree;
}

void RadioContainer::parameterChanged(const juce::String&, float newValue)
{
    // The value is stored first and the flag published with release, pairing with the acquire
    // exchange in update. Several changes between ticks leave only the latest value.
    pendingValue.store(newValue, std::memory_order_relaxed);
    pending.store(true, std::memory_order_release);
}

int RadioContainer::buttonIndexForValue(float value) const
{
    const int count = static_cast<int>(buttons.size());
    if (count == 0 || !std::isfinite(value))
        return -1;
    // Example with 5 buttons: 0.6 gives round(2.4) = 2, while 1.2 gives round(4.8) = 5, which is
    // past the end and yields -1. With one button, every finite value maps to 0.
    if (normalised)
    {
        const float index = std::round(value * static_cast<float>(count - 1));
        return index >= 0.0f && index < static_cast<float>(count) ? static_cast<int>(index) : -1;
    }
    // Whole values as the kernel takes them (rounded half away from zero).
    const float rounded = std::round(value);
    for (int i = 0; i < count; ++i)
        if (static_cast<float>(buttonValues[static_cast<std::size_t>(i)]) == rounded)
            return i;
    return -1;
}

void RadioContainer::update()
{
    // Clearing the flag in the same atomic step keeps a value that arrives right after it for the
    // next tick.
    if (!pending.exchange(false, std::memory_order_acquire))
        return;
    const int index = buttonIndexForValue(pendingValue.load(std::memory_order_relaxed));
    // dontSendNotification keeps onClick from running, so a host change is not written back to the
    // parameter.
    if (index >= 0)
        buttons[static_cast<std::size_t>(index)]->setToggleState(true, juce::dontSendNotification);
}

void RadioContainer::updateState(juce::ToggleButton* button, int index)
{
    // The button the group switches off writes nothing.
    if (treeState == nullptr || hostParameter == nullptr || !button->getToggleState() || index < 0
        || index >= static_cast<int>(buttons.size()))
        return;
    // Outside normalised mode the button's own value is written. In normalised mode, 3 buttons
    // write 0, 0.5 and 1.
    float value = static_cast<float>(buttonValues[static_cast<std::size_t>(index)]);
    if (normalised)
    {
        const int count = static_cast<int>(buttons.size());
        // A single button stands for 0 (there is nothing to divide the range by).
        value = count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
    }
    UserEdit::clickPlain(treeState, hostParameter, value);
}

void RadioContainer::resized()
{
    UIContainer::resized();
    const int count = static_cast<int>(buttons.size());
    if (count == 0)
        return;
    // Horizontal example: available 100, gap 2 and 4 buttons give w = (100 - 6) / 4 = 23.5, with x
    // = left + k × 25.5. Vertically, the heights share contentHeight the same way.
    const float n = static_cast<float>(count);
    const float gap = CommonLookAndFeel::getRectLineWidth(*this);
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    const float left = getLeftMargin();
    const float top = getTopMargin();
    const float available = width - (left + getRightMargin());
    const float contentHeight = height - labelHeight - (top + getBottomMargin());

    for (int i = 0; i < count; ++i)
    {
        const float k = static_cast<float>(i);
        float x, y, w, h;
        if (isHorizontal)
        {
            w = (available - (n - 1.0f) * gap) / n;
            h = contentHeight;
            x = left + k * (w + gap);
            y = top + labelHeight;
        }
        else
        {
            // With forceAdapt, a vertical button is no wider than the height below the title, then
            // centred horizontally.
            w = forceAdapt ? std::min(available, height - labelHeight) : available;
            h = (contentHeight - (n - 1.0f) * gap) / n;
            x = (width - w) * 0.5f;
            y = top + labelHeight + k * (h + gap);
        }
        // The integer casts truncate, so buttons can come out a pixel narrower than the float
        // layout.
        buttons[static_cast<std::size_t>(i)]->setBounds(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w),
                                                        static_cast<int>(h));
    }
}
