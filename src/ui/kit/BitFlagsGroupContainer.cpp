/*
 * Maps each bit of an integer mask parameter to its own toggle and writes the mask back through
 * UserEdit. Each BitFlagsContainer takes its bit from parameter notifications into atomics. On a
 * click it rebuilds the whole mask from the host parameter's current value, with only its own bit
 * changed. The group builds one toggle per bit of the parameter's maximum and keeps the host
 * parameter and tree state from attach. It also handles the optional ALL button as that button's
 * delegate.
 */
#include "ui/kit/BitFlagsGroupContainer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "dsp/maths/DSPMath.h"
#include "dsp/parameters/Parameter.h"
#include "ui/kit/SimpleButtonContainer.h"
#include "ui/kit/UserEdit.h"

namespace
{
/** The mask an integer-valued host parameter holds. */
int currentMask(juce::RangedAudioParameter& host)
{
    const float value = host.convertFrom0to1(host.getValue());
    if (!std::isfinite(value))
        return 0;
    // The upper bound is the largest float below 2^31, so the cast always stays within the int
    // range.
    return static_cast<int>(std::clamp(value, -2147483648.0f, 2147483520.0f));
}
} // namespace

BitFlagsContainer::BitFlagsContainer(Parameter* parameter_, std::string title_, std::vector<std::string> texts,
                                     int flag_)
    : OnOffContainer(parameter_, std::move(title_), std::move(texts)), flag(flag_)
{
}

void BitFlagsContainer::parameterChanged(const juce::String&, float newValue)
{
    // For a value of 5.0, flag 4 reads on (5 & 4 is 4) and flag 2 reads off. Release on pending
    // publishes the state stored before it.
    state.store((DSPMath::roundHalfAwayToInt(newValue) & flag) != 0, std::memory_order_relaxed);
    pending.store(true, std::memory_order_release);
}

void BitFlagsContainer::updateState()
{
    if (treeState == nullptr || hostParameter == nullptr)
        return;
    // The click has toggled the button: what it shows now is what the user asked for.
    const bool on = button->getToggleState();
    state.store(on, std::memory_order_relaxed);
    const int mask = currentMask(*hostParameter);
    // Starting from the current mask 5: switching flag 2 on writes 7, and switching flag 4 off
    // writes 1. The other bits are kept.
    const int written = on ? (mask | flag) : (mask & ~flag);
    UserEdit::clickPlain(treeState, hostParameter, static_cast<float>(written));
}

int BitFlagsGroupContainer::bitCount(float max)
{
    // A NaN maximum, or one below 1, gives no toggles.
    if (!(max >= 1.0f))
        return 0;
    // Flags beyond 2^30 would not fit the int mask.
    return std::min(31, static_cast<int>(std::log2(static_cast<double>(max) + 1.0)));
}

BitFlagsGroupContainer::BitFlagsGroupContainer(Parameter* parameter_, std::string title_,
                                               std::vector<std::string> names)
    : OnOffGroupContainerBase({ parameter_ }, std::move(title_), names)
{
    const int n = parameter_ != nullptr ? bitCount(parameter_->max) : 0;
    for (int i = 0; i < n; ++i)
    {
        std::vector<std::string> texts;
        // When there are fewer names than bits, the remaining toggles have no text.
        if (static_cast<std::size_t>(i) < names.size())
            texts.push_back(names[static_cast<std::size_t>(i)]);
        // i stays at 30 or below because of bitCount's cap, so 1 << i fits an int.
        addToggle(new BitFlagsContainer(parameter_, "", std::move(texts), 1 << i));
    }
    needsUpdate = true;
}

void BitFlagsGroupContainer::attach(juce::AudioProcessorValueTreeState& state)
{
    OnOffGroupContainerBase::attach(state);
    // The host parameter is looked up by the parameter's name. It stays null when the tree has no
    // parameter of that name.
    hostParameter = parameter != nullptr ? state.getParameter(juce::String(parameter->name)) : nullptr;
    treeState = &state;
}

void BitFlagsGroupContainer::setUseSelectAllButton()
{
    // A second call does nothing, so there is at most one ALL button.
    if (extraContainer != nullptr)
        return;
    auto* all = new SimpleButtonContainer(nullptr, "ALL");
    all->setUseMargins(false, false);
    all->setMainColor(mainColor);
    all->delegate = this;
    extraContainer = all;
    addAndMakeVisible(all);
    // Runs the layout again so that room is made for the new button.
    resized();
}

void BitFlagsGroupContainer::onButtonClicked(UIContainer*)
{
    if (hostParameter == nullptr)
        return;
    const float max = hostParameter->getNormalisableRange().end;
    const float current = hostParameter->convertFrom0to1(hostParameter->getValue());
    // Only an exact match with the range's end counts as all set. With a maximum of 7, a value of
    // 7 writes 0 and any other value writes 7.
    UserEdit::clickPlain(treeState, hostParameter, current == max ? 0.0f : max);
}
