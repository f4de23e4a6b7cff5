/*
 * Builds one slider per parameter in equal columns, with the envelope outline over the first four.
 * parameters holds first and then rest, so index i of parameters, sliders and the click columns
 * always agree. attach connects every slider and then draws the outline from their starting
 * values. The container deletes the sliders and the outline it created.
 */
#include "ui/views/ADSRContainer.h"

#include <cmath>
#include <utility>

#include "dsp/parameters/Parameter.h"
#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/ControlParameter.h"
#include "ui/kit/SliderContainer.h"
#include "ui/kit/UIContainerDelegate.h"
#include "ui/views/ADSRShape.h"
#include "ui/views/LiveValue.h"

ADSRContainer::ADSRContainer(Parameter* first, std::vector<Parameter*> rest, std::string title)
    : UIContainer(first, std::move(title))
{
    // No title row of its own: the sliders beyond the envelope carry theirs.
    displayTitle = false;
    envelopeShape = new ADSRShape();
    parameters.push_back(first);
    parameters.insert(parameters.end(), rest.begin(), rest.end());
    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        auto* slider = new SliderContainer(parameters[i], "", false, {});
        sliders.push_back(slider);
        slider->setUseMargins(false, false);
        // The first four sliders lose their titles because they sit under the outline, and each of
        // their changes redraws it.
        if (i < 4)
        {
            slider->setDisplayTitle(false);
            slider->slider->onValueChange = [this] { valueDidChange(); };
        }
        else if (parameters[i] != nullptr && parameters[i]->name.find("Velocity") != std::string::npos)
        {
            // Later sliders keep their default title unless the parameter name contains
            // "Velocity".
            slider->setTitle("VELOCITY");
        }
        addAndMakeVisible(slider);
    }
    // Added last, so it lies in front of the sliders; it ignores the mouse, so drags still reach
    // them.
    addAndMakeVisible(envelopeShape);
}

ADSRContainer::~ADSRContainer()
{
    for (auto* slider : sliders)
        delete slider;
    sliders.clear();
    delete envelopeShape;
}

void ADSRContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    // Periodic updates are asked for only when the first parameter has a live buffer in the tree.
    if (!parameters.empty() && LiveValue::bufferFor(tree, parameters[0]) != nullptr)
        needsUpdate = true;
    for (auto* slider : sliders)
        slider->attach(tree);
    valueDidChange();
}

void ADSRContainer::update()
{
    for (auto* slider : sliders)
        slider->update();
}

void ADSRContainer::setMainColor(juce::Colour colour)
{
    for (auto* slider : sliders)
        slider->setMainColor(colour);
}

float ADSRContainer::getValueForParameter(int i) const
{
    if (i < 0 || static_cast<std::size_t>(i) >= sliders.size())
        return 0.0f;
    auto* slider = sliders[static_cast<std::size_t>(i)]->slider;
    // The proportion follows the slider's own mapping, so a linear range of 0..10 at 2.5 gives
    // 0.25. Results outside 0..1 are clamped and non-finite ones become 0.
    const double proportion = slider->valueToProportionOfLength(slider->getValue());
    return std::isfinite(proportion) ? static_cast<float>(juce::jlimit(0.0, 1.0, proportion)) : 0.0f;
}

void ADSRContainer::valueDidChange()
{
    envelopeShape->attack = getValueForParameter(0);
    envelopeShape->decay = getValueForParameter(1);
    envelopeShape->sustain = getValueForParameter(2);
    envelopeShape->release = getValueForParameter(3);
    envelopeShape->repaint();
}

void ADSRContainer::resized()
{
    UIContainer::resized();
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float left = getLeftMargin();
    const float top = getTopMargin() + (displayTitle ? labelHeight : 0.0f);
    const float areaWidth = w - (getLeftMargin() + getRightMargin());
    const float bottom = h - getBottomMargin();
    const float n = static_cast<float>(sliders.size());
    if (sliders.empty())
        return;
    // Example: a 420-pixel area with six sliders gives 70-pixel columns, and the outline spans the
    // first four, 280 pixels.
    const float column = areaWidth / n;
    for (std::size_t i = 0; i < sliders.size(); ++i)
    {
        const bool underShape = i < 4;
        // Sliders past the fourth are shifted right by half a pad and narrowed by the same amount.
        // With w 420 and six sliders the pad is 10.5. They start at the top margin because they
        // show their own title row.
        const float pad = underShape ? 0.0f : 0.15f * w / n;
        const float y = underShape ? top : getTopMargin();
        sliders[i]->setBounds(static_cast<int>(left + static_cast<float>(i) * column + 0.5f * pad), static_cast<int>(y),
                              static_cast<int>(column - 0.5f * pad), static_cast<int>(bottom - y));
        sliders[i]->resized();
    }
    const float lineWidth = CommonLookAndFeel::getLineWidth(*this);
    envelopeShape->setBounds(static_cast<int>(left), static_cast<int>(top + lineWidth), static_cast<int>(4.0f * column),
                             static_cast<int>(bottom - (top + lineWidth)));
}

void ADSRContainer::mouseDown(const juce::MouseEvent& event)
{
    if (!isNewRightClick(event))
        return;
    if (delegate == nullptr || parameters.empty())
        return;
    const float x = event.getEventRelativeTo(this).position.x;
    const float w = static_cast<float>(getWidth());
    const std::size_t count = parameters.size();
    // The click picks one of count equal slices of the whole width. With w 600, six parameters and
    // x 250, slice 2 is the first whose right edge (300) lies past x. Points past the edge fall to
    // the last slice.
    std::size_t column = count - 1;
    for (std::size_t i = 0; i < count; ++i)
        if (static_cast<float>(i + 1) * w / static_cast<float>(count) > x)
        {
            column = i;
            break;
        }
    Parameter* p = parameters[column];
    if (p == nullptr)
        return;
    delegate->onRightClickOnControl({ ControlParameter(juce::String(p->name), p) });
}
