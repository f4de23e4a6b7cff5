#pragma once

#include <string>

#include "ui/kit/UIContainer.h"
#include "ui/kit/UIView.h"

class ParameterUI;

/**
    One or two level bars fed by the kernel's live-value buffer of a display-only entry (one
    float per channel). Levels are decibel-like values by default (46.67 and below fill the
    bar, 100 and above leave it empty), or linear 0..1 (-1..1 when symmetric).

    [message thread]. The audio thread writes the buffer; every read is atomic (LiveValues).
    Without a buffer, or with fewer floats than channels, the missing bars stay empty.
*/
class PeakMeterView : public UIView
{
public:
    PeakMeterView() = default;

    /** Each editor tick: repaints when a level or the stereo flag changed, or while waiting. */
    void update();
    void paint(juce::Graphics& g) override;

    /** The bar's length (0..1, -1..1 when symmetric) for a buffer value. */
    float levelFraction(float value) const;

    bool isStereo = false;
    bool forceAdapt = true;
    bool isSymmetric = false;
    bool isDecibel = true;
    bool isUp = false;
    bool isHorizontal = false;
    /** The kernel's buffer; null until attach (and when the entry has none). */
    float* levels = nullptr;
    /** The floats the buffer holds. */
    int levelCount = 0;
    float lastLevels[2] = { -1.0f, -1.0f };
    bool lastIsStereo = false;
    bool isWaiting = false;
    int pulseCount = 0;

private:
    float levelAt(int channel) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PeakMeterView)
};

class PeakMeterContainer : public UIContainer
{
public:
    PeakMeterContainer(ParameterUI* source, std::string title);
    ~PeakMeterContainer() override;

    /** Takes the kernel's buffer of the source entry. */
    void attach(juce::AudioProcessorValueTreeState& state) override;
    void update() override;
    void resized() override;
    void setMainColor(juce::Colour colour) override;

    void setIsWaiting(bool waiting);
    void setIsStereo(bool stereo);
    void setForceAdapt(bool adapt);
    void setIsSymmetric(bool symmetric);
    void setIsDecibel(bool decibel);
    void setIsUp(bool up);
    void setIsHorizontal(bool horizontal);

    /** Owned. */
    PeakMeterView* view = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PeakMeterContainer)
};
