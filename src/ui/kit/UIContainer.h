#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <tuple>
#include <vector>

#include "ui/kit/Tolven.h"

class IconPath;
class ParameterBase;
class UIContainerDelegate;

/**
    The base of every parameter control: an upper-case title row (or an icon in its place), a
    main colour, a grey state, four switchable margins and optional connector lines. A right
    click anywhere on the control reaches the delegate once, as the records of what the control
    stands for; the right button never changes a value.

    The editor builds a control, gives it its parameter and delegate, calls attach, and then
    calls checkState and, while needsUpdate is set, update at every tick. [message thread];
    listener subclasses receive parameter callbacks on any thread and only record there.
*/
class UIContainer : public juce::Component
{
public:
    explicit UIContainer(std::string title);
    UIContainer(ParameterBase* parameter, std::string title);
    ~UIContainer() override;

    virtual void setParameter(ParameterBase* newParameter);
    /** Binds the control to its parameters in the tree; called once after construction. */
    virtual void attach(juce::AudioProcessorValueTreeState& state) = 0;
    virtual void setMainColor(juce::Colour colour);
    /** The title shows the change at the next checkState. */
    virtual void setIsGrey(bool grey);
    /** Repaints; controls poll or apply deferred values here. */
    virtual void update();

    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    juce::Colour getMainColor() const { return mainColor; }
    void setTitle(std::string newTitle);
    void setDisplayTitle(bool display);
    void setUseMargins(bool horizontal, bool vertical);
    void setUseMargins(bool left, bool right, bool top, bool bottom);
    float getLeftMargin() const;
    float getRightMargin() const;
    float getTopMargin() const;
    float getBottomMargin() const;
    /** 0 while the title is hidden. */
    float getLabelHeight() const;
    /** The area inside the margins below the title row, truncated to whole pixels. */
    juce::Rectangle<int> getContentBounds() const;
    /** Takes ownership; the icon replaces the title. */
    void setIconPath(IconPath* icon);
    /** Applies a grey change to the title. */
    void checkState();

    /** "DryWet" -> "DRY WET": a blank before every capital but the first, then upper case. */
    static std::string convertStringForDisplay(std::string text);
    /** Upper case, byte by byte (a-z only; other bytes stay, UTF-8 included). */
    static std::string toUpperAscii(std::string text);

    UIContainerDelegate* delegate = nullptr;
    /** Left and right. */
    std::vector<bool> connectorLines { false, false };
    bool needsUpdate = false;
    ParameterBase* parameter = nullptr;
    bool isGrey = false;
    bool feedbackEnabled = true;
    juce::Colour mainColor = Tolven::blue;
    float defaultLabelHeight = 24.0f;
    float labelHeight = 24.0f;
    bool displayTitle = true;
    juce::Label* titleLabel = nullptr;
    juce::AudioProcessorValueTreeState::SliderAttachment* sliderAttachment = nullptr;
    std::string title;
    IconPath* iconPath = nullptr;
    juce::Path cachedIconPath;
    /** Left, right, top, bottom. */
    bool useMargins[4] = { true, true, true, true };
    bool greyChanged = false;

protected:
    /** Hands a right click to the delegate once, however many routes the event took. Returns
        true when the event was a right click, delivered now or before. */
    bool handleRightClick(const juce::MouseEvent& event);

    /** True the first time one mouse event, of any button, reaches this control. The framework
        hands the same event object to a control more than once (a press on its own area arrives
        directly and as listener of itself; a child may pass it on too), so a repeat carries the
        same time, origin, position and buttons; distinct events that share a millisecond (a
        fast drag) still differ in position. */
    bool isFirstDelivery(const juce::MouseEvent& event);

    /** For controls that build their own records: a right press reaching the control for the
        first time; false for a repeat and for other buttons. */
    bool isNewRightClick(const juce::MouseEvent& event);

private:
    std::tuple<juce::Time, juce::Point<float>, juce::Component*, int> lastDelivery;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(UIContainer)
};
