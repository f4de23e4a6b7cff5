#pragma once

class UIContainer;

/** The owner of a push button (a button group): told of each click. [message thread] */
class SimpleButtonContainerDelegate
{
public:
    virtual ~SimpleButtonContainerDelegate() = default;
    virtual void onButtonClicked(UIContainer* container) = 0;
};
