#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The base of the panels laid over the editor's page area (about box, alert, preset browser,
    value editor): a component as large as the page area that paints a translucent rounded
    panel and hides itself when a click lands beside the panel. Derived classes that want a
    smaller panel set panelBounds in their own resized. [message thread]
*/
class Overlay : public juce::Component
{
public:
    Overlay();
    ~Overlay() override;

    /** A click on the overlay itself outside panelBounds hides it; inside, nothing. Clicks on
        children are theirs. */
    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    /** The panel becomes the whole overlay. */
    void resized() override;

    juce::Rectangle<int> getPanelBounds() const noexcept { return panelBounds; }

protected:
    /** In the overlay's own coordinates; empty until the first resized. */
    juce::Rectangle<int> panelBounds;
    float backgroundAlpha = 0.85f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Overlay)
};
