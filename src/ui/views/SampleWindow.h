#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <vector>

#include "ui/kit/UIView.h"

namespace Sampler
{
/** A playing read head: where it reads (0..1 of the sample) and how visible it is. */
struct ReadPosition
{
    float position = 0.0f;
    float alpha = 0.0f;
};
} // namespace Sampler

namespace GranularSampler
{
/** A grain being played: its channel, where it reads (0..1), its vertical offset and alpha. */
struct GrainPosition
{
    int channel = 0;
    float position = 0.0f;
    float offset = 0.0f;
    float alpha = 0.0f;
};
} // namespace GranularSampler

/** The owner of the brackets: a dragged bracket's new position (0..1). [message thread] */
class SampleControlViewDelegate
{
public:
    virtual ~SampleControlViewDelegate() = default;
    virtual void onStartValueChanged(float position) = 0;
    virtual void onEndValueChanged(float position) = 0;
    virtual void onLoopStartValueChanged(float position) = 0;
};

class SampleCursorDelegate
{
public:
    virtual ~SampleCursorDelegate() = default;
    virtual void onValueChanged(int index, float position) = 0;
};

/**
    One channel of the sample as a min/max envelope over 800 display points of the visible
    window, drawn dark grey and again in blue inside the playback region. The point arrays are
    allocated once; the envelope is rebuilt only when data, window, amplitude, reverse or size
    changed. [message thread]
*/
class SampleWaveform : public UIView
{
public:
    SampleWaveform();

    /** Not owned; the owner keeps it alive while it is shown. */
    void updateSampleBuf(float* data, unsigned long length);
    void updateWindow(float start, float end);
    void setStart(float start);
    void setEnd(float end);
    void setAmplitudeFactor(float factor);
    void setReverse(bool reversed);
    /** Repaints once after a change. */
    void update();
    void paint(juce::Graphics& g) override;
    void resized() override;

    float* data = nullptr;
    std::uint64_t length = 0;
    float amplitude = 1.0f;
    bool reverse = false;
    int pointCount = 800;
    /** Frame positions of the points. */
    std::vector<float> positions;
    std::vector<float> maxValues;
    std::vector<float> minValues;
    /** Fewer than two frames per point: a line through the samples instead of an envelope. */
    bool interpolated = false;
    float windowStart = 0.0f;
    float windowEnd = 1.0f;
    float regionStart = 0.0f;
    float regionEnd = 1.0f;
    juce::Path envelope;
    bool repaintPending = false;
    bool pathDirty = true;

private:
    void processSampleData();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SampleWaveform)
};

/** A bracket: start (opens to the right), end (opens to the left) or loop start, dragged with
    the left button. [message thread] */
class SampleCursor : public UIView
{
public:
    SampleCursor(int index, int side, juce::Colour colour);

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    /** 0 opens to the right, 1 to the left. */
    int side = 0;
    float position = 0.0f;
    int index = 0;
    bool isDragging = false;
    SampleCursorDelegate* delegate = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SampleCursor)
};

/** The three brackets, the loop's crossfade shape and the zoom anchor line. [message thread] */
class SampleControlView : public UIView, public SampleCursorDelegate
{
public:
    SampleControlView();
    ~SampleControlView() override;

    void setStart(float position);
    void setEnd(float position);
    void setLoopStart(float position);
    void setIsLooping(bool looping);
    void setCrossfade(float amount);
    void setTouchPosition(float position);
    void setIsInteracting(bool interacting);
    void onValueChanged(int index, float position) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    SampleControlViewDelegate* delegate = nullptr;
    float anchorPosition = 0.0f;
    bool isInteracting = false;
    int cursorCount = 3;
    /** Owned: start, end, loop start. */
    std::vector<SampleCursor*> cursors;
    float cursorWidthFactor = 7.0f;
    bool isLooping = false;
    float crossfade = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SampleControlView)
};

/** The playing read heads as lines and the grains as dots. [message thread] */
class SampleReadHeadsView : public UIView
{
public:
    SampleReadHeadsView();

    void updateReadHeads(std::vector<Sampler::ReadPosition> reads, std::vector<GranularSampler::GrainPosition> grains);
    void paint(juce::Graphics& g) override;
    void resized() override { repaint(); }

    std::uint64_t channelCount = 2;
    std::vector<Sampler::ReadPosition> readPositions;
    std::vector<GranularSampler::GrainPosition> grainPositions;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SampleReadHeadsView)
};

/** The zoomed content of the sample editor: one strip per channel (at most two), the read
    heads and the brackets on top. [message thread] */
class SampleWindow : public UIView
{
public:
    explicit SampleWindow(SampleControlViewDelegate* delegate);
    ~SampleWindow() override;

    void setAmplitudeFactor(float factor);
    void setReverse(bool reversed);
    void setStart(float start);
    void setEnd(float end);
    void setLoopStart(float position);
    void setIsLooping(bool looping);
    void setCrossfade(float amount);
    void setIsInteracting(bool interacting);
    /** channels[i] for i below channelCount (at most two are shown); the owner keeps them alive. */
    void updateSampleBuf(float** channels, unsigned int channelCount, unsigned long length);
    void updateReadHeads(std::vector<Sampler::ReadPosition> reads, std::vector<GranularSampler::GrainPosition> grains);
    void updateWindow(float start, float end, float anchor);
    void update();
    void resized() override;

    unsigned int maxChannels = 2;
    unsigned int channelCount = 2;
    /** Owned. */
    std::vector<SampleWaveform*> waveforms;
    SampleReadHeadsView* readHeadsView = nullptr;
    SampleControlView* controlView = nullptr;
    bool channelsChanged = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SampleWindow)
};
