#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

#include "ui/kit/CommonLookAndFeel.h"

/**
    The drawing of the kit's knobs and linear sliders: a knob is an open ring with a pointer
    dot that turns with the value, a linear slider a gradient bar with a white outline; both
    can show the kernel's modulation of the parameter and write the value text inside the
    control. A knob can show a small named picture instead of the text.

    Held by value in each slider control, which writes its fields. The ring, the bar, the
    picture and the modulation are built as paths once per value, size and modulation, and
    reused by every repaint in between. [message thread]
*/
class SliderLookAndFeel : public CommonLookAndFeel
{
public:
    /** The oscillators of a "waveform" picture. */
    enum Oscillators
    {
        cos = 0,
        sin = 1,
        tri = 2,
        saw = 3,
        sqr = 4
    };

    SliderLookAndFeel() = default;

    void drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                          juce::Slider& slider) override;
    void drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
    /** The whole slider; no text box (the slider draws its own text). */
    juce::Slider::SliderLayout getSliderLayout(juce::Slider& slider) override;

    /** valueText when set; else the entry of valueStrings at the value truncated to an integer
        (when there is one); else the parameter's own value text. */
    std::string textValue(juce::Slider& slider);
    /** value: a proportion 0..1 of the slider's length. Drops the cached paths. */
    void setModulatedValue(float value, bool shown);

    /** The picture named by pictureName, in the current colour. */
    void drawImage(juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider);
    /** Each builds picturePath while it is empty. */
    void drawDoubleFilter(juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider);
    void drawShape(juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider);
    void drawWarmth(juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider);
    /** A cross-fade along the oscillators as the value grows; with duty, the last share of
        the range narrows the square's pulse. */
    void drawWaveForm(juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider,
                      std::vector<Oscillators> oscillators, bool duty);

    /** Shown instead of the value text when not empty. */
    juce::String valueText;
    /** Texts by integer value. */
    std::vector<std::string> valueStrings;
    /** A knob shows the picture named by pictureName instead of the value text. */
    bool drawPicture = false;
    /** A horizontal bar grows from the middle and carries a thumb. */
    bool centred = false;
    /** "doublefilter", "shape", "warmth", or "waveform" optionally followed by "|"-separated
        oscillator names ("cos", "sin", "tri", "saw", "sqr") and "duty". */
    std::string pictureName;
    /** The slider value (as float) for which the cached paths were built. */
    float lastValue = 0.0f;
    bool modulationShown = false;
    /** The modulated value, as a proportion 0..1 of the slider's length. */
    float modulatedValue = 0.0f;
    int cachedX = 0;
    int cachedY = 0;
    int cachedWidth = 0;
    int cachedHeight = 0;
    /** The ring and dot of a knob, or the bar of a linear slider. */
    juce::Path valuePath;
    juce::Path picturePath;
    juce::Path modulationPath;

private:
    /** Drops the cached paths when the value or the bounds changed since they were built. */
    void checkCache(juce::Slider& slider, int x, int y, int width, int height);
    void strokePicture(juce::Graphics& g, const juce::Slider& slider);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SliderLookAndFeel)
};
