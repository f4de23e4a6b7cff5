#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <string>

#include "ui/kit/UIView.h"
#include "ui/kit/UserEdit.h"

class Parameter;

/**
    A two-parameter pad: a position inside the view (X to the right, Y upward, each 0..1)
    stands for two parameter values. A left drag writes both host parameters at once, a host
    change moves the position, and a release returns to the rest position unless the pad holds.
    A press, its drag and its release are one undo step, each written parameter changing
    inside one gesture up to the release.

    Position and parameter values share one linear mapping, value = min + position x (max - min),
    in both directions (updateValue, updateLocation): subclasses that map differently override
    both.

    Threads: parameterChanged runs on whichever thread changed the parameter (the audio thread
    for automation) and only stores the position and the repaint request, both atomic;
    everything else runs on the message thread.
*/
class XYControlView : public UIView
{
public:
    /** One axis: the parameter's range and identifier (its host parameter ID). */
    struct ParameterSettings
    {
        float min = 0.0f;
        float max = 1.0f;
        std::string parameterId;
    };

    XYControlView() = default;
    ~XYControlView() override = default;

    /** [message thread] Each editor tick: repaints when a repaint is due. */
    virtual void update();
    /** [message thread] Writes the value at normalised (0..1) to the host parameter (inside
        the drag's gesture, or in one of its own). Linear in the axis range. */
    virtual void updateValue(float normalised, juce::RangedAudioParameter* hostParameter, ParameterSettings* settings);
    /** [any thread] Moves position to where value lies on the axis, (value - min) / (max - min),
        unclamped; a value that is not finite leaves it where it is. */
    virtual void updateLocation(float value, std::atomic<float>* position, ParameterSettings* settings);

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

    /** [any thread] A host change of one of the two axes: moves the position; the repaint is
        the caller's to request. */
    void parameterChanged(const juce::String& id, float value);
    /** [message thread] The position of the host parameters' current values. */
    void initCurrentValues();
    /** [message thread] Writes a plain value to a host parameter (inside the drag's gesture,
        or in one of its own) unless it holds it already. */
    void writePlain(juce::RangedAudioParameter* hostParameter, float plain);
    /** [message thread] The plain value a host parameter holds now (fallback without one). */
    static float plainValue(const juce::RangedAudioParameter* hostParameter, float fallback);
    /** [message thread] A drag position written to both parameters. */
    void processEvent(const juce::MouseEvent& event);
    /** [message thread] Releasing the hold returns the pad to its rest position and writes it. */
    void setHold(bool shouldHold);

    /** Not owned (the container's). */
    ParameterSettings* xSettings = nullptr;
    ParameterSettings* ySettings = nullptr;
    /** Any kind of host parameter: a stepped or switch axis writes and reads its own values. */
    juce::RangedAudioParameter* xHostParameter = nullptr;
    juce::RangedAudioParameter* yHostParameter = nullptr;
    Parameter* xParameter = nullptr;
    Parameter* yParameter = nullptr;
    juce::AudioProcessorValueTreeState* treeState = nullptr;
    /** The kernel's live-value buffers of the two axes, or null (read with LiveValue::read). */
    float* xLiveValue = nullptr;
    float* yLiveValue = nullptr;
    /** Set on any thread, taken by update() on the message thread. */
    std::atomic<bool> needsRepaint { false };
    /** 0..1 each, y = 0 at the bottom. Written by drags and by host changes on any thread. */
    std::atomic<float> x { 0.0f };
    std::atomic<float> y { 0.0f };
    float restX = 0.0f;
    float restY = 0.0f;
    bool isDragging = false;
    bool drawCursor = true;
    bool drawOnlyWhileDragging = true;
    bool fillBackground = true;
    bool hold = false;
    float lastLiveX = 0.0f;
    float lastLiveY = 0.0f;
    bool isMouseOver = false;

protected:
    /** Takes the pending repaint request: true once per request. [message thread] */
    bool takeRepaintRequest() { return needsRepaint.exchange(false, std::memory_order_acq_rel); }

    /** The writes of a press up to its release. */
    UserEdit edit;

private:
    void returnToRest();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(XYControlView)
};
