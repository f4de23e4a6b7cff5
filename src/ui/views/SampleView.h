#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <vector>

#include "ui/views/SampleWindow.h"
#include "ui/views/ZoomAndPanView.h"

/** The owner of the sample shown (a product's sampler). Every reader handed over belongs to
    the delegate from then on. [message thread] */
class SampleViewDelegate
{
public:
    virtual ~SampleViewDelegate() = default;
    /** Whether a dragged file may be dropped; reader is null when no format reads the file. */
    virtual bool isSampleAccepted(juce::AudioFormatReader* reader) = 0;
    /** Never null. */
    virtual void loadSampleFromReader(juce::AudioFormatReader* reader) = 0;
    /** Keep only the part between start and end (fractions 0..1). */
    virtual void cropSample(float start, float end) = 0;
};

/**
    The sample editor's zoomable frame: the sample window as its content, a drop target for
    audio files (the formats the framework reads on this platform: WAV and AIFF here) and the
    forwarding of the editor's display values to the window. [message thread]
*/
class SampleView : public ZoomAndPanView, public juce::FileDragAndDropTarget
{
public:
    explicit SampleView(SampleControlViewDelegate* cursorsDelegate);
    ~SampleView() override;

    /** "*.wav,*.aiff,..." of every registered format, in registration order. */
    juce::String getAudioFormats();
    void updateSampleBuf(float** channels, unsigned int channelCount, unsigned long length);
    void updateReadHeads(std::vector<Sampler::ReadPosition> reads, std::vector<GranularSampler::GrainPosition> grains);
    void setAmplitudeFactor(float factor);
    void setReverse(bool reversed);
    void setStart(float start);
    void setEnd(float end);
    void setLoopStart(float position);
    void setIsLooping(bool looping);
    void setCrossfade(float amount);
    /** Each editor tick: a new sample returns to zoom 1, then the window's own update. */
    void update();
    /** Hands a reader of the file to the delegate; nothing without a delegate or a reader. */
    void loadFile(juce::File file);
    void cropSample(float start, float end);

    void paint(juce::Graphics& g) override;
    void onInteractionStarted() override;
    void onInteractionEnded() override;
    void onZoomAndPanChanged(float start, float end, float anchor) override;

    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void fileDragEnter(const juce::StringArray& files, int x, int y) override;
    void fileDragExit(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;

    SampleViewDelegate* delegate = nullptr;
    /** Owned; the content. */
    SampleWindow* window = nullptr;
    juce::AudioFormatManager formatManager;
    bool isDragOver = false;
    std::uint64_t sampleLength = 0;
    /** The view never shows fewer frames across its width. */
    std::uint64_t minimumVisibleFrames = 100;
    bool boundsResetPending = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SampleView)
};
