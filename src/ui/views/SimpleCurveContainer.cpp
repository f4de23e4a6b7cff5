/*
 * Frames a SimpleCurveView with a title row and an optional polarity switch and binds both to the
 * value tree. attach resolves the curve's host parameter, default value and live buffers, and
 * registers listeners for the curve and polarity ids. Afterwards parameterChanged only flags the
 * view or sets its polarity, and update lets the view poll its buffers. Colour, grey state and
 * layout are passed on to the view and the switch.
 */
#include "ui/views/SimpleCurveContainer.h"

#include <cmath>
#include <utility>

#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterUI.h"
#include "ui/kit/RadioContainer.h"
#include "ui/views/LiveValue.h"

SimpleCurveContainer::SimpleCurveContainer(Parameter* curve, std::string title, ParameterUI* feedback,
                                           Parameter* polarity)
    : UIContainer(curve, title), view(new SimpleCurveView()), feedbackParameter(feedback), curveParameter(curve),
      polarityParameter(polarity)
{
    needsUpdate = true;
    addAndMakeVisible(view);
    if (polarity != nullptr)
    {
        // At most three characters and no title, as the switch sits inside the curve's
        // bottom-right corner.
        polaritySwitch = new RadioContainer(polarity, title);
        polaritySwitch->setMaxTextCharacterCount(3);
        polaritySwitch->setDisplayTitle(false);
        addAndMakeVisible(polaritySwitch);
    }
}

SimpleCurveContainer::~SimpleCurveContainer()
{
    // First, so that no callback from another thread reaches a container being taken apart.
    listeners.removeAll();
    delete polaritySwitch;
    delete view;
}

void SimpleCurveContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    view->treeState = &tree;
    if (curveParameter != nullptr)
    {
        const juce::String id(curveParameter->name);
        listeners.add(tree, id);
        // Null when the tree has no such parameter; the view then reads a shape of 0.
        view->curveHostParameter = tree.getParameter(id);
    }
    if (auto* host = view->curveHostParameter)
        view->defaultValue = host->convertFrom0to1(host->getDefaultValue());
    view->liveValue = LiveValue::bufferFor(tree, curveParameter);
    view->feedbackValues = LiveValue::bufferFor(tree, feedbackParameter);
    // Zero without a live buffer or with a non-positive size, so the view then draws no dots.
    view->feedbackBufferSize = view->feedbackValues != nullptr && feedbackParameter->bufferSize > 0
                                   ? static_cast<std::size_t>(feedbackParameter->bufferSize)
                                   : 0;
    if (polaritySwitch != nullptr)
    {
        polaritySwitch->attach(tree);
        const juce::String id(polarityParameter->name);
        listeners.add(tree, id);
        // Seeds the polarity only when nothing outside has fixed it; a normalized value that
        // rounds to non-zero selects the negative curve.
        if (!polarityForced)
            if (auto* host = tree.getParameter(id))
                view->setUseNegativeCurve(std::round(host->getValue()) != 0.0f);
    }
    view->needsRepaint = true;
}

void SimpleCurveContainer::parameterChanged(const juce::String& id, float value)
{
    // A curve change carries no value the view keeps; it reads the parameter itself when painting.
    if (curveParameter != nullptr && id == curveParameter->name.c_str())
        view->setValue(value);
    else if (polaritySwitch != nullptr && id == polarityParameter->name.c_str() && !polarityForced)
        view->setUseNegativeCurve(std::round(value) != 0.0f);
}

void SimpleCurveContainer::setUseNegativeCurve(bool negative)
{
    // From now on neither attach nor parameterChanged touches the polarity.
    polarityForced = true;
    view->setUseNegativeCurve(negative);
}

void SimpleCurveContainer::setFeedbackValuesCount(std::size_t count)
{
    view->setFeedbackValuesCount(count);
}

void SimpleCurveContainer::update()
{
    view->update();
    if (polaritySwitch != nullptr)
        polaritySwitch->update();
}

void SimpleCurveContainer::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
    view->mainColor = colour;
    view->needsRepaint = true;
    if (polaritySwitch != nullptr)
        polaritySwitch->setMainColor(colour);
}

void SimpleCurveContainer::setIsGrey(bool grey)
{
    UIContainer::setIsGrey(grey);
    view->isGrey = grey;
    view->needsRepaint = true;
    if (polaritySwitch != nullptr)
        polaritySwitch->setIsGrey(grey);
}

void SimpleCurveContainer::resized()
{
    UIContainer::resized();
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float x0 = getLeftMargin();
    // The curve sits below a title row of labelHeight and fills what the margins leave.
    const float y0 = getTopMargin() + labelHeight;
    const float areaWidth = w - (getLeftMargin() + getRightMargin());
    const float areaHeight = h - (getTopMargin() + getBottomMargin()) - labelHeight;
    view->setBounds(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(areaWidth),
                    static_cast<int>(areaHeight));
    if (polaritySwitch == nullptr)
        return;
    // A 200 by 100 curve area with a two-button switch gives a switch 40 wide and 50 high, flush
    // with the area's bottom-right corner.
    const float switchHeight = 0.25f * areaHeight * static_cast<float>(polaritySwitch->buttonsCount());
    polaritySwitch->setBounds(static_cast<int>(x0 + areaWidth - 0.2f * areaWidth),
                              static_cast<int>(y0 + areaHeight - switchHeight), static_cast<int>(0.2f * areaWidth),
                              static_cast<int>(switchHeight));
}
