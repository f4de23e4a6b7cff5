#include "product/ChorusEditor.h"

#include <cmath>

#include "dsp/blocks/BiquadFilterType.h"
#include "plugin/PluginProcessor.h"
#include "product/ChorusDesign.h"
#include "product/ContainerBuilder.h"
#include "ui/kit/OnOffContainer.h"
#include "ui/kit/RadioContainer.h"
#include "ui/kit/SliderContainer.h"
#include "ui/views/FilterContainer.h"
#include "ui/views/MultiOscilloscopeContainer.h"

// The controls are named by their parameters.
using enum ChorusEditor::Index;

namespace
{
/** Half away from zero is not 0; a value that is not a number counts as not 0. */
bool isOn(float value)
{
    return std::isnan(value) || std::round(value) != 0.0f;
}

BiquadFilterType filterTypeOf(float value)
{
    return std::isnan(value) || std::round(value) != 0.0f ? BiquadFilterType::HighPass : BiquadFilterType::LowShelf;
}

/** Two plain depths the same after the host parameter's round trip. */
bool sameDepth(float a, float b)
{
    return std::abs(a - b) <= 1.0e-3f;
}
} // namespace

ChorusEditor::ChorusEditor(PluginProcessor& processorIn)
    : Editor(processorIn, new ChorusDesign(), new ContainerBuilder(), false)
{
    if (auto* radio = dynamic_cast<RadioContainer*>(getControl(InputFilterType)))
        radio->setIsWaveform(true);
    if (auto* slider = dynamic_cast<SliderContainer*>(getControl(DryWet)))
        slider->setForceAdapt(true);
    if (auto* toggle = dynamic_cast<OnOffContainer*>(getControl(EqualDepths)))
        toggle->setForceSmall(true);
    filterView = dynamic_cast<FilterContainer*>(getControl(InputFilterFrequency));
    modulationDisplay = dynamic_cast<MultiOscilloscopeContainer*>(getControl(Oscilloscope));

    // Listening first: a change from now on reaches parameterChanged, and the values read
    // below are at least as new as the last one missed.
    startListening();

    if (filterView != nullptr)
        filterView->setType(filterTypeOf(getParameterValue(InputFilterType)));
    if (modulationDisplay != nullptr)
    {
        modulationDisplay->curvesComponent->initCurves(
            static_cast<int>(std::round(getParameterValue(DelayLineCount))), getParameterValue(DelayLinesOffset),
            getParameterValue(StereoWidth), getParameterValue(ModulationDepthRight) / 100.0f,
            getParameterValue(ModulationDepthLeft) / 100.0f, isOn(getParameterValue(EqualDepths)),
            getParameterValue(Feedback), getParameterValue(ModulationRate));
        modulationDisplay->setDelayTime(getParameterValue(DelayTime));
    }
}

ChorusEditor::~ChorusEditor()
{
    // Before this object goes, no callback may still be running or start.
    stopListening();
}

void ChorusEditor::mirrorDepth(float value, int thisIndex, int otherIndex, std::atomic<bool>& ignoreThis,
                               std::atomic<float>& expectedThis, std::atomic<bool>& ignoreOther,
                               std::atomic<float>& expectedOther)
{
    if (!isOn(getParameterValue(EqualDepths)))
    {
        ignoreThis = false;
        return;
    }

    // This change is the echo of a write the other depth queued: not mirrored back.
    if (ignoreThis.exchange(false) && sameDepth(value, expectedThis.load()))
        return;

    // The user holds the other depth, and this change is not theirs (the host's automation):
    // the held depth stays where the user puts it, and this one goes back to it, inside the
    // user's drag. Only the user's own gestures lead, so neither depth's gesture can keep
    // the other's open.
    if (processor->isHeldByUser(otherIndex) && !processor->isHeldByUser(thisIndex))
        queueMirror(thisIndex, getParameterValue(otherIndex), otherIndex, ignoreThis, expectedThis);
    else
        queueMirror(otherIndex, value, thisIndex, ignoreOther, expectedOther);
}

void ChorusEditor::queueMirror(int index, float value, int leaderIndex, std::atomic<bool>& ignore,
                               std::atomic<float>& expected)
{
    // An echo comes only from a write that the queue takes and that changes the depth; an
    // expectation left from an earlier write that the queue now replaces is dropped.
    const bool echoWillCome = processor->areWritesEnabled() && !sameDepth(getParameterValue(index), value);
    expected = value;
    ignore = echoWillCome;
    // The mirrored depth shares the drag of the one it follows: one gesture over all of it.
    processor->setFollowingValue(index, value, leaderIndex);
}

void ChorusEditor::parameterChanged(const juce::String& id, float value)
{
    Editor::parameterChanged(id, value);

    if (idMatchesParameter(id, InputFilterType))
    {
        if (filterView != nullptr)
            filterView->setType(filterTypeOf(value));
    }
    // An undo or redo replays both depths and the switch as they were recorded: nothing is
    // mirrored then.
    else if (idMatchesParameter(id, ModulationDepthRight))
    {
        if (!processor->isReplayingHistory())
            mirrorDepth(value, ModulationDepthRight, ModulationDepthLeft, ignoreNextRightDepth, expectedRightDepth,
                        ignoreNextLeftDepth, expectedLeftDepth);
        if (modulationDisplay != nullptr)
            modulationDisplay->curvesComponent->setRightDepth(value / 100.0f);
    }
    else if (idMatchesParameter(id, ModulationDepthLeft))
    {
        if (!processor->isReplayingHistory())
            mirrorDepth(value, ModulationDepthLeft, ModulationDepthRight, ignoreNextLeftDepth, expectedLeftDepth,
                        ignoreNextRightDepth, expectedRightDepth);
        if (modulationDisplay != nullptr)
            modulationDisplay->curvesComponent->setLeftDepth(value / 100.0f);
    }
    else if (idMatchesParameter(id, EqualDepths))
    {
        if (isOn(value) && !processor->isReplayingHistory())
            queueMirror(ModulationDepthRight, getParameterValue(ModulationDepthLeft), EqualDepths,
                        ignoreNextRightDepth, expectedRightDepth);
        if (modulationDisplay != nullptr)
            modulationDisplay->curvesComponent->setEqualDepth(isOn(value));
    }
    else if (modulationDisplay == nullptr)
        return;
    else if (idMatchesParameter(id, DelayLineCount))
        modulationDisplay->curvesComponent->setDelayLinesCount(std::isfinite(value) ? static_cast<int>(value) : 0);
    else if (idMatchesParameter(id, DelayLinesOffset))
        modulationDisplay->curvesComponent->setOffset(value);
    else if (idMatchesParameter(id, StereoWidth))
        modulationDisplay->curvesComponent->setWidth(value);
    else if (idMatchesParameter(id, Feedback))
        modulationDisplay->curvesComponent->setFeedback(value);
    else if (idMatchesParameter(id, DelayTime))
        modulationDisplay->setDelayTime(value);
    else if (idMatchesParameter(id, ModulationRate))
        modulationDisplay->curvesComponent->setRate(value);
}
