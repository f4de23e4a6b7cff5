#pragma once

#include "ui/kit/LayoutMetrics.h"

/** A component that owns the layout metrics of everything inside it: the editor window. The
    kit finds it by walking up from the component it lays out or paints
    (CommonLookAndFeel::getMetrics). [message thread] */
class LayoutMetricsOwner
{
public:
    virtual ~LayoutMetricsOwner() = default;
    virtual const LayoutMetrics& getLayoutMetrics() const = 0;
};
