/*
 * Binds eight playback parameters to the sample view. attach builds one update state per parameter
 * slot, starts listening and pushes the current values. parameterChanged, on any thread, stores
 * converted values there, and update applies them on the tick before the view's own update.
 * Bracket drags come back through the SampleControlViewDelegate callbacks and are written as
 * percent into the host parameters, inside an edit that a left press on a cursor opens and a
 * release closes. loadSample and cropSample reach the sample's owner through the view's delegate,
 * which setDelegate sets.
 */
#include "ui/views/SampleViewContainer.h"

#include <cmath>
#include <utility>

#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterUI.h"

namespace
{
float plainValue(juce::RangedAudioParameter* parameter)
{
    // Without a parameter the value reads as 0, so a missing start or end bracket reads as 0 %.
    return parameter != nullptr ? parameter->convertFrom0to1(parameter->getValue()) : 0.0f;
}

void launchAsync(juce::FileChooser& chooser, std::function<void(const juce::File&)> onChosen)
{
    // The call returns at once; the callback runs later with the result, and an empty File when
    // the dialog was cancelled.
    chooser.launchAsync(juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                        [onChosen = std::move(onChosen)](const juce::FileChooser& done) { onChosen(done.getResult()); });
}
} // namespace

SampleViewContainer::SampleViewContainer(ParameterUI* parameter_, std::vector<Parameter*> playbackParameters,
                                         std::string title_)
    : UIContainer(parameter_, std::move(title_)), parameters(std::move(playbackParameters))
{
    needsUpdate = true;
    // Pads a short list with nulls and cuts a long one, so every Index value is a valid slot.
    parameters.resize(parameterCount, nullptr);
    // The container is the cursors' delegate, so bracket drags come back to it.
    view = new SampleView(this);
    addAndMakeVisible(view);
    // Created once, with the patterns of the formats the view can read.
    fileChooser = std::make_unique<juce::FileChooser>(
        "Open audio file...", juce::File::getSpecialLocation(juce::File::userDesktopDirectory),
        view->getAudioFormats(), true, false);
    launchFileChooser = launchAsync;
}

SampleViewContainer::~SampleViewContainer()
{
    // First, so that no callback from another thread reaches a container being taken apart.
    listeners.removeAll();
    // The chooser goes before the view, whose pointer a pending chooser callback would reach
    // through the container.
    fileChooser.reset();
    delete view;
}

void SampleViewContainer::setDelegate(SampleViewDelegate* newDelegate)
{
    view->delegate = newDelegate;
}

float SampleViewContainer::convertForDisplay(int index, float value)
{
    // Reverse, mode and loop are rounded to whole numbers. Gain goes from dB to a linear factor: 0
    // dB gives 1 and -6 dB gives about 0.5. Start, end, loop start and crossfade go from percent
    // to a fraction: 25 gives 0.25.
    switch (index)
    {
        case reverseIndex:
        case modeIndex:
        case loopIndex:
            return std::round(value);
        case gainIndex:
            return std::pow(10.0f, value * 0.05f);
        default:
            return value / 100.0f;
    }
}

void SampleViewContainer::attach(juce::AudioProcessorValueTreeState& state)
{
    treeState = &state;
    // One state for every slot, null slots included, so updateStates[i] always belongs to
    // parameters[i].
    updateStates.clear();
    for (auto* p : parameters)
    {
        auto update = std::make_unique<ParameterUpdateState>();
        update->parameterIndex = p != nullptr ? p->id : -1;
        updateStates.push_back(std::move(update));
    }
    // Listening only once every state exists: a callback never meets a half-built list.
    for (auto* p : parameters)
        if (p != nullptr)
            listeners.add(state, juce::String(p->name));
    const auto host = [&state](Parameter* p)
    { return p != nullptr ? state.getParameter(juce::String(p->name)) : nullptr; };
    hostStart = host(parameters[startIndex]);
    hostEnd = host(parameters[endIndex]);
    hostLoopStart = host(parameters[loopStartIndex]);
    // Pushes the current values so the view is right before any parameter changes.
    for (int i = 0; i < parameterCount; ++i)
        if (auto* h = host(parameters[static_cast<std::size_t>(i)]))
            apply(i, convertForDisplay(i, plainValue(h)));
}

void SampleViewContainer::parameterChanged(const juce::String& parameterID, float newValue)
{
    // Before attach the state list is empty while parameters holds eight slots, so changes are
    // ignored until then.
    if (updateStates.size() != parameters.size())
        return;
    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        // Compared against the name's own characters: no allocation on the audio thread.
        if (parameters[i] != nullptr && parameterID == parameters[i]->name.c_str())
        {
            auto& state = *updateStates[i];
            // The value is stored before the release store of the flag, so update's acquire
            // exchange sees it. The first slot whose name matches takes the change.
            state.value.store(convertForDisplay(static_cast<int>(i), newValue), std::memory_order_relaxed);
            state.changed.store(true, std::memory_order_release);
            return;
        }
    }
}

void SampleViewContainer::update()
{
    for (std::size_t i = 0; i < updateStates.size(); ++i)
    {
        auto& state = *updateStates[i];
        // The exchange clears the flag, so each change is applied once; several changes between
        // ticks collapse to the last value.
        if (state.changed.exchange(false, std::memory_order_acquire))
            apply(static_cast<int>(i), state.value.load(std::memory_order_relaxed));
    }
    // The view updates after the values land, so the same tick repaints them.
    view->update();
}

void SampleViewContainer::apply(int index, float value)
{
    switch (index)
    {
        case reverseIndex: view->setReverse(value != 0.0f); break;
        case gainIndex: view->setAmplitudeFactor(value); break;
        case startIndex: view->setStart(value); break;
        case endIndex: view->setEnd(value); break;
        case loopStartIndex: view->setLoopStart(value); break;
        case modeIndex:
            // Mode and loop are cast from values convertForDisplay has already rounded.
            mode = static_cast<int>(value);
            updateCrossfade();
            break;
        case loopIndex:
            loop = static_cast<int>(value);
            updateCrossfade();
            break;
        case crossfadeIndex:
            crossfade = value;
            updateCrossfade();
            break;
        default: break;
    }
}

void SampleViewContainer::updateCrossfade()
{
    // Shows the loop in every mode but 2, and a crossfade only in mode 0. Mode 1 with loop on
    // shows a loop with no crossfade.
    view->setIsLooping(loop != 0 && mode != 2);
    view->setCrossfade(mode == 0 ? crossfade : 0.0f);
}

void SampleViewContainer::resized()
{
    const float left = getLeftMargin();
    const float top = getTopMargin();
    view->setBounds(static_cast<int>(left), static_cast<int>(top),
                    static_cast<int>(static_cast<float>(getWidth()) - left - getRightMargin()),
                    static_cast<int>(static_cast<float>(getHeight()) - top - getBottomMargin()));
}

void SampleViewContainer::updateSampleBuf(float** channels, unsigned int channelCount, unsigned long length)
{
    view->updateSampleBuf(channels, channelCount, length);
}

void SampleViewContainer::updateReadHeads(std::vector<Sampler::ReadPosition> reads,
                                          std::vector<GranularSampler::GrainPosition> grains)
{
    view->updateReadHeads(std::move(reads), std::move(grains));
}

void SampleViewContainer::loadSample()
{
    // Without a launcher no dialog opens.
    if (!launchFileChooser)
        return;
    // The dialog may answer after the control is gone.
    juce::Component::SafePointer<SampleViewContainer> safe(this);
    launchFileChooser(*fileChooser,
                      [safe](const juce::File& file)
                      {
                          // A cancelled dialog gives an empty file name and loads nothing; a
                          // destroyed container leaves the SafePointer null.
                          if (safe != nullptr && file.getFileName().isNotEmpty())
                              safe->view->loadFile(file);
                      });
}

void SampleViewContainer::cropSample()
{
    // Percent becomes a fraction, so start 25 and end 75 crop to 0.25..0.75.
    view->cropSample(plainValue(hostStart) / 100.0f, plainValue(hostEnd) / 100.0f);
    // The brackets reopen to 0 and 100 through a separate UserEdit from the one a bracket drag
    // uses.
    UserEdit crop;
    crop.begin(treeState);
    crop.writePlain(hostStart, 0.0f);
    crop.writePlain(hostEnd, 100.0f);
}

void SampleViewContainer::onStartValueChanged(float position)
{
    // The fraction becomes percent: 0.3 writes 30.
    edit.writePlain(hostStart, position * 100.0f);
}

void SampleViewContainer::onEndValueChanged(float position)
{
    edit.writePlain(hostEnd, position * 100.0f);
}

void SampleViewContainer::onLoopStartValueChanged(float position)
{
    edit.writePlain(hostLoopStart, position * 100.0f);
}

void SampleViewContainer::mouseDown(const juce::MouseEvent& event)
{
    UIContainer::mouseDown(event);
    // Only a left press on a bracket opens an edit; presses elsewhere leave it closed.
    if (event.mods.isLeftButtonDown() && dynamic_cast<SampleCursor*>(event.originalComponent) != nullptr)
        edit.begin(treeState);
}

void SampleViewContainer::mouseUp(const juce::MouseEvent&)
{
    // Every release closes the edit.
    edit.end();
}
