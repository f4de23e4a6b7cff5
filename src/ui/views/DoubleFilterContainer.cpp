/*
 * Wraps a DoubleFilterView, which shows two filter bands, in a container that owns the view and
 * deletes it in its destructor. Colour, grey state, layout, updates and parameter changes are
 * passed on to the view. attach links the view to a tree: it looks up host parameters, registers
 * listeners, attaches the switches, reads the enabled flags and picks up six live value buffers. A
 * new right click gives the delegate both bands' frequency parameters, band B first.
 */
#include "ui/views/DoubleFilterContainer.h"

#include <utility>

#include "dsp/parameters/Parameter.h"
#include "ui/kit/ControlParameter.h"
#include "ui/kit/OnOffContainer.h"
#include "ui/kit/UIContainerDelegate.h"
#include "ui/views/LiveValue.h"

DoubleFilterContainer::DoubleFilterContainer(FilterParameterGroup a, FilterParameterGroup b, std::string title)
    : UIContainer(a.frequency, std::move(title)), view(new DoubleFilterView(a, b))
{
    needsUpdate = true;
    addAndMakeVisible(view);
    // The band colours exist from the start.
    setMainColor(mainColor);
}

DoubleFilterContainer::~DoubleFilterContainer()
{
    // First, so that no callback from another thread reaches a container being taken apart.
    listeners.removeAll();
    delete view;
}

void DoubleFilterContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    // Slots without settings keep whatever host parameter they already had.
    for (std::size_t i = 0; i < DoubleFilterView::slotCount; ++i)
        if (auto* s = view->settings[i])
            view->hostParameters[i] = tree.getParameter(juce::String(s->parameterId));
    // Listening before reading the switches' values: a change in between is not lost.
    for (auto* s : view->settings)
        if (s != nullptr)
            listeners.add(tree, juce::String(s->parameterId));
    if (view->switchA != nullptr)
        view->switchA->attach(tree);
    if (view->switchB != nullptr)
        view->switchB->attach(tree);
    view->treeState = &tree;
    // A band counts as enabled when its host parameter's normalised value is at least 0.5, so 0.5
    // means on and 0.49 means off. With no host parameter, the flag keeps its current value.
    const auto onFromHost = [&](DoubleFilterView::Slot slot, std::atomic<bool>& enabled)
    {
        if (auto* host = view->hostParameters[slot])
            enabled = host->getValue() >= 0.5f;
    };
    onFromHost(DoubleFilterView::enabledSlotA, view->enabledA);
    onFromHost(DoubleFilterView::enabledSlotB, view->enabledB);

    // The order sets the live value index: 0-2 are band A's frequency, resonance and gain, and 3-5
    // are band B's.
    const Parameter* live[6] = { view->bandA.frequency, view->bandA.resonance, view->bandA.gain,
                                 view->bandB.frequency, view->bandB.resonance, view->bandB.gain };
    for (std::size_t i = 0; i < 6; ++i)
        view->liveValues[i] = LiveValue::bufferFor(tree, live[i]);
    // The view redraws with the values just read.
    view->needsRepaint = true;
}

void DoubleFilterContainer::parameterChanged(const juce::String& id, float value)
{
    view->parameterChanged(id, value);
}

void DoubleFilterContainer::update()
{
    view->update();
    if (view->switchA != nullptr)
        view->switchA->update();
    if (view->switchB != nullptr)
        view->switchB->update();
}

void DoubleFilterContainer::resized()
{
    UIContainer::resized();
    view->setBounds(getContentBounds());
}

void DoubleFilterContainer::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
    view->setMainColor(colour);
}

void DoubleFilterContainer::setIsGrey(bool grey)
{
    UIContainer::setIsGrey(grey);
    view->setIsGrey(grey);
}

void DoubleFilterContainer::mouseDown(const juce::MouseEvent& event)
{
    if (!isNewRightClick(event) || delegate == nullptr)
        return;
    // A null parameter gives an entry with an empty name.
    const auto record = [](Parameter* p)
    { return ControlParameter(p != nullptr ? juce::String(convertStringForDisplay(p->name)) : juce::String(), p); };
    delegate->onRightClickOnControl({ record(view->bandB.frequency), record(view->bandA.frequency) });
}
