#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <string>

#include "dsp/blocks/BiquadFilterType.h"
#include "ui/kit/UIView.h"
#include "ui/kit/UserEdit.h"
#include "ui/views/FilterResponsePaint.h"

struct BiquadCoefficients;
class OnOffContainer;
class Parameter;

/** One band of the double filter. Gain and enabled may be null: a band without a switch is
    always on, a band without a gain draws with 0 dB of gain. */
struct FilterParameterGroup
{
    Parameter* frequency = nullptr;
    Parameter* resonance = nullptr;
    Parameter* gain = nullptr;
    Parameter* enabled = nullptr;
};

/**
    Two biquad bands in series drawn as one response over a logarithmic frequency axis, with a
    draggable handle per band that is on, an on/off switch per band (when the bands have
    switches) and a two-line text of each band's frequency and resonance. Band A (low-pass by
    default) has its switch and text on the right, band B (high-pass) on the left.

    The response is the product of the DSP library's own magnitudes at a fixed 44.1 kHz.
    A handle sits where its band's frequency and vertical value are drawn (the gain for a peak
    band, else the resonance), and the press picks the nearer of the drawn handles.

    Threads: parameterChanged runs on whichever thread changed the parameter and only stores
    atomics and the repaint request; the paths, handles and labels are made on the message
    thread (update, paint, the mouse).
*/
class DoubleFilterView : public UIView
{
public:
    struct ParameterSettings
    {
        float min = 0.0f;
        float max = 1.0f;
        std::string parameterId;
    };

    /** Indices of settings and hostParameters. */
    enum Slot : std::size_t
    {
        frequencyA = 0,
        resonanceA,
        gainA,
        enabledSlotA,
        frequencyB,
        resonanceB,
        gainB,
        enabledSlotB,
        slotCount
    };

    DoubleFilterView(FilterParameterGroup a, FilterParameterGroup b);
    ~DoubleFilterView() override;

    /** Frequency slots: linear in pitch across the range; any other: linear. */
    virtual void updateValue(float normalised, juce::RangedAudioParameter* hostParameter, ParameterSettings* settings);
    /** [any thread] (value - min) / (max - min), unclamped; a value that is not finite changes
        nothing. */
    virtual void updateLocation(float value, std::atomic<float>* position, ParameterSettings* settings);

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    /** [message thread] Each editor tick: polls the live values, rebuilds and repaints when due. */
    void update();
    /** [any thread] */
    void parameterChanged(const juce::String& id, float value);
    void setMainColor(juce::Colour colour);
    void setIsGrey(bool grey);
    /** [any thread] band 0 is A, 1 is B. */
    void setCurrentState(int band, bool on);
    /** [any thread] */
    void setType(int band, BiquadFilterType type);

    bool isEnabled(bool bandA) const { return (bandA ? enabledA : enabledB).load(std::memory_order_relaxed); }
    BiquadFilterType getType(bool bandA) const
    {
        return static_cast<BiquadFilterType>(types[bandA ? 0 : 1].load(std::memory_order_relaxed));
    }
    /** Where band's handle is drawn for the host's current values, in pixels. */
    juce::Point<float> handleCentre(bool bandA) const;

    /** The closed combined response of two bands (frequencies in Hz, resonances and gains in
        dB) over the view's size; sets both labels from the clamped values. */
    juce::Path drawFilterPath(float frequencyA_, float resonanceA_, float gainA_, float frequencyB_,
                              float resonanceB_, float gainB_);
    /** The drawn level of one column: 20 log10 of the enabled bands' magnitudes multiplied,
        limited to +-dbRange. */
    float combinedDb(float frequency, float frequencyA_, float resonanceA_, float gainA_, float frequencyB_,
                     float resonanceB_, float gainB_) const;

    float valueAtGridIndex(int gridIndex) const;
    float frequencyValueForLocation(float px) const;
    float locationForFrequencyValue(float frequency) const;
    float locationForDBValue(float db) const;

    static constexpr float maxFrequency = FilterAxis::maxFrequency;
    static constexpr float displaySampleRate = FilterAxis::displaySampleRate;

    /** Owned; null for a missing parameter. */
    std::array<ParameterSettings*, slotCount> settings {};
    /** Found at attach; null for a missing parameter. */
    std::array<juce::RangedAudioParameter*, slotCount> hostParameters {};
    juce::AudioProcessorValueTreeState* treeState = nullptr;
    FilterParameterGroup bandA;
    FilterParameterGroup bandB;
    /** 0..1 each; written by host changes on any thread. */
    std::atomic<float> locationAX { 0.0f }, locationAY { 0.0f };
    /** A band without a switch is on. Written on any thread. */
    std::atomic<bool> enabledA { false };
    std::atomic<float> locationBX { 0.0f }, locationBY { 0.0f };
    std::atomic<bool> enabledB { false };
    float minFrequency = 12.0f;
    std::size_t octaves = 11;
    float dbRange = 24.0f;
    std::atomic<bool> needsRepaint { false };
    /** Owned; null without enabled parameters. */
    OnOffContainer* switchA = nullptr;
    juce::Label* labelA = nullptr;
    OnOffContainer* switchB = nullptr;
    juce::Label* labelB = nullptr;
    bool isDragging = false;
    bool draggingBandA = false;
    juce::Point<int> handleA;
    juce::Point<int> handleB;
    juce::Path filterPath;
    juce::Path handlePathA;
    juce::Path handlePathB;
    juce::Path livePath;
    /** Kernel live-value buffers: A frequency, resonance, gain, then B's; null without. */
    std::array<float*, 6> liveValues {};
    std::array<float, 6> lastLiveValues {};
    bool isMouseOver = false;
    juce::Point<int> mousePosition;
    bool nearBandA = true;
    juce::Colour colourA = juce::Colours::transparentBlack;
    juce::Colour colourB = juce::Colours::transparentBlack;
    /** BiquadFilterType as int, A then B; written on any thread. */
    std::array<std::atomic<int>, 2> types { static_cast<int>(BiquadFilterType::LowPass),
                                            static_cast<int>(BiquadFilterType::HighPass) };

private:
    BiquadCoefficients bandCoefficients(float frequency, float resonance, float gain, bool forBandA) const;
    /** 20 log10(magnitude) limited to +-dbRange; a zero or a value that is no number gives -dbRange. */
    float levelOf(double magnitude) const;
    float hostValue(Slot slot, float fallback) const;
    void refreshHandles();
    void processEvent(const juce::MouseEvent& event);
    void setDescriptionLabelText(bool forBandA, float frequency, float resonance);
    bool isPeakWithGain(bool forBandA) const;

    /** The writes of a press up to its release: one undo step, one gesture per parameter. */
    UserEdit edit;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DoubleFilterView)
};
