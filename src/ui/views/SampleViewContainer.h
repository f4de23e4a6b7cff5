#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/kit/ParameterListeners.h"
#include "ui/kit/UIContainer.h"
#include "ui/kit/UserEdit.h"
#include "ui/views/SampleView.h"

class Parameter;
class ParameterUI;

/** A parameter change waiting for the next editor tick: written on any thread (value first,
    then the flag), taken on the message thread. */
struct ParameterUpdateState
{
    int parameterIndex = -1;
    /** Already converted for the display. */
    std::atomic<float> value { 0.0f };
    std::atomic<bool> changed { false };
};

/**
    The sample editor: the sample's channels with the playback region, loop and read heads in
    a zoomable view, bound to eight playback parameters (reverse, gain, start, end, loop start,
    mode, loop, crossfade). Dragging a bracket writes its parameter, the press up to the
    release being one undo step; a file chosen or dropped and a crop go to the owner of the
    sample through the view's delegate.

    Threads: parameterChanged on whichever thread changed a parameter (it only stores into the
    update states); everything else on the message thread.
*/
class SampleViewContainer : public UIContainer,
                            public SampleControlViewDelegate,
                            public juce::AudioProcessorValueTreeState::Listener
{
public:
    enum Index
    {
        reverseIndex = 0,
        gainIndex,
        startIndex,
        endIndex,
        loopStartIndex,
        modeIndex,
        loopIndex,
        crossfadeIndex,
        parameterCount
    };

    /** Opens the chooser and calls back with the chosen file (an empty file when cancelled). */
    using FileChooserLauncher = std::function<void(juce::FileChooser&, std::function<void(const juce::File&)>)>;

    /** The eight playback parameters in the order of Index; missing ones are null. */
    SampleViewContainer(ParameterUI* parameter, std::vector<Parameter*> playbackParameters, std::string title);
    ~SampleViewContainer() override;

    void setDelegate(SampleViewDelegate* delegate);
    void attach(juce::AudioProcessorValueTreeState& state) override;
    /** [any thread] */
    void parameterChanged(const juce::String& parameterID, float newValue) override;
    void update() override;
    void resized() override;
    /** A left press on a bracket (the control listens to its children) opens its drag. */
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void updateSampleBuf(float** channels, unsigned int channelCount, unsigned long length);
    void updateReadHeads(std::vector<Sampler::ReadPosition> reads, std::vector<GranularSampler::GrainPosition> grains);
    /** Asks for one audio file; a chosen file is loaded through the view. */
    void loadSample();
    /** Keeps the part between the start and end brackets, then opens the brackets fully. */
    void cropSample();
    void onStartValueChanged(float position) override;
    void onEndValueChanged(float position) override;
    void onLoopStartValueChanged(float position) override;

    /** The conversion of a parameter's value for the display. */
    static float convertForDisplay(int index, float value);

    juce::AudioProcessorValueTreeState* treeState = nullptr;
    /** Owned. */
    SampleView* view = nullptr;
    std::unique_ptr<juce::FileChooser> fileChooser;
    /** How loadSample opens the chooser: the framework's asynchronous dialog unless a test
        hands in its own. */
    FileChooserLauncher launchFileChooser;
    std::vector<std::unique_ptr<ParameterUpdateState>> updateStates;
    std::vector<Parameter*> parameters;
    juce::RangedAudioParameter* hostStart = nullptr;
    juce::RangedAudioParameter* hostEnd = nullptr;
    juce::RangedAudioParameter* hostLoopStart = nullptr;
    int mode = 0;
    int loop = 0;
    float crossfade = 0.0f;

private:
    void apply(int index, float value);
    void updateCrossfade();

    /** A bracket's drag: one undo step, one gesture per parameter. */
    UserEdit edit;
    ParameterListeners listeners { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SampleViewContainer)
};
