#pragma once

#include <string>
#include <utility>

#include "dsp/blocks/BiquadFilterType.h"
#include "ui/views/FilterView.h"
#include "ui/views/XYControlContainer.h"

/** The filter pad's control frame: X the filter frequency, Y its resonance or shelf gain. */
class FilterContainer : public XYControlContainer<FilterView>
{
public:
    FilterContainer(Parameter* frequency, Parameter* resonance, std::string title)
        : XYControlContainer<FilterView>(frequency, resonance, std::move(title))
    {
    }

    /** [any thread] */
    void setType(BiquadFilterType type) { view->setType(type); }
    /** [any thread] */
    void setOrder(int order) { view->setOrder(order); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FilterContainer)
};
