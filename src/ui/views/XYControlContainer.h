#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "dsp/parameters/Parameter.h"
#include "ui/kit/ControlParameter.h"
#include "ui/kit/ParameterListeners.h"
#include "ui/kit/UIContainer.h"
#include "ui/kit/UIContainerDelegate.h"
#include "ui/views/LiveValue.h"
#include "ui/views/XYControlView.h"

/**
    The control frame around a pad view T: the title row above the view, the binding to the
    parameter tree, host changes passed on to the view (drawn at the next editor tick) and
    right clicks handed to the editor as the records of both axes.

    Threads: parameterChanged on whichever thread changed the parameter (it only reaches the
    view's atomics); everything else on the message thread.
*/
template <typename T>
class XYControlContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
    static_assert(std::is_base_of_v<XYControlView, T>, "the view must be a pad");

public:
    XYControlContainer(Parameter* xParameter, Parameter* yParameter, std::string title)
        : UIContainer(xParameter, std::move(title)), view(new T())
    {
        needsUpdate = true;
        addAndMakeVisible(view);
        view->xParameter = xParameter;
        view->yParameter = yParameter;
        view->xSettings = new XYControlView::ParameterSettings(settingsOf(xParameter));
        view->ySettings = new XYControlView::ParameterSettings(settingsOf(yParameter));
    }

    ~XYControlContainer() override
    {
        // First, so that no callback from another thread reaches a container being taken apart.
        listeners.removeAll();
        delete view->xSettings;
        delete view->ySettings;
        view->xSettings = nullptr;
        view->ySettings = nullptr;
        delete view;
    }

    void mouseDown(const juce::MouseEvent& event) override
    {
        if (!isNewRightClick(event) || delegate == nullptr)
            return;
        delegate->onRightClickOnControl(
            { ControlParameter(juce::String(convertStringForDisplay(view->xSettings->parameterId)), view->xParameter),
              ControlParameter(juce::String(convertStringForDisplay(view->ySettings->parameterId)),
                               view->yParameter) });
    }

    void resized() override
    {
        UIContainer::resized();
        view->setBounds(getContentBounds());
    }

    void attach(juce::AudioProcessorValueTreeState& tree) override
    {
        const juce::String xId(view->xSettings->parameterId);
        const juce::String yId(view->ySettings->parameterId);
        view->xHostParameter = tree.getParameter(xId);
        view->yHostParameter = tree.getParameter(yId);
        // Listening before reading the current values: a change in between is not lost.
        listeners.add(tree, xId);
        listeners.add(tree, yId);
        view->initCurrentValues();
        view->treeState = &tree;
        view->xLiveValue = LiveValue::bufferFor(tree, view->xParameter);
        view->yLiveValue = LiveValue::bufferFor(tree, view->yParameter);
    }

    void setMainColor(juce::Colour colour) override
    {
        UIContainer::setMainColor(colour);
        view->mainColor = colour;
        view->needsRepaint = true;
    }

    void setIsGrey(bool grey) override
    {
        UIContainer::setIsGrey(grey);
        view->isGrey = grey;
        view->needsRepaint = true;
    }

    void update() override { view->update(); }

    /** [any thread] */
    void parameterChanged(const juce::String& id, float value) override
    {
        view->parameterChanged(id, value);
        view->needsRepaint = true;
    }

    /** Owned. */
    T* view = nullptr;

protected:
    /** Derived pads add their own parameters here, so one call removes them all. */
    ParameterListeners listeners { *this };

private:
    static XYControlView::ParameterSettings settingsOf(const Parameter* parameter)
    {
        if (parameter == nullptr)
            return {};
        return { parameter->min, parameter->max, parameter->name };
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(XYControlContainer)
};
