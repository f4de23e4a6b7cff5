#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "ui/kit/ParameterListeners.h"
#include "ui/kit/UIContainer.h"
#include "ui/kit/UIView.h"
#include "ui/views/ThresholdDrag.h"

class Parameter;
class ParameterUI;

/** One band's strip: a 60 dB scale with the upper and lower threshold zones, optional ratio
    lines, the level bar and the peak marker; the thresholds are dragged with a 3 dB pick
    tolerance. [message thread] */
class MultibandCompressorBandView : public UIView
{
public:
    MultibandCompressorBandView();

    void paint(juce::Graphics& g) override;
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    /** The thresholds a pointer at y picks: {upper, lower}. */
    std::pair<bool, bool> pick(float y) const;
    /** The screen heights of the ratio lines of a zone; none without its ratio parameter or
        with a ratio that is not a positive number. */
    std::vector<float> ratioLineHeights(bool upper) const;

    float peak = 0.0f;
    float level = 0.0f;
    /** Set when the band has the kernel's live values: without them there is no level bar
        or peak marker to draw. */
    bool showsLevels = false;
    juce::AudioProcessorValueTreeState* treeState = nullptr;
    juce::RangedAudioParameter* lowerThresholdParameter = nullptr;
    juce::RangedAudioParameter* upperThresholdParameter = nullptr;
    juce::RangedAudioParameter* lowerRatioParameter = nullptr;
    juce::RangedAudioParameter* upperRatioParameter = nullptr;
    float zoneAlpha = 0.4f;
    float greyZoneAlpha = 0.1f;
    juce::Colour levelColour = Tolven::green;
    juce::Colour greyLevelColour = Tolven::white.darker(0.4f);
    juce::Colour upperZoneColour;
    juce::Colour lowerZoneColour;
    bool* peakIsGrey = nullptr;
    bool* thresholdsDisplay = nullptr;
    bool* zoneVisibility = nullptr;
    bool* thresholdsAreGrey = nullptr;
    bool* ratioLines = nullptr;
    float ratioLineCount = 8.0f;
    float dbRange = 60.0f;
    ThresholdDrag drag;
    bool hoverUpper = false;
    bool hoverLower = false;
};

/** One band: its view, its flags and its two or four parameters. Threads: parameterChanged
    on any thread (a repaint flag); the rest on the message thread. */
class MultibandCompressorBandContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    enum UIStyle
    {
        Standard = 0,
        WithRatios = 1
    };

    /** Lower threshold, upper threshold, then optionally lower ratio and upper ratio. */
    MultibandCompressorBandContainer(std::vector<Parameter*> parameters, std::string title);
    ~MultibandCompressorBandContainer() override;

    void attach(juce::AudioProcessorValueTreeState& state) override;
    void parameterChanged(const juce::String& parameterID, float newValue) override;
    void update() override;
    void setMainColor(juce::Colour colour) override;
    void setIsGrey(bool grey) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void resized() override;

    void computeBandData();
    void computeBandPeakIsGrey();
    void computeThresholdsDisplay();
    void computeThresholdsAreGrey();
    bool getMutedValue() const { return mute || soloMuted; }
    void setUIStyle(int style);

    int uiStyle = Standard;
    float* liveValues = nullptr;
    bool compressorState = true;
    bool mute = false;
    bool soloMuted = false;
    bool solo = false;
    bool peakIsGrey = false;
    bool thresholdsDisplay = true;
    bool zoneVisibility[2] = { true, true };
    bool thresholdsAreGrey = false;
    bool ratioLines = false;
    MultibandCompressorBandView* view = nullptr;
    Parameter* parameters[4] = { nullptr, nullptr, nullptr, nullptr };
    std::atomic<bool> needsRepaint { false };

private:
    ParameterListeners listeners { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MultibandCompressorBandContainer)
};

/** Kind 30: three bands "LOW", "MID", "HIGH" side by side. Band setters ignore indexes
    outside 0-2. [message thread] */
class MultibandCompressorContainer : public UIContainer
{
public:
    /** related: 6 entries (lower and upper threshold per band) or 12 (with lower and upper
        ratio); missing entries leave the band without those parameters. */
    MultibandCompressorContainer(ParameterUI* live, std::vector<Parameter*> related, std::string title);
    ~MultibandCompressorContainer() override;

    void attach(juce::AudioProcessorValueTreeState& state) override;
    void update() override;
    void setMainColor(juce::Colour colour) override;
    void setIsGrey(bool grey) override;
    void resized() override;

    void setDisplayTitleInBands(bool display);
    void setBandColour(int band, juce::Colour colour);
    void setBandGrey(int band, bool grey);
    void setUIStyleInBands(int style);
    void setBandMute(int band, bool mute);
    void setBandCompressorState(int band, bool state);
    void setBandSolo(int band, bool on);
    void setupAllBandSolo(bool low, bool mid, bool high);
    void setSpecificThresholdVisibility(int band, int zone, bool visible);
    void computeBandDatas();
    std::vector<bool> getMuteValue() const;

    std::vector<MultibandCompressorBandContainer*> bands;
    int uiStyle = 0;

private:
    MultibandCompressorBandContainer* band(int index) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MultibandCompressorContainer)
};
