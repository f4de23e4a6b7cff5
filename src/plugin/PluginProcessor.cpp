#include "plugin/PluginProcessor.h"

#include "dsp/kernel/DSPKernel.h"
#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterList.h"
#include "presets/AppProperties.h"
#include "presets/NumberText.h"
#include "presets/PresetManager.h"
#include "presets/SafeXml.h"

#include <algorithm>
#include <cfloat>
#include <utility>
#include <cmath>
#include <cstring>
#include <optional>

#ifndef TOLVEN_WEB_SERVICE_URL
#define TOLVEN_WEB_SERVICE_URL ""
#endif

namespace
{
const juce::Identifier parametersType { "Parameters" };
const juce::Identifier presetNameProperty { "PresetName" };
const juce::Identifier presetModifiedProperty { "HasPresetBeenModified" };
// The current preset's directory beside its name: a factory and a user preset may share
// a name. States without it (older versions) still load.
const juce::Identifier presetDirectoryProperty { "PresetDirectory" };
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };

/** Rounds a normalised value to the host's grid of 0.001, half away from zero. */
float roundToGrid(float normalised)
{
    return static_cast<float>(std::round(static_cast<double>(normalised) / 0.001) * 0.001);
}

juce::NormalisableRange<float> hostRange(Parameter* p)
{
    if (p->fromNormalised != nullptr && p->toNormalised != nullptr)
    {
        auto fromNormalised = p->fromNormalised;
        auto toNormalised = p->toNormalised;
        return { p->min, p->max,
                 [fromNormalised](float start, float end, float normalised)
                 {
                     float value = roundToGrid(normalised);
                     fromNormalised(start, end, &value, 1);
                     return value;
                 },
                 [toNormalised](float start, float end, float plain)
                 {
                     float value = plain;
                     toNormalised(start, end, &value, 1);
                     return roundToGrid(value);
                 },
                 p->snapToLegalValue };
    }

    if (p->snapToLegalValue)
        return { p->min, p->max,
                 [](float start, float end, float normalised) { return start + normalised * (end - start); },
                 [](float start, float end, float plain) { return (plain - start) / (end - start); },
                 p->snapToLegalValue };

    return { p->min, p->max };
}

/** A plain value read from a stored state, or nothing when it is not a finite number. */
std::optional<double> finiteNumber(const juce::var& value)
{
    double number = 0.0;
    if (value.isDouble() || value.isInt() || value.isInt64() || value.isBool())
    {
        number = static_cast<double>(value);
    }
    else if (value.isString())
    {
        const auto text = value.toString().trim();
        if (text.isEmpty() || !text.containsOnly("0123456789+-.eEinfaINFA"))
            return std::nullopt;
        number = NumberText::leadingNumber(text);
    }
    else
    {
        return std::nullopt;
    }

    if (!std::isfinite(number) || std::abs(number) > static_cast<double>(FLT_MAX))
        return std::nullopt;
    return number;
}
} // namespace

PluginProcessor::PluginProcessor(DSPKernel* kernelIn, std::string productIdIn, PresetManager* presetManagerIn,
                                 const juce::AudioProcessor::BusesProperties& buses)
    : juce::AudioProcessor(buses),
      kernel(kernelIn),
      treeState(*this, &undoManager, parametersType, createParameterLayout(kernelIn->getParameters())),
      presetManager(presetManagerIn),
      productId(std::move(productIdIn)),
      appProperties(std::make_unique<AppProperties>())
{
    timeBase = juce::Time::getMillisecondCounterHiRes() * 10.0;

    auto* list = kernel->getParameters();
    parameterSlots = std::vector<ParameterSlot>(static_cast<size_t>(list->size()));
    for (auto* p : list->dspParameters)
        parameterSlots[static_cast<size_t>(p->id)].host = treeState.getParameter(juce::String(p->name));
    for (const auto& slot : parameterSlots)
        slotIdTexts.push_back(slot.host != nullptr ? slot.host->paramID.getCharPointer().getAddress() : nullptr);
    for (const auto& slot : parameterSlots)
        if (slot.host != nullptr)
            slot.host->addListener(&gestureWatch);

    // Room for the MIDI of ordinary blocks, so that the audio thread does not allocate.
    sliceMessages.reserve(512);
    outgoingMidi.ensureSize(2048);

    startTimerHz(60);

    for (auto* p : list->dspParameters)
    {
        treeState.addParameterListener(juce::String(p->name), this);
        kernel->setParameter(static_cast<unsigned long>(p->id), p->defaultValue);
    }

    presetManager->init(this, kernel, treeState.copyState().createCopy());
    retrieveFavoritePresets();
    startOnlineLookup(getAPIPath());
}

PluginProcessor::~PluginProcessor()
{
    stopTimer();
    // A follower's gesture still open (its leader's drag never ended) ends with the processor.
    for (auto& slot : parameterSlots)
        if (slot.host != nullptr)
        {
            if (slot.followerGestureOpen)
                changeOwnGesture(slot, false);
            slot.followerGestureOpen = false;
            slot.host->removeListener(&gestureWatch);
        }
    historyClearer.cancelPendingUpdate();
    onlineLookup->stop();
    presetManager->saveFavoritePresets();

    for (auto* p : kernel->getParameters()->dspParameters)
        treeState.removeParameterListener(juce::String(p->name), this);

    delete kernel;
    kernel = nullptr;
    appProperties.reset();
    delete presetManager;
    presetManager = nullptr;
}

juce::String PluginProcessor::getAPIPath()
{
    return juce::String(TOLVEN_WEB_SERVICE_URL);
}

void PluginProcessor::startOnlineLookup(const juce::String& address)
{
    // The lookup it replaces is cancelled and waited for by its destructor.
    onlineLookup = std::make_unique<OnlineLookup>(address, productId);
    // start() catches a failure to create the thread: the plug-in works without the lookup.
    onlineLookup->start();
}

juce::String PluginProcessor::getLatestVersion() const
{
    return onlineLookup->getLatestVersion();
}

juce::String PluginProcessor::getHelpAddress() const
{
    return onlineLookup->getHelpAddress();
}

juce::AudioProcessorValueTreeState::ParameterLayout PluginProcessor::createParameterLayout(ParameterList* list)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (auto* p : list->dspParameters)
    {
        const juce::ParameterID id { juce::String(p->name), 1 };
        const juce::String name(p->name);

        if (p->unit == ParameterUnit::Integer)
        {
            auto text = [p](int value, int)
            {
                if (p->formatter != nullptr)
                    return juce::String(p->formatter(value, static_cast<float>(value)));
                return juce::String(p->stringFromValue(static_cast<float>(value)));
            };
            layout.add(std::make_unique<juce::AudioParameterInt>(
                id, name, static_cast<int>(p->min), static_cast<int>(p->max), static_cast<int>(p->defaultValue),
                juce::AudioParameterIntAttributes().withStringFromValueFunction(text)));
        }
        else if (p->unit == ParameterUnit::OnOff)
        {
            layout.add(std::make_unique<juce::AudioParameterBool>(id, name, p->defaultValue != 0.0f));
        }
        else
        {
            auto text = [p](float value, int) { return juce::String(p->stringFromValue(value)); };
            layout.add(std::make_unique<juce::AudioParameterFloat>(
                id, name, hostRange(p), p->defaultValue,
                juce::AudioParameterFloatAttributes().withStringFromValueFunction(text)));
        }
    }

    return layout;
}

// --- audio -------------------------------------------------------------------------

void PluginProcessor::prepareToPlay(double sampleRate, int)
{
    const int channels = getBusCount(false) > 0 ? getChannelCountOfBus(false, 0) : 0;
    kernel->init(channels, sampleRate);
    kernel->setup();
}

bool PluginProcessor::isBusesLayoutSupported(const BusesLayout& layout) const
{
    const auto output = layout.getMainOutputChannelSet();
    const auto input = layout.getMainInputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;
    return input == output;
}

void PluginProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;

    // Only notes that a re-sort is due; the timer completes it on the message thread.
    presetManager->sortPresets();
    copyTransport();
    setLatencySamples(kernel->getLatency());

    const auto length = static_cast<unsigned long>(std::max(0, buffer.getNumSamples()));

    // Slices at note events: a note-on or note-off away from the current slice's start
    // ends the slice there; every other message joins the current slice.
    unsigned long sliceStart = 0;
    sliceMessages.clear();
    for (const auto metadata : midi)
    {
        auto message = metadata.getMessage();
        const auto position = static_cast<unsigned long>(
            std::clamp<long long>(metadata.samplePosition, static_cast<long long>(sliceStart),
                                  static_cast<long long>(length)));
        message.setTimeStamp(static_cast<double>(position));

        const bool isNote = message.isNoteOn() || message.isNoteOff();
        if (isNote && position != sliceStart)
        {
            runSlice(buffer, sliceStart, position);
            sliceStart = position;
            sliceMessages.clear();
        }
        sliceMessages.push_back(message);
    }
    runSlice(buffer, sliceStart, length);

    // The host's buffer ends up holding exactly what the kernel emitted. Both buffers
    // keep their storage, so nothing is freed here.
    outgoingMidi.clear();
    checkOutMidiEvents(outgoingMidi);
    midi.swapWith(outgoingMidi);
}

void PluginProcessor::runSlice(juce::AudioBuffer<float>& buffer, unsigned long start, unsigned long end)
{
    handleMidiMessages(sliceMessages);

    // The kernel takes at most maxFramesPerCall frames per call; longer slices go in
    // chunks, and empty ones never reach it.
    for (unsigned long position = start; position < end;)
    {
        const unsigned long frames = std::min(end - position, maxFramesPerCall);
        process(buffer, frames, position);
        position += frames;
    }
}

void PluginProcessor::copyTransport()
{
    auto* playHead = getPlayHead();
    if (playHead == nullptr)
        return;

    const auto position = playHead->getPosition();
    if (!position.hasValue())
        return;

    if (const auto bpm = position->getBpm())
        kernel->musicalContext.tempo = *bpm;
    if (const auto ppq = position->getPpqPosition())
        kernel->musicalContext.beatPosition = *ppq;
    if (const auto signature = position->getTimeSignature())
    {
        kernel->musicalContext.timeSignatureNumerator = static_cast<double>(signature->numerator);
        kernel->musicalContext.timeSignatureDenominator = signature->denominator;
    }
    if (const auto samples = position->getTimeInSamples())
        kernel->transportState.samplePosition = static_cast<double>(*samples);
    if (const auto loop = position->getLoopPoints())
    {
        kernel->transportState.loopStart = loop->ppqStart;
        kernel->transportState.loopEnd = loop->ppqEnd;
    }
    kernel->transportState.isPlaying = position->getIsPlaying();
}

void PluginProcessor::handleMidiMessages(const std::vector<juce::MidiMessage>& messages)
{
    for (const auto& message : messages)
    {
        const double stamp = message.getTimeStamp();
        const auto samplePosition = static_cast<long long>(stamp);
        const auto eventTime =
            static_cast<long long>(juce::Time::getMillisecondCounterHiRes() * 10.0 - timeBase + stamp);

        // The kernel reads the status and two data bytes; hand it a copy it may touch.
        unsigned char bytes[3] = {};
        std::memcpy(bytes, message.getRawData(),
                    static_cast<size_t>(std::clamp(message.getRawDataSize(), 0, 3)));
        kernel->handleMIDIEvent(bytes, eventTime, samplePosition);
    }
}

void PluginProcessor::midiPanic()
{
    kernel->midiPanic();
}

void PluginProcessor::checkOutMidiEvents(juce::MidiBuffer&)
{
}

// --- parameters --------------------------------------------------------------------

void PluginProcessor::parameterChanged(const juce::String& id, float value)
{
    // This runs on the audio thread for host automation, many times per block. The tree
    // passes its parameter's own ID, whose text is the slot's: comparing addresses finds it
    // without comparing any text; only an ID from elsewhere takes the text comparison.
    const void* text = id.getCharPointer().getAddress();
    size_t match = static_cast<size_t>(std::find(slotIdTexts.begin(), slotIdTexts.end(), text) - slotIdTexts.begin());
    // The tree's parameter IDs are unique, so the search ends at the first match.
    for (size_t index = 0; index < parameterSlots.size() && match == parameterSlots.size(); ++index)
        if (const auto* host = parameterSlots[index].host; host != nullptr && host->paramID == id)
            match = index;
    if (match < parameterSlots.size())
        kernel->setParameter(static_cast<unsigned long>(match), value);

    presetManager->parameterHasChanged();
}

void PluginProcessor::replaceTreeState(juce::ValueTree tree)
{
    replacementsRunning.fetch_add(1, std::memory_order_acq_rel);

    kernel->requestClear();
    {
        // The framework's replaceState clears the history itself, under the tree's own
        // lock; undoLock keeps the message thread's undo, redo and randomize out meanwhile.
        const juce::ScopedLock lock(undoLock);
        treeState.replaceState(tree);
    }
    reportTreeValuesToHost();

    // The processor's own clear (with the write-back before it) empties the history
    // outside the tree's lock, which the framework's own write-back timer on the message
    // thread holds instead of undoLock: so it runs only where the message thread cannot
    // run at the same time (on it, or holding its lock).
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || messageManager->currentThreadHasLockedMessageManager())
        clearUndoHistoryNow();
    else
        historyClearer.triggerAsyncUpdate();

    replacementsRunning.fetch_sub(1, std::memory_order_acq_rel);
}

void PluginProcessor::reportTreeValuesToHost()
{
    // The tree skips a value it believes a parameter holds, judged by the plain value: a
    // switch the host left at 0.113 is off, so a state that holds off leaves it reading 0.113.
    // Set again to the tree's own value, the parameter reads what the state holds and tells
    // the host; its plain value stays, so neither the kernel nor the undo history hears of it.
    for (const auto& slot : parameterSlots)
    {
        auto* parameter = slot.host;
        if (parameter == nullptr)
            continue;
        const auto* plain = treeState.getRawParameterValue(parameter->paramID);
        if (plain == nullptr)
            continue;
        const float value = parameter->convertTo0to1(plain->load());
        if (parameter->getValue() != value)
            parameter->setValueNotifyingHost(value);
    }
}

void PluginProcessor::clearUndoHistoryNow()
{
    const juce::ScopedLock lock(undoLock);
    // Values that the host's 0.001 grid moved are written back into the tree now, so that
    // they do not land in the undo history that a new state starts without.
    treeState.copyState();
    undoManager.clearUndoHistory();
}

void PluginProcessor::setParameterValue(int index, float value, int guardIndex)
{
    queue(index, value, guardIndex, -1);
}

void PluginProcessor::setFollowingValue(int index, float value, int leaderIndex)
{
    queue(index, value, -1, leaderIndex);
}

void PluginProcessor::queue(int index, float value, int guardIndex, int leaderIndex)
{
    auto* slot = slotForIndex(index);
    if (!areWritesEnabled() || slot == nullptr)
        return;
    // An undo or redo replays what was recorded; nothing answers it with edits of its own.
    if (isReplayingHistory())
        return;
    if (const auto* guard = slotForIndex(guardIndex); guard != nullptr && guard->pending.load(std::memory_order_acquire))
        return;

    slot->value.store(value, std::memory_order_relaxed);
    slot->leader.store(slotForIndex(leaderIndex) != nullptr ? leaderIndex : -1, std::memory_order_relaxed);
    slot->pending.store(true, std::memory_order_release);
}

bool PluginProcessor::isHeldByUser(int index) const
{
    const auto* slot = slotForIndex(index);
    return slot != nullptr && slot->heldByUser();
}

void PluginProcessor::GestureWatch::parameterGestureChanged(int parameterIndex, bool starting)
{
    for (auto& slot : owner.parameterSlots)
        if (slot.host != nullptr && slot.host->getParameterIndex() == parameterIndex
            && !slot.changingOwnGesture.load(std::memory_order_acquire))
            slot.gesturesOpen.fetch_add(starting ? 1 : -1, std::memory_order_acq_rel);
}

void PluginProcessor::changeOwnGesture(ParameterSlot& slot, bool starting)
{
    slot.changingOwnGesture.store(true, std::memory_order_release);
    if (starting)
        slot.host->beginChangeGesture();
    else
        slot.host->endChangeGesture();
    slot.changingOwnGesture.store(false, std::memory_order_release);
}

void PluginProcessor::timerCallback()
{
    presetManager->completePendingSort();
    flushQueuedWrites();
}

void PluginProcessor::flushQueuedWrites()
{
    // Ascending table index: the order in which the host sees the writes.
    for (auto& slot : parameterSlots)
    {
        auto* parameter = slot.host;
        const bool pending = slot.pending.exchange(false, std::memory_order_acq_rel);
        if (parameter == nullptr)
            continue;
        const auto* leader = slotForIndex(slot.leader.load(std::memory_order_relaxed));
        const bool leaderHeld = leader != nullptr && leader->heldByUser();

        if (pending)
        {
            // A parameter the user holds has a gesture open already: the write goes inside
            // it, and no gesture of ours is nested in the user's.
            const bool ownGesture = slot.followerGestureOpen || !slot.heldByUser();
            if (ownGesture && !slot.followerGestureOpen)
                changeOwnGesture(slot, true);
            parameter->setValueNotifyingHost(parameter->convertTo0to1(slot.value.load(std::memory_order_relaxed)));
            slot.followerGestureOpen = ownGesture && leaderHeld;
            if (ownGesture && !leaderHeld)
                changeOwnGesture(slot, false);
        }
        else if (slot.followerGestureOpen && !leaderHeld)
        {
            slot.followerGestureOpen = false;
            changeOwnGesture(slot, false);
        }
    }
}

PluginProcessor::ParameterSlot* PluginProcessor::slotForIndex(int index)
{
    return const_cast<ParameterSlot*>(std::as_const(*this).slotForIndex(index));
}

const PluginProcessor::ParameterSlot* PluginProcessor::slotForIndex(int index) const
{
    if (index < 0 || index >= static_cast<int>(parameterSlots.size()))
        return nullptr;
    return &parameterSlots[static_cast<size_t>(index)];
}

juce::RangedAudioParameter* PluginProcessor::hostParameterForIndex(int index)
{
    auto* slot = slotForIndex(index);
    return slot != nullptr ? slot->host : nullptr;
}

float PluginProcessor::getParameterValue(int index)
{
    auto* parameter = hostParameterForIndex(index);
    if (parameter == nullptr)
        return 0.0f;
    // The tree's value, read from the parameter's atomic rather than from the tree itself,
    // which only the message thread may read safely.
    if (auto* raw = treeState.getRawParameterValue(parameter->paramID))
        return raw->load();
    return 0.0f;
}

bool PluginProcessor::idMatchesParameter(juce::String id, int index)
{
    auto* list = kernel->getParameters();
    if (index < 0 || index >= list->size() || list->parameters[static_cast<size_t>(index)] == nullptr)
        return false;
    return id == list->parameters[static_cast<size_t>(index)]->name.c_str();
}

void PluginProcessor::forceParameterRefresh(int index)
{
    setParameterValue(index, getParameterValue(index), -1);
}

bool PluginProcessor::undo()
{
    return replay(false);
}

bool PluginProcessor::redo()
{
    return replay(true);
}

bool PluginProcessor::replay(bool forward)
{
    // Writes still queued (a mirrored value) belong to the step they answer.
    flushQueuedWrites();
    const juce::ScopedLock lock(undoLock);
    // Changes not yet written into the tree join the current transaction first.
    treeState.copyState();
    replaysRunning.fetch_add(1, std::memory_order_acq_rel);
    const bool done = forward ? undoManager.canRedo() && undoManager.redo() : undoManager.canUndo() && undoManager.undo();
    replaysRunning.fetch_sub(1, std::memory_order_acq_rel);
    return done;
}

void PluginProcessor::randomize()
{
    const juce::ScopedLock lock(undoLock);
    // Values the tree has not taken yet (the framework writes them on a timer) belong to
    // the step before: written now, they stay out of the randomisation's own step.
    treeState.copyState();
    undoManager.beginNewTransaction();

    // Each value the host's parameter takes is a change of its own inside one gesture, as the
    // user's edits are; a value it already holds is no change and no gesture.
    for (const auto& pair : kernel->randomize())
    {
        const float value = pair.second;
        auto* host = hostParameterForIndex(pair.first->id);
        auto* floatParameter = dynamic_cast<juce::AudioParameterFloat*>(host);
        auto* intParameter = dynamic_cast<juce::AudioParameterInt*>(host);
        auto* boolParameter = dynamic_cast<juce::AudioParameterBool*>(host);
        const bool changes = floatParameter != nullptr ? floatParameter->get() != value
                             : intParameter != nullptr ? intParameter->get() != juce::roundToInt(value)
                             : boolParameter != nullptr && boolParameter->get() != (value != 0.0f);
        if (!changes)
            continue;
        host->beginChangeGesture();
        if (floatParameter != nullptr)
            *floatParameter = value;
        else if (intParameter != nullptr)
            *intParameter = juce::roundToInt(value);
        else
            *boolParameter = value != 0.0f;
        host->endChangeGesture();
    }

    // Written into the tree now, so that the whole randomisation is this one transaction.
    treeState.copyState();
}

ParameterList* PluginProcessor::getParameters()
{
    return kernel->getParameters();
}

juce::ValueTree PluginProcessor::getCurrentTreeState()
{
    // Writing pending values into the tree records them in the undo history.
    const juce::ScopedLock lock(undoLock);
    return treeState.copyState();
}

// --- favourites ----------------------------------------------------------------------

bool PluginProcessor::changeFavoritePresets(
    const std::function<juce::String(const std::optional<juce::String>& stored)>& change)
{
    return appProperties->changeFavoritePresets(change);
}

void PluginProcessor::retrieveFavoritePresets()
{
    // An empty text from a readable file means "no favourites"; without a readable
    // file (missing or damaged) the flags stay as they are.
    juce::String text;
    if (appProperties->readFavoritePresets(text) && appProperties->getFile().existsAsFile())
        presetManager->retrieveFavoritePresets(text);
}

// --- host state ------------------------------------------------------------------------

void PluginProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    auto name = presetManager->getCurrentPresetName();
    auto directory = presetManager->getCurrentPresetDirectoryName();
    // With no preset current, the name a host state gave (one that stands for several
    // presets, or for none) is kept as it came, with its directory; else "Default".
    if (name.isEmpty())
    {
        name = presetManager->getRestoredPresetName();
        directory = presetManager->getRestoredPresetDirectory();
    }
    if (name.isEmpty())
    {
        name = "Default";
        directory = {};
    }

    auto tree = getCurrentTreeState();
    presetManager->getExtraStateInformation(&tree);
    tree.setProperty(presetNameProperty, name, nullptr);
    // The tree may still carry the directory of a state restored earlier.
    if (directory.isNotEmpty())
        tree.setProperty(presetDirectoryProperty, directory, nullptr);
    else
        tree.removeProperty(presetDirectoryProperty, nullptr);
    tree.setProperty(presetModifiedProperty, presetManager->presetModified.load(), nullptr);

    if (auto xml = tree.createXml())
        copyXmlToBinary(*xml, destData);
}

void PluginProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;

    // The framework's stored form, decoded and parsed through the hardened way in: a
    // state it refuses is ignored as a whole.
    const auto xml = SafeXml::parseStoredXml(data, static_cast<size_t>(sizeInBytes));
    if (xml == nullptr || !xml->hasTagName(parametersType.toString()))
        return;

    auto tree = juce::ValueTree::fromXml(*xml);
    if (!tree.isValid())
        return;

    // A stored value that is not a finite number reads as the parameter's default; one
    // outside the range is clamped to it.
    auto* list = kernel->getParameters();
    for (auto child : tree)
    {
        auto* parameter = dynamic_cast<Parameter*>(list->getParameter(child[idProperty].toString().toStdString()));
        if (parameter == nullptr || !child.hasProperty(valueProperty))
            continue;

        const auto number = finiteNumber(child[valueProperty]);
        const double value = number.has_value()
                                 ? std::clamp(*number, static_cast<double>(parameter->min),
                                              static_cast<double>(parameter->max))
                                 : static_cast<double>(parameter->defaultValue);
        child.setProperty(valueProperty, value, nullptr);
    }

    replaceTreeState(tree);

    presetManager->setExtraStateInformation(xml.get());
    const auto restoredName = xml->getStringAttribute(presetNameProperty.toString());
    const auto restoredDirectory = xml->getStringAttribute(presetDirectoryProperty.toString());
    presetManager->setRestoredPresetName(restoredName, restoredDirectory);
    presetManager->presetModified = xml->getBoolAttribute(presetModifiedProperty.toString(), false);
    presetManager->restorePreset(restoredName, restoredDirectory);
}
