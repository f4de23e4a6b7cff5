/*
 * Connects the MIDI pad to its axes and, given a hold parameter, to a HOLD switch over the pad's
 * corner. parameterChanged, on any thread, only records a hold change in pendingHold; update
 * applies it on the next editor tick, then runs the pad's and the switch's own updates. Every
 * override calls the base container first and touches the switch only when it exists.
 */
#include "ui/views/XYMidiContainer.h"

#include <cmath>
#include <utility>

#include "plugin/PluginProcessor.h"
#include "ui/kit/OnOffContainer.h"

XYMidiContainer::XYMidiContainer(Parameter* x, Parameter* y, std::string title)
    : XYControlContainer<XYMidiView>(x, y, std::move(title))
{
    needsUpdate = true;
}

// title is copied into the base, not moved, because the switch below is built from it too.
XYMidiContainer::XYMidiContainer(Parameter* x, Parameter* y, Parameter* hold, std::string title)
    : XYControlContainer<XYMidiView>(x, y, title), holdParameter(hold)
{
    needsUpdate = true;
    if (hold == nullptr)
        return;
    holdButton = new OnOffContainer(hold, title, { "HOLD", "HOLD" });
    holdButton->setDisplayTitle(false);
    addAndMakeVisible(holdButton);
}

XYMidiContainer::~XYMidiContainer()
{
    // First, so that no callback from another thread reaches a container being taken apart.
    listeners.removeAll();
    // The switch is owned here; the base destructor then frees the view.
    delete holdButton;
}

void XYMidiContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    XYControlContainer<XYMidiView>::attach(tree);
    if (holdButton == nullptr)
        return;
    holdButton->attach(tree);
    // Null for any other processor, so parameterChanged never treats a release as coming from the
    // history.
    processor = dynamic_cast<PluginProcessor*>(&tree.processor);
    const juce::String id(holdParameter->name);
    // Through the same listeners as the axes, so the destructor's removeAll drops this one too.
    listeners.add(tree, id);
    // The pad takes the switch's state without writing: an editor that opens must not move the
    // parameters (nor mark the preset as changed).
    if (auto* host = tree.getParameter(id))
        view->hold = std::round(host->getValue()) != 0.0f;
}

void XYMidiContainer::parameterChanged(const juce::String& id, float value)
{
    if (holdButton != nullptr && id == holdParameter->name.c_str())
    {
        // Rounded, so a value of 0.4 reads as off and 0.6 as on.
        const bool on = std::round(value) != 0.0f;
        const bool byHistory = processor != nullptr && processor->isReplayingHistory();
        // Only the latest change before a tick survives: an on followed by an ordinary off leaves
        // 0.
        pendingHold.store(on ? 1 : (byHistory ? holdReleasedByHistory : 0), std::memory_order_release);
    }
    XYControlContainer<XYMidiView>::parameterChanged(id, value);
}

void XYMidiContainer::update()
{
    const int hold = pendingHold.exchange(noHoldChange, std::memory_order_acq_rel);
    if (hold == holdReleasedByHistory)
    {
        // The flag alone, without setHold, which would write the centre over the values the
        // history restores.
        view->hold = false;
        view->needsRepaint = true;
    }
    else if (hold != noHoldChange)
    {
        // setHold(false) writes the rest position, (0.5, 0.5) for the MIDI view, to both
        // parameters.
        view->setHold(hold != 0);
        view->needsRepaint = true;
    }
    XYControlContainer<XYMidiView>::update();
    if (holdButton != nullptr)
        holdButton->update();
}

void XYMidiContainer::setMainColor(juce::Colour colour)
{
    XYControlContainer<XYMidiView>::setMainColor(colour);
    if (holdButton != nullptr)
        holdButton->setMainColor(colour);
}

void XYMidiContainer::setIsGrey(bool grey)
{
    XYControlContainer<XYMidiView>::setIsGrey(grey);
    if (holdButton != nullptr)
        holdButton->setIsGrey(grey);
}

void XYMidiContainer::resized()
{
    XYControlContainer<XYMidiView>::resized();
    if (holdButton == nullptr)
        return;
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float left = getLeftMargin();
    const float top = getTopMargin() + labelHeight;
    const float padWidth = w - (getLeftMargin() + getRightMargin());
    const float padHeight = h - labelHeight - (getTopMargin() + getBottomMargin());
    // The switch covers the pad's bottom-right corner, 10% of its width and 15% of its height:
    // with a pad area 180 wide starting at 10, it is 18 wide at x = 172.
    holdButton->setBounds(static_cast<int>(left + padWidth - 0.1f * padWidth),
                          static_cast<int>(top + padHeight - 0.15f * padHeight), static_cast<int>(0.1f * padWidth),
                          static_cast<int>(0.15f * padHeight));
}
