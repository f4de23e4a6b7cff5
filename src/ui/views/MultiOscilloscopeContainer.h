#pragma once

#include <atomic>
#include <string>

#include "ui/kit/UIContainer.h"
#include "ui/views/MultiCurvesComponent.h"

class ParameterUI;

/**
    The control frame of the animated modulation display. It binds to no parameter: the editor
    feeds the display through its setters and setDelayTime. A right click still reaches the
    editor, as a record without a DSP parameter.

    Threads: setDelayTime on any thread (it stores an atomic and a flag); the rest on the
    message thread.
*/
class MultiOscilloscopeContainer : public UIContainer
{
public:
    MultiOscilloscopeContainer(ParameterUI* parameter, std::string title);
    ~MultiOscilloscopeContainer() override;

    void resized() override;
    void attach(juce::AudioProcessorValueTreeState&) override {}
    /** [message thread] Repaints once after a new delay time. */
    void update() override;

    /** [any thread] Milliseconds; a new value marks the container for the next tick. */
    void setDelayTime(float milliseconds);

    /** Owned; public for the editor's calls of its setters. */
    MultiCurvesComponent* curvesComponent = nullptr;
    /** Set on any thread by setDelayTime, taken by update(). */
    std::atomic<bool> dirty { false };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MultiOscilloscopeContainer)
};
