#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/kit/Tolven.h"
#include "ui/kit/UIView.h"
#include "ui/kit/UserEdit.h"

class Parameter;

/**
    A waveshaper's transfer curve over input and output levels of -range..+range, on a grid of
    the centre and the levels -1 and +1, with an optional offset line and a ripple term. What it
    shows is set from outside (setAlgorithm, setValues through the container); in its
    three-parameter form a drag moves one parameter vertically and one horizontally.

    The shape amount is held to 0..1, the range in which every curve is finite; the curve skips
    any point that is still no finite number, so a path never holds one. [message thread]
*/
class WaveshaperWindow : public UIView
{
public:
    enum Algorithm : int
    {
        HardClip = 0,
        SoftClip,
        HyperbolicTangent,
        Exponential,
        SinoidFold,
        PolynomialOrder2,
        PolynomialOrder3,
        PolynomialOrder4,
        PolynomialOrder5,
        Sigmoid,
        Power,
        Asym1
    };

    WaveshaperWindow() = default;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    /** Rebuilds curvePath for the current algorithm and values over the current size. */
    void buildCurve();
    /** The geometry fields for the current size. */
    void computeGeometry();
    /** Every value that is no finite number is ignored; the shape amount is held to 0..1.
        Returns whether anything changed. */
    bool setValues(float newOffset, float newRippleAmount, float newRippleFrequency, float newShapeAmount);

    /** Both drag parameters are present: the mouse moves them. */
    bool isDraggable() const { return verticalHostParameter != nullptr && horizontalHostParameter != nullptr; }

    juce::AudioProcessorValueTreeState* treeState = nullptr;
    bool curveIsGrey = false;
    juce::Colour curveColour = Tolven::blue;
    Parameter* verticalParameter = nullptr;
    Parameter* horizontalParameter = nullptr;
    juce::RangedAudioParameter* verticalHostParameter = nullptr;
    juce::RangedAudioParameter* horizontalHostParameter = nullptr;
    Algorithm algorithm = HardClip;
    float offset = 0.0f;
    float shapeAmount = 1.0f;
    float rippleAmount = 0.0f;
    float rippleFrequency = 0.0f;
    float range = 1.6f;
    float centreX = 0.0f;
    float centreY = 0.0f;
    float minusOneX = 0.0f;
    float plusOneX = 0.0f;
    float minusOneY = 0.0f;
    float plusOneY = 0.0f;
    juce::Path backgroundPath;
    juce::Path offsetPath;
    juce::Path curvePath;
    juce::Point<int> downPoint;
    float downVertical = 0.0f;
    float downHorizontal = 0.0f;

    void drawHardClip();
    void drawSoftClip();
    void drawHyperbolicTangent();
    void drawExponential();
    void drawSinoidFold();
    void drawPolynomialOrder2();
    void drawPolynomialOrder3();
    void drawPolynomialOrder4();
    void drawPolynomialOrder5();
    void drawSigmoid();
    void drawPower();
    void drawAsym1();

private:
    /** The 201 inputs from -range to +range. */
    float inputAt(int i) const;
    /** y plus the ripple term. */
    float withRipple(float y) const;
    /** Adds the point of levels (x, y), unless one is no finite number. */
    void addPoint(float x, float y);
    template <typename Function>
    void drawCurve(Function function, bool ripple);
    void write(juce::RangedAudioParameter* host, float value);

    /** A press up to its release: one undo step, one gesture per parameter. */
    UserEdit edit;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WaveshaperWindow)
};
