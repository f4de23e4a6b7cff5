/*
 * Holds one slider, a CustomSlider or ReverseSlider, drawn by its own SliderLookAndFeel, with the
 * value shown by the look-and-feel rather than a text box. attach binds it to the named tree
 * parameter through a SliderAttachment and gives the slider the tree and the host parameter. When
 * the tree's processor is a PluginProcessor whose kernel has a live buffer at the parameter's id,
 * update reads that value each tick. It hands the value to the look-and-feel and repaints only on
 * a change. The destructor ends any drag, then frees the attachment before the slider it refers
 * to.
 */
#include "ui/kit/SliderContainer.h"

#include <cmath>
#include <utility>

#include "dsp/kernel/DSPKernel.h"
#include "dsp/kernel/LiveValues.h"
#include "dsp/parameters/Parameter.h"
#include "plugin/PluginProcessor.h"

SliderContainer::SliderContainer(Parameter* parameter_, std::string title_, bool reversed,
                                 std::vector<std::string> valueStrings)
    : UIContainer(parameter_, std::move(title_))
{
    initialise(reversed, std::move(valueStrings));
}

SliderContainer::SliderContainer(std::string title_) : UIContainer(std::move(title_))
{
    initialise(false, {});
}

void SliderContainer::initialise(bool reversed, std::vector<std::string> valueStrings)
{
    slider = reversed ? new ReverseSlider() : new CustomSlider();
    slider->setSliderStyle(juce::Slider::LinearVertical);
    slider->setTextBoxStyle(juce::Slider::NoTextBox, true, 78, 30);
    lookAndFeel.mainColor = mainColor;
    if (!valueStrings.empty())
        lookAndFeel.valueStrings = std::move(valueStrings);
    // The cast gives null when the parameter is not a Parameter, and the look-and-feel gets null
    // then.
    lookAndFeel.parameter = dynamic_cast<Parameter*>(parameter);
    slider->setLookAndFeel(&lookAndFeel);
    addAndMakeVisible(slider);
}

SliderContainer::~SliderContainer()
{
    // A drag still under way ends while the attachment can still end its gesture.
    slider->endDrag();
    slider->setLookAndFeel(nullptr);
    // The attachment refers to the slider, so it goes first.
    delete sliderAttachment;
    sliderAttachment = nullptr;
    delete slider;
}

void SliderContainer::setParameter(ParameterBase* newParameter)
{
    UIContainer::setParameter(newParameter);
    lookAndFeel.parameter = dynamic_cast<Parameter*>(newParameter);
}

void SliderContainer::attach(juce::AudioProcessorValueTreeState& state)
{
    // Controls built from a title alone bind to nothing here.
    if (parameter == nullptr)
        return;
    const juce::String name(parameter->name);
    if (state.getParameter(name) == nullptr)
        return;

    // Ending the drag and deleting the old attachment first keeps at most one attachment per
    // slider when attach runs again.
    slider->endDrag();
    delete sliderAttachment;
    sliderAttachment = new juce::AudioProcessorValueTreeState::SliderAttachment(state, name, *slider);
    slider->undoTree = &state;
    slider->hostParameter = state.getParameter(name);

    // Null for any other processor type, and liveBuffer and liveFlag then return null.
    processor = dynamic_cast<PluginProcessor*>(&state.processor);
    feedbackValue = liveBuffer(parameter->id);
    feedbackFlag = liveFlag(parameter->id);
    // Live polling is switched on only when the kernel has a buffer for this id.
    if (feedbackValue != nullptr)
        needsUpdate = true;
}

float* SliderContainer::liveBuffer(int id) const
{
    if (processor == nullptr || processor->kernel == nullptr || id < 0)
        return nullptr;
    const auto& buffers = processor->kernel->feedbackBuffers;
    // An id at or past the end of the table yields null rather than an out-of-range read.
    return static_cast<std::size_t>(id) < buffers.size() ? buffers[static_cast<std::size_t>(id)] : nullptr;
}

bool* SliderContainer::liveFlag(int id) const
{
    if (processor == nullptr || processor->kernel == nullptr || id < 0)
        return nullptr;
    const auto& flags = processor->kernel->feedbackFlags;
    return static_cast<std::size_t>(id) < flags.size() ? flags[static_cast<std::size_t>(id)] : nullptr;
}

void SliderContainer::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
    lookAndFeel.mainColor = colour;
    repaint();
}

void SliderContainer::setIsGrey(bool grey)
{
    UIContainer::setIsGrey(grey);
    lookAndFeel.isGrey = grey;
    repaint();
}

void SliderContainer::update()
{
    if (!feedbackEnabled || processor == nullptr || parameter == nullptr)
        return;
    // Both pointers are looked up again on each tick instead of relying on those found at attach.
    feedbackValue = liveBuffer(parameter->id);
    feedbackFlag = liveFlag(parameter->id);
    if (feedbackValue == nullptr || feedbackFlag == nullptr)
        return;

    const float live = LiveValues::load(feedbackValue);
    if (live == lastValue) // a NaN never equals: it counts as a change
        return;
    lastValue = live;
    // setModulatedValue clears the cached paths, so the following repaint rebuilds them from the
    // new value.
    lookAndFeel.setModulatedValue(live, LiveValues::load(feedbackFlag));
    repaint();
}

void SliderContainer::resized()
{
    UIContainer::resized();
    // Knobs ignore the margins.
    const bool rotary = slider->getSliderStyle() == juce::Slider::RotaryHorizontalVerticalDrag;
    // A rotary slider fills the whole container, whatever its margins.
    const float left = rotary ? 0.0f : getLeftMargin();
    const float right = rotary ? 0.0f : getRightMargin();
    const float top = rotary ? 0.0f : getTopMargin();
    const float bottom = rotary ? 0.0f : getBottomMargin();

    const int width = getWidth();
    const int height = getHeight();
    int sliderWidth = static_cast<int>(static_cast<float>(width) - (left + right));
    if (forceAdapt)
        sliderWidth = static_cast<int>(static_cast<float>(sliderWidth) - labelHeight + 6.0f);
    // Height example: 120 - (4 + 4) = 112, minus a 16-pixel title, gives 96. The slider sits below
    // the title and is centred horizontally.
    slider->setBounds((width - sliderWidth) / 2, static_cast<int>(labelHeight + top), sliderWidth,
                      static_cast<int>(static_cast<float>(static_cast<int>(static_cast<float>(height) - (bottom + top)))
                                       - labelHeight));
}

void SliderContainer::setForceAdapt(bool adapt)
{
    forceAdapt = adapt;
    resized();
}

void SliderContainer::setIsHorizontal(bool horizontal, bool centredBar)
{
    slider->setSliderStyle(horizontal ? juce::Slider::LinearHorizontal : juce::Slider::LinearVertical);
    // centred is used only by horizontal bars in drawLinearSlider.
    lookAndFeel.centred = centredBar;
    resized();
}

void SliderContainer::setValueText(juce::String text)
{
    lookAndFeel.valueText = std::move(text);
    repaint();
}
