#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ui/kit/OnOffContainer.h"
#include "ui/kit/UIContainer.h"

class Parameter;

/**
    A grid of toggles under one title, with an optional control after them (a select-all
    button). The grid has two columns unless told otherwise; the last item takes the rest of
    its row. The group passes the editor's calls (attach, tick, colour, grey) to its toggles.
    [message thread]; the toggles' parameter callbacks run on any thread (OnOffContainer).
*/
class OnOffGroupContainerBase : public UIContainer
{
public:
    /** The first parameter becomes the group's own (none for an empty list). */
    OnOffGroupContainerBase(std::vector<Parameter*> parameters, std::string title, std::vector<std::string> names);
    ~OnOffGroupContainerBase() override;

    void attach(juce::AudioProcessorValueTreeState& state) override;
    void update() override;
    void setMainColor(juce::Colour colour) override;
    void setIsGrey(bool grey) override;
    void resized() override;

    /** Toggle i gets values[i]: one text for both states, or the on and the off text. */
    void setStringValues(std::vector<std::vector<std::string>> values);
    /** At least one column. */
    void setColumnsCount(std::size_t count);
    /** 0 shows every item; the items after the first count are hidden. */
    void setVisibleButtonCount(std::size_t count);

    /** Owned; null until a derived group adds one. */
    UIContainer* extraContainer = nullptr;
    /** Owned, in order. */
    std::vector<OnOffContainer*> toggles;
    std::size_t columnsCount = 2;
    std::size_t visibleButtonCount = 0;

protected:
    /** A toggle without title or margins, added and shown. */
    void addToggle(OnOffContainer* toggle);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OnOffGroupContainerBase)
};

/** One toggle per two-state parameter, named by names[i] in both states when given. */
class OnOffGroupContainer : public OnOffGroupContainerBase
{
public:
    OnOffGroupContainer(std::vector<Parameter*> parameters, std::string title, std::vector<std::string> names = {});

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OnOffGroupContainer)
};
