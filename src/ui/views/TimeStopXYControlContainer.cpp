#include "ui/views/TimeStopXYControlContainer.h"

#include <utility>

TimeStopXYControlContainer::TimeStopXYControlContainer(Parameter* x, Parameter* y, Parameter* trigger,
                                                       std::string title)
    : XYControlContainer<TimeStopXYControlView>(x, y, std::move(title))
{
    view->triggerParameter = trigger;
    view->triggerSettings = new XYControlView::ParameterSettings();
    if (trigger != nullptr)
        *view->triggerSettings = { trigger->min, trigger->max, trigger->name };
}

TimeStopXYControlContainer::~TimeStopXYControlContainer()
{
    // First, so that no callback from another thread reaches a container being taken apart.
    listeners.removeAll();
    delete view->triggerSettings;
    view->triggerSettings = nullptr;
}

void TimeStopXYControlContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    XYControlContainer<TimeStopXYControlView>::attach(tree);
    if (view->triggerParameter == nullptr)
        return;
    const juce::String id(view->triggerSettings->parameterId);
    view->triggerHostParameter = tree.getParameter(id);
    // The base's callback only asks for a repaint for it: the square follows the trigger.
    listeners.add(tree, id);
}
