#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>

#include "ui/kit/ParameterListeners.h"
#include "ui/kit/UIContainer.h"
#include "ui/views/DoubleFilterView.h"

/**
    The double filter's control frame: the title row above the view, the binding of both
    bands to the parameter tree, host changes passed on to the view (drawn at the next editor
    tick) and right clicks handed to the editor as the two band frequencies, B first.

    Threads: parameterChanged on whichever thread changed the parameter (it only reaches the
    view's atomics); everything else on the message thread.
*/
class DoubleFilterContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    DoubleFilterContainer(FilterParameterGroup a, FilterParameterGroup b, std::string title);
    ~DoubleFilterContainer() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void resized() override;
    void attach(juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor(juce::Colour colour) override;
    void setIsGrey(bool grey) override;
    void update() override;
    /** [any thread] */
    void parameterChanged(const juce::String& id, float value) override;

    /** [any thread] band 0 is A, 1 is B. */
    void setCurrentState(int band, bool on) { view->setCurrentState(band, on); }
    /** [any thread] */
    void setType(int band, BiquadFilterType type) { view->setType(band, type); }

    /** Owned. */
    DoubleFilterView* view = nullptr;

private:
    ParameterListeners listeners { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DoubleFilterContainer)
};
