#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <string>
#include <vector>

#include "ui/editor/UIColumn.h"

class LEDContainer;
class OnOffContainer;
struct ParameterGroup;
class UIContainer;

/**
    A titled, coloured panel of a page whose controls stand in columns, optionally with a
    power switch and an LED in its title bar. Sizes are column units: the section divides its
    area among columns and controls, so it scales with the window.

    With a state parameter the section makes its own group, which greys the column controls
    (with greyWhenOff) while that parameter is 0; a state parameter that no column shows gets
    the power switch in the title bar.

    The description creates and deletes the section; the editor adds the controls (not owned)
    and then calls initControls once. [message thread]
*/
class Section : public juce::Component
{
public:
    Section(std::vector<UIColumn> columns, std::string title, juce::Colour colour, int stateParameterIndex,
            int ledParameterIndex, bool hideTitle, bool drawBackground, bool greyWhenOff);
    ~Section() override;

    /** The state parameter when it stands outside the columns, the LED's parameter, then every
        column's controls top to bottom, each followed by its linked indices. */
    std::vector<int> getParams() const;
    bool containsParam(int index) const;
    /** The control becomes a visible child: the power switch, the LED, or the column control
        of index (a later one replaces an earlier one). A null control is ignored. */
    void addControl(int index, UIContainer* control);
    /** Colours every control; hides the linked ones. Once, after all controls are added. */
    void initControls();
    /** The section's, the title's and the controls' colour, but for the column controls named
        in exceptions. */
    void setColor(juce::Colour newColour, std::vector<int> exceptions);
    int getColumnCount() const;

    void resized() override;
    void paint(juce::Graphics& g) override;

    juce::Colour colour;
    /** Owned; null without a state parameter. */
    ParameterGroup* stateGroup = nullptr;
    std::string title;
    std::vector<UIColumn> columns;
    /** Owned. */
    juce::Label* titleLabel = nullptr;
    /** The area inside the margins, in the section's own coordinates. */
    juce::Rectangle<int> contentArea;
    float titleHeight = 0.0f;
    /** The column controls by parameter index; not owned. */
    std::map<int, UIContainer*> controls;
    bool hideTitle = false;
    bool drawBackground = false;
    bool greyWhenOff = false;
    /** -1 for none. */
    int stateParameterIndex = -1;
    /** -1 for none. */
    int ledParameterIndex = -1;
    /** The power switch in the title bar; not owned. */
    OnOffContainer* stateButton = nullptr;
    bool stateParamOutsideColumns = false;
    /** The LED in the title bar, in trigger mode; not owned. */
    LEDContainer* led = nullptr;

private:
    /** The control of a column entry, or null when none was added. */
    UIContainer* controlAt(int index) const;
    /** The section's colour on its switch, LED and column controls, except the indices given. */
    void colourControls(const std::vector<int>& exceptions);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Section)
};

/** True when no column entry has index as its own parameter (linked indices are not looked
    at): the state parameter then stands outside the columns. */
bool checkIfStateParamIsInStack(std::vector<UIColumn> columns, int index);
