#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstddef>

#include "dsp/blocks/BiquadFilterType.h"
#include "ui/views/FilterResponsePaint.h"
#include "ui/views/XYControlView.h"

/**
    A filter pad: the magnitude response of one biquad section (raised to the order, for
    cascaded identical sections) over a logarithmic frequency axis, with a line of text of the
    frequency and resonance. A drag sets the frequency linear in pitch (X) and the resonance or
    shelf gain in dB (Y); the pad holds where the drag left it.

    The response comes from the DSP library's own coefficient and magnitude functions at a
    fixed 44.1 kHz, so the curve is what the kernel's filter does whatever the host's rate.

    Threads: setType and setOrder may run on any thread (the editor forwards a parameter
    callback): they store atomics and request a repaint. The curves are rebuilt on the message
    thread, at the first paint after update() has dropped them.
*/
class FilterView : public XYControlView
{
public:
    FilterView();
    ~FilterView() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    /** [message thread] Polls the live values; drops the curves and repaints when anything changed. */
    void update() override;
    /** X is written linear in pitch across the X parameter's range; Y linear in dB. */
    void updateValue(float normalised, juce::RangedAudioParameter* hostParameter, ParameterSettings* settings) override;

    /** [any thread] */
    void setType(BiquadFilterType type);
    /** [any thread] */
    void setOrder(int newOrder);
    BiquadFilterType getType() const { return static_cast<BiquadFilterType>(filterType.load()); }
    int getOrder() const { return order.load(); }

    /** Frequency of grid line g: minFrequency x 2^g. */
    float valueAtGridIndex(int gridIndex) const;
    /** Frequency drawn at column px. */
    float frequencyValueForLocation(float px) const;
    /** Row of a dB value: 0 at +dbRange, the height at -dbRange. */
    float locationForDBValue(float db) const;

    /** [message thread] The closed response shape of frequency (Hz) and resonance (dB) over the
        view's current size; both are clamped to what the view can draw. */
    juce::Path drawFilterPath(float frequency, float resonance) const;

    static constexpr float maxFrequency = FilterAxis::maxFrequency;
    static constexpr float displaySampleRate = FilterAxis::displaySampleRate;

    /** BiquadFilterType as int; written on any thread, read on the message thread. */
    std::atomic<int> filterType { static_cast<int>(BiquadFilterType::LowPass) };
    std::atomic<int> order { 1 };
    float minFrequency = 12.0f;
    std::size_t octaves = 11;
    float dbRange = 24.0f;
    /** Owned. */
    juce::Label* descriptionLabel = nullptr;
    juce::Path filterPath;
    juce::Path livePath;

private:
    /** Deeper values are drawn at this level, well below the bottom edge, so that a zero of
        the response (or of the power of the order) stays a finite point off the view. */
    float floorDb() const { return -3.0f * dbRange; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FilterView)
};
