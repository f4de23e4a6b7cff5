#pragma once

#include <vector>

#include "ui/kit/ControlParameter.h"

/** The owner of the controls (the editor): a right click on a control arrives here with the
    records of what it stands for. [message thread] */
class UIContainerDelegate
{
public:
    virtual ~UIContainerDelegate() = default;
    virtual void onRightClickOnControl(std::vector<ControlParameter> parameters) = 0;
};
