// The processor built in the test: host parameters, queued writes, undo and randomise,
// host state, block slicing and chunking, the timer's hand-offs.
#include "plugin/PluginTestSupport.h"
#include "presets/PresetManagerTestSupport.h"

#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterList.h"
#include "presets/AppProperties.h"
#include "presets/Preset.h"
#include "presets/PresetManager.h"
#include "product/ChorusParameterList.h"
#include "support/StubProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

using Id = ChorusParameterList::Id;

namespace
{
/** Records what the host would see of the parameters: values and gestures, in order. */
class HostRecorder : private juce::AudioProcessorParameter::Listener
{
public:
    // Registers as a listener on every parameter of the processor; the destructor removes each
    // registration so no parameter keeps a pointer to a destroyed recorder.
    explicit HostRecorder(juce::AudioProcessor& processorIn) : processor(processorIn)
    {
        for (auto* p : processor.getParameters())
            p->addListener(this);
    }
    ~HostRecorder() override
    {
        for (auto* p : processor.getParameters())
            p->removeListener(this);
    }

    // One string per event in arrival order: "<name> begin", "<name> value" or "<name> end".
    std::vector<std::string> events;

private:
    // The index is a position in getParameters, so it is turned into that parameter's name.
    juce::String nameOf(int index) const { return processor.getParameters()[index]->getName(100); }
    // Only the fact of a value change is recorded, not the value.
    void parameterValueChanged(int index, float) override { events.push_back((nameOf(index) + " value").toStdString()); }
    void parameterGestureChanged(int index, bool starting) override
    {
        events.push_back((nameOf(index) + (starting ? " begin" : " end")).toStdString());
    }

    juce::AudioProcessor& processor;
};

/** The state as the XML the processor stored. */
std::unique_ptr<juce::XmlElement> stateXmlOf(ProbeProcessor& processor)
{
    const auto block = stateOf(processor);
    return juce::AudioProcessor::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
}

// Serialises the XML with copyXmlToBinary and passes it through setStateInformation, the same path
// a host's restore takes.
void restore(ProbeProcessor& processor, const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary(xml, block);
    processor.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
}

void setPlain(ProbeProcessor& processor, int index, float plain)
{
    auto* p = processor.hostParameter(index);
    // Plain values go through the host parameter's own range first. For example, DryWet 25 becomes
    // 0.25.
    p->setValueNotifyingHost(p->convertTo0to1(plain));
}

/** A stand-alone processor to host a parameter layout in. */
using LayoutHost = StubProcessor;

// A one-parameter list whose integer parameter Steps runs from -0.5 to 7 with a default of 2. It
// shows how createParameterLayout turns a fractional minimum into an integer range for the host.
class OneParameterList final : public ParameterList
{
public:
    OneParameterList() : ParameterList(1)
    {
        setEntry(new Parameter(0, "Steps", -0.5f, 7.0f, 2.0f, ParameterUnit::Integer, {}, 1.0f));
    }
    // Offers no favourites.
    std::vector<unsigned long> getFavourites() override { return {}; }
};
} // namespace

// --- host parameters -------------------------------------------------------------------

TEST(PluginProcessorParameters, TypesRangesAndTheCurvedGrid)
{
    ProbeProcessor processor;
    EXPECT_NE(dynamic_cast<juce::AudioParameterBool*>(processor.hostParameter(Id::InputFilterType)), nullptr);
    EXPECT_NE(dynamic_cast<juce::AudioParameterBool*>(processor.hostParameter(Id::EqualDepths)), nullptr);
    auto* lines = dynamic_cast<juce::AudioParameterInt*>(processor.hostParameter(Id::DelayLineCount));
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->getRange().getStart(), 1);
    EXPECT_EQ(lines->getRange().getEnd(), 4);
    // Oscilloscope has no host parameter, so the lookup gives null.
    EXPECT_EQ(processor.hostParameter(Id::Oscilloscope), nullptr);

    // Linear ranges map proportionally; curved ones sit on a 0.001 grid both ways.
    auto* dryWet = processor.hostParameter(Id::DryWet);
    // DryWet's range from 0 to 100 is linear, so 25 maps to 0.25.
    EXPECT_FLOAT_EQ(dryWet->convertTo0to1(25.0f), 0.25f);
    for (int index : { int(Id::InputFilterFrequency), int(Id::ModulationRate) })
    {
        auto* p = processor.hostParameter(index);
        for (float plain : { 20.0f, 33.3f, 400.0f, 1234.5f, 0.025f, 0.77f, 3.3f, 9.99f })
        {
            const auto range = p->getNormalisableRange();
            // Values outside the range are skipped. For ModulationRate, which runs from 0.03 to 10
            // Hz, 0.025 and every value from 20 upward are skipped; for InputFilterFrequency,
            // which runs from 20 to 20000 Hz, values below 20 are skipped.
            if (plain < range.start || plain > range.end)
                continue;
            const float n = p->convertTo0to1(plain);
            EXPECT_NEAR(n * 1000.0f, std::round(n * 1000.0f), 1.0e-3f) << index << " " << plain;
            const float back = p->convertFrom0to1(n);
            // Converting back to plain and then to normalised again must land on the same grid
            // point.
            EXPECT_FLOAT_EQ(p->convertTo0to1(back), n) << "stable on the grid";
        }
        // The curves' own float rounding at the ends: a few parts in a million.
        EXPECT_NEAR(p->convertFrom0to1(0.0f), p->getNormalisableRange().start, 1.0e-5f * p->getNormalisableRange().end);
        EXPECT_NEAR(p->convertFrom0to1(1.0f), p->getNormalisableRange().end, 1.0e-5f * p->getNormalisableRange().end);
    }

    // An integer minimum of -0.5 truncates to 0 for the host.
    OneParameterList list;
    LayoutHost host;
    // A tree state is built over the stub host, from the layout createParameterLayout makes for
    // the one-parameter list.
    juce::AudioProcessorValueTreeState tree(host, nullptr, "Parameters", PluginProcessor::createParameterLayout(&list));
    auto* steps = dynamic_cast<juce::AudioParameterInt*>(tree.getParameter("Steps"));
    ASSERT_NE(steps, nullptr);
    // The minimum of -0.5 becomes 0 in the integer range, while 7 and the default of 2 keep their
    // values.
    EXPECT_EQ(steps->getRange().getStart(), 0);
    EXPECT_EQ(steps->getRange().getEnd(), 7);
    EXPECT_EQ(steps->get(), 2);
}

TEST(PluginProcessorParameters, ChangesReachTheKernelAndMarkThePresetModified)
{
    ProbeProcessor processor;
    // A fresh processor starts with its preset unmodified.
    EXPECT_FALSE(processor.presetManager->presetModified.load());
    setPlain(processor, Id::DelayTime, 20.0f);
    // A host change reaches the kernel straight away as a plain value and marks the preset as
    // modified.
    EXPECT_NEAR(processor.kernel->getParameter(Id::DelayTime), 20.0f, 1.0e-4f);
    EXPECT_TRUE(processor.presetManager->presetModified.load());
    EXPECT_NEAR(processor.getParameterValue(Id::DelayTime), 20.0f, 1.0e-4f);
    // Oscilloscope has no host parameter, and reads 0.
    EXPECT_EQ(processor.getParameterValue(Id::Oscilloscope), 0.0f);
    EXPECT_TRUE(processor.idMatchesParameter("DelayTime", Id::DelayTime));
    // The id must match exactly, case included, and an index outside the list matches nothing.
    EXPECT_FALSE(processor.idMatchesParameter("delaytime", Id::DelayTime));
    EXPECT_FALSE(processor.idMatchesParameter("DelayTime", 99));
}

// --- queued writes -----------------------------------------------------------------------

TEST(PluginProcessorQueue, OneGesturePerIndexInAscendingOrder)
{
    ProbeProcessor processor;
    HostRecorder host(processor);

    // The guard -1 means the writes are queued with no guard. Two writes to one index collapse to
    // the last one, 45.
    processor.setParameterValue(Id::ModulationDepthLeft, 40.0f, -1);
    processor.setParameterValue(Id::ModulationDepthLeft, 45.0f, -1);
    processor.setParameterValue(Id::DelayTime, 10.0f, -1);
    processor.setParameterValue(Id::DryWet, 70.0f, -1);
    // Writes are queued, and the host hears nothing until timerCallback empties the queue.
    EXPECT_TRUE(host.events.empty()) << "nothing reaches the host before the tick";
    processor.timerCallback();

    // Each queued index gets one begin, value and end gesture. The gestures follow the Id values
    // in ascending order, not the order of the calls.
    const std::vector<std::string> expected {
        "DryWet begin",    "DryWet value",    "DryWet end",    "DelayTime begin",           "DelayTime value",
        "DelayTime end",   "ModulationDepthLeft begin", "ModulationDepthLeft value", "ModulationDepthLeft end",
    };
    EXPECT_EQ(host.events, expected);
    EXPECT_NEAR(processor.getParameterValue(Id::ModulationDepthLeft), 45.0f, 1.0e-4f);
    EXPECT_NEAR(processor.getParameterValue(Id::DryWet), 70.0f, 1.0e-4f);

    host.events.clear();
    processor.timerCallback();
    EXPECT_TRUE(host.events.empty()) << "the queue is emptied by each tick";
}

TEST(PluginProcessorQueue, GuardsBlockOnlyWhileTheirIndexIsQueued)
{
    ProbeProcessor processor;
    processor.setParameterValue(Id::ModulationDepthLeft, 40.0f, -1);
    // Guarded by ModulationDepthLeft: the write is dropped, because that index is still queued
    // when the tick runs.
    processor.setParameterValue(Id::ModulationDepthRight, 41.0f, Id::ModulationDepthLeft);
    processor.setParameterValue(Id::DelayTime, 9.0f, -1);
    processor.timerCallback();
    // 59 is the value ModulationDepthRight held before the dropped write.
    EXPECT_NEAR(processor.getParameterValue(Id::ModulationDepthRight), 59.0f, 1.0e-3f) << "the guarded write was ignored";
    EXPECT_NEAR(processor.getParameterValue(Id::DelayTime), 9.0f, 1.0e-4f);

    // Nothing is queued for ModulationDepthLeft now, so the same guarded write goes through.
    processor.setParameterValue(Id::ModulationDepthRight, 41.0f, Id::ModulationDepthLeft);
    processor.timerCallback();
    EXPECT_NEAR(processor.getParameterValue(Id::ModulationDepthRight), 41.0f, 1.0e-4f);
}

TEST(PluginProcessorQueue, WritesDuringAStateReplacementAreLostEarlierOnesAreSent)
{
    ProbeProcessor processor;
    // Queued before the replacement starts, so the tick still sends it.
    processor.setParameterValue(Id::DelayTime, 12.0f, -1); // before: kept

    // An editor reacting to the replacement queues a write from inside it.
    struct Reactor : juce::AudioProcessorValueTreeState::Listener
    {
        ProbeProcessor* owner = nullptr;
        void parameterChanged(const juce::String&, float) override
        {
            // Runs inside replaceTreeState when DryWet changes; this write is queued while writes
            // are disabled, so it is lost.
            owner->setParameterValue(Id::Feedback, 0.5f, -1);
        }
    } reactor;
    reactor.owner = &processor;
    processor.treeState.addParameterListener("DryWet", &reactor);

    auto state = processor.getCurrentTreeState();
    state.getChildWithProperty("id", "DryWet").setProperty("value", 80.0f, nullptr);
    processor.replaceTreeState(state);
    processor.treeState.removeParameterListener("DryWet", &reactor);

    // Writes are enabled again once the replacement has ended.
    EXPECT_TRUE(processor.areWritesEnabled());
    const float feedbackBefore = processor.getParameterValue(Id::Feedback);
    processor.timerCallback();
    EXPECT_NEAR(processor.getParameterValue(Id::DelayTime), 12.0f, 1.0e-4f);
    EXPECT_EQ(processor.getParameterValue(Id::Feedback), feedbackBefore);
}

TEST(PluginProcessorQueue, OverlappingReplacementsOnTwoThreadsLeaveWritesEnabled)
{
    ProbeProcessor processor;

    // The message thread's replacement pauses inside itself until the host thread's
    // replacement has begun (and waits for the first to end), then ends first: the order
    // in which a remembered flag would be restored wrongly.
    juce::WaitableEvent insideFirst;
    struct Pause : juce::AudioProcessorValueTreeState::Listener
    {
        ProbeProcessor* processor = nullptr;
        juce::WaitableEvent* inside = nullptr;
        // Atomic because the replacements on both threads can call the listener; exchange lets
        // only the first call wait.
        std::atomic<bool> armed { true };
        bool overlapped = false;
        void parameterChanged(const juce::String&, float) override
        {
            if (armed.exchange(false))
            {
                inside->signal();
                const auto end = juce::Time::getMillisecondCounter() + 10000;
                // Spins until the host thread's replacement is also running, for at most 10 s, so
                // a missed overlap fails the check instead of hanging the test.
                while (processor->getStateReplacementsRunning() < 2 && juce::Time::getMillisecondCounter() < end)
                    std::this_thread::yield();
                overlapped = processor->getStateReplacementsRunning() == 2;
            }
        }
    } pause;
    pause.processor = &processor;
    pause.inside = &insideFirst;
    processor.treeState.addParameterListener("DelayTime", &pause);

    const auto saved = stateOf(processor);
    auto changed = processor.getCurrentTreeState();
    changed.getChildWithProperty("id", "DelayTime").setProperty("value", 3.0f, nullptr);

    std::thread host([&]
                     {
                         // Waits until the first replacement is inside its listener, then starts a
                         // second replacement on this thread.
                         insideFirst.wait(5000);
                         processor.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
                     });
    processor.replaceTreeState(changed);
    host.join();
    processor.treeState.removeParameterListener("DelayTime", &pause);
    EXPECT_TRUE(pause.overlapped) << "the host thread's replacement began inside the first";

    // Both replacements have ended, in whatever order, and writes must be enabled again; the
    // queued write below proves they flow.
    EXPECT_TRUE(processor.areWritesEnabled());
    processor.setParameterValue(Id::DelayTime, 21.0f, -1);
    processor.timerCallback();
    EXPECT_NEAR(processor.getParameterValue(Id::DelayTime), 21.0f, 1.0e-4f);
}

// --- undo and randomise ----------------------------------------------------------------

TEST(PluginProcessorUndo, APresetLoadClearsTheHistory)
{
    ProbeProcessor processor;
    EXPECT_FALSE(processor.undo()) << "a fresh instance has no history";

    setPlain(processor, Id::DelayTime, 20.0f);
    // Called here so that the pending change becomes a step in the undo history before canUndo is
    // checked.
    processor.getCurrentTreeState();
    EXPECT_TRUE(processor.undoManager.canUndo());

    // The name matches regardless of case: "Vibrato" selects VIBRATO, and the load clears both the
    // undo and the redo history.
    ASSERT_TRUE(processor.presetManager->setPreset("Vibrato", true));
    EXPECT_FALSE(processor.undo());
    EXPECT_FALSE(processor.redo());
    EXPECT_FALSE(processor.presetManager->presetModified.load());
    EXPECT_EQ(processor.presetManager->getCurrentPresetName(), "VIBRATO");
}

TEST(PluginProcessorUndo, RandomiseThenOneUndoRestoresEverything)
{
    ProbeProcessor processor;
    const auto before = allValues(processor);

    processor.randomize();
    const auto randomised = allValues(processor);
    EXPECT_NE(randomised, before);
    // InputGain is left out of randomisation, EqualDepths comes out off, and DryWet stays at 20 or
    // above.
    EXPECT_EQ(processor.getParameterValue(Id::InputGain), before[0]) << "InputGain is never randomised";
    EXPECT_EQ(processor.getParameterValue(Id::EqualDepths), 0.0f);
    EXPECT_GE(processor.getParameterValue(Id::DryWet), 20.0f);
    EXPECT_TRUE(processor.presetManager->presetModified.load());

    ASSERT_TRUE(processor.undo());
    const auto restored = allValues(processor);
    ASSERT_EQ(restored.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(restored[i], before[i], std::abs(before[i]) * 1.0e-5f + 1.0e-5f) << i;

    EXPECT_TRUE(processor.redo());
    // Redo brings back exactly the randomised values.
    EXPECT_EQ(allValues(processor), randomised);

    // A change the tree has not taken yet is not part of the randomisation's step.
    ProbeProcessor fresh;
    setPlain(fresh, Id::InputGain, 6.0f);
    setPlain(fresh, Id::DryWet, 80.0f);
    // The two host changes have not yet been taken by the tree, so the randomisation's undo step
    // returns to them rather than to the older values.
    fresh.randomize();
    ASSERT_TRUE(fresh.undo());
    EXPECT_NEAR(fresh.getParameterValue(Id::InputGain), 6.0f, 1.0e-4f);
    EXPECT_NEAR(fresh.getParameterValue(Id::DryWet), 80.0f, 1.0e-4f);
}

TEST(PluginProcessorUndo, DestroyedWithHistoryPendingChangesAndAPendingClear)
{
    // Undo and redo steps, a change the tree has not taken yet, and a history clear that
    // a host-thread restore handed to the message thread: destruction copes with all of
    // them, and the clear's message, delivered afterwards, finds nothing to run.
    for (int variant = 0; variant < 3; ++variant)
    {
        SCOPED_TRACE(variant);
        auto processor = std::make_unique<ProbeProcessor>();
        const auto saved = stateOf(*processor);
        processor->randomize();
        processor->randomize();
        ASSERT_TRUE(processor->undo());
        setPlain(*processor, Id::DelayTime, 9.0f);
        // Variant 0 has history and a pending change. Variant 1 adds a restore from another
        // thread, which hands a history clear to the message thread. Variant 2 adds a further
        // pending change after that.
        if (variant > 0)
        {
            std::thread host([&] { processor->setStateInformation(saved.getData(), static_cast<int>(saved.getSize())); });
            host.join();
        }
        if (variant > 1)
            setPlain(*processor, Id::Feedback, 0.25f);
        processor.reset();
        // Runs the message loop for 20 ms after destruction, so the handed-over clear is delivered
        // to a processor that no longer exists.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    }
}

// --- host state ----------------------------------------------------------------------

TEST(PluginProcessorState, RoundTripRestoresValuesNameAndModifiedFlag)
{
    ProbeProcessor first;
    const auto saved = stateOf(first);
    auto xml = juce::AudioProcessor::getXmlFromBinary(saved.getData(), static_cast<int>(saved.getSize()));
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getStringAttribute("PresetName"), "RAINBOW");
    EXPECT_FALSE(xml->getBoolAttribute("HasPresetBeenModified", true));

    ProbeProcessor second;
    // The second processor is moved to another preset, modified, and given history, so the restore
    // has all three to overwrite.
    second.presetManager->setPreset("Vibrato", true);
    setPlain(second, Id::DelayTime, 20.0f);
    second.getCurrentTreeState();
    second.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    EXPECT_EQ(allValues(second), allValues(first));
    EXPECT_EQ(second.presetManager->getCurrentPresetName(), "RAINBOW");
    EXPECT_FALSE(second.presetManager->presetModified.load());
    EXPECT_FALSE(second.undo()) << "loading a state clears the history";

    setPlain(first, Id::Feedback, 0.5f);
    const auto modified = stateOf(first);
    ProbeProcessor third;
    // A state saved after a change carries the modified flag; the restored value reaches the
    // kernel as well as the host parameter.
    third.setStateInformation(modified.getData(), static_cast<int>(modified.getSize()));
    EXPECT_TRUE(third.presetManager->presetModified.load());
    EXPECT_NEAR(third.getParameterValue(Id::Feedback), 0.5f, 1.0e-6f);
    EXPECT_NEAR(third.kernel->getParameter(Id::Feedback), 0.5f, 1.0e-6f);
}

TEST(PluginProcessorState, UnusableStatesChangeNothingNotEvenTheHistory)
{
    ProbeProcessor processor;
    setPlain(processor, Id::DelayTime, 20.0f);
    processor.getCurrentTreeState();
    const auto before = allValues(processor);

    juce::MemoryBlock otherRoot;
    juce::AudioProcessor::copyXmlToBinary(juce::XmlElement("Preset"), otherRoot);
    const char garbage[] = "VC2!\xff\xff\xff\x7fnot xml at all";

    // Four unusable inputs: a null pointer, a zero length, bytes that are not a state, and valid
    // XML with the wrong root.
    processor.setStateInformation(nullptr, 0);
    processor.setStateInformation(garbage, 0);
    processor.setStateInformation(garbage, static_cast<int>(sizeof(garbage)));
    processor.setStateInformation(otherRoot.getData(), static_cast<int>(otherRoot.getSize()));

    EXPECT_EQ(allValues(processor), before);
    // The undo history and the modified flag survive every rejected state.
    EXPECT_TRUE(processor.undoManager.canUndo());
    EXPECT_TRUE(processor.presetManager->presetModified.load());
}

TEST(PluginProcessorState, StoredValuesAreCheckedOneByOne)
{
    struct Case
    {
        const char* name;
        int index;
        const char* stored;
        float expected;
    };
    // Defaults: DelayTime 15, Feedback 0, DryWet 50, InputGain 0, ModulationRate 1.
    const Case cases[] = {
        { "nan", Id::DelayTime, "nan", 15.0f },    { "inf", Id::Feedback, "inf", 0.0f },
        { "-inf", Id::DryWet, "-inf", 50.0f },     { "too large", Id::ModulationRate, "1e999", 1.0f },
        { "not a number", Id::InputGain, "abc", 0.0f }, { "above range", Id::DryWet, "250", 100.0f },
        { "below range", Id::DelayTime, "-3", 1.0f }, { "ordinary", Id::DelayTime, "7.5", 7.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProbeProcessor processor;
        auto xml = stateXmlOf(processor);
        // The DSP parameter's name is the id under which its value is stored in the state's
        // children.
        const juce::String id(processor.getParameters()->parameters[static_cast<size_t>(c.index)]->name);
        for (auto* child : xml->getChildIterator())
            if (child->getStringAttribute("id") == id)
                child->setAttribute("value", c.stored);
        restore(processor, *xml);
        // Curved parameters land on the host's 0.001 grid: within 0.5 %.
        EXPECT_NEAR(processor.getParameterValue(c.index), c.expected, 5.0e-3f * std::max(1.0f, std::abs(c.expected)));
        // Whatever the text, the kernel must receive a finite value.
        EXPECT_TRUE(std::isfinite(processor.kernel->getParameter(static_cast<unsigned long>(c.index))));
    }
}

// A host may leave a parameter between the values it takes (a switch at 0.113 is off, four
// lines at 0.95 are four). A restored state, and a loaded preset, leave every host parameter
// reading the state's own normalised value, also where its plain value did not change, and the
// host is told of each one it read differently.
TEST(PluginProcessorState, EveryHostParameterReadsTheRestoredValue)
{
    ProbeProcessor processor;
    const auto saved = stateOf(processor);
    const auto savedXml = stateXmlOf(processor);
    const auto& dspParameters = processor.getParameters()->dspParameters;

    // Moves every parameter off the state's value: within its step (the plain value of a switch
    // and of the line count stays, a continuous one moves a little), or by 0.113 (switch and
    // line count still keep theirs).
    const auto moveOff = [&](const std::vector<float>& from, bool far) {
        for (size_t i = 0; i < dspParameters.size(); ++i)
        {
            auto* host = processor.hostParameter(dspParameters[i]->id);
            const int steps = host->getNumSteps();
            // A stepped parameter, with 100 steps or fewer, moves by 0.4 of one step. A switch
            // with two steps moves by 0.4, and four line counts move by 0.4/3, about 0.133. A
            // continuous parameter moves by 0.0004.
            const float within = steps <= 100 ? 0.4f / static_cast<float>(steps - 1) : 0.0004f;
            const float amount = far ? 0.113f : within;
            // Values move toward the middle, so they stay within 0 to 1.
            host->setValueNotifyingHost(from[i] < 0.5f ? from[i] + amount : from[i] - amount);
        }
    };

    std::vector<float> stored;
    for (auto* p : dspParameters)
    {
        auto* host = processor.hostParameter(p->id);
        auto* child = savedXml->getChildByAttribute("id", host->paramID);
        ASSERT_NE(child, nullptr) << p->name;
        // The normalised form of each stored plain value; these are the values the host parameters
        // must read after a restore.
        stored.push_back(host->convertTo0to1(static_cast<float>(child->getDoubleAttribute("value"))));
    }

    for (bool far : { false, true })
    {
        SCOPED_TRACE(far ? "moved far" : "moved within a step");
        moveOff(stored, far);
        processor.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
        for (size_t i = 0; i < dspParameters.size(); ++i)
            EXPECT_EQ(processor.hostParameter(dspParameters[i]->id)->getValue(), stored[i]) << dspParameters[i]->name;
    }

    // A preset load: DEFAULT holds the same switch positions and line count as RAINBOW.
    moveOff(stored, false);
    std::vector<float> before;
    for (auto* p : dspParameters)
        before.push_back(processor.hostParameter(p->id)->getValue());
    // The recorder is created after the move, so it records only what the preset load tells the
    // host.
    HostRecorder recorder(processor);
    ASSERT_TRUE(processor.presetManager->setPreset("DEFAULT", true));
    for (size_t i = 0; i < dspParameters.size(); ++i)
    {
        const auto& name = dspParameters[i]->name;
        auto* host = processor.hostParameter(dspParameters[i]->id);
        EXPECT_EQ(host->getValue(), host->convertTo0to1(processor.getParameterValue(dspParameters[i]->id))) << name;
        const auto& events = recorder.events;
        const bool told = std::find(events.begin(), events.end(), name + " value") != events.end();
        // The host must hear of a parameter exactly when its normalised value changed.
        EXPECT_EQ(told, host->getValue() != before[i]) << name;
    }
    EXPECT_FALSE(processor.presetManager->presetModified.load());
    EXPECT_FALSE(processor.undo());
}

TEST(PluginProcessorState, PresetNameRules)
{
    ProbeProcessor source;
    auto xml = stateXmlOf(source);

    // Without a name the current preset stays; the flag reads as stored.
    ProbeProcessor withoutName;
    withoutName.presetManager->setPreset("Vibrato", true);
    // With no PresetName attribute, the current preset stays and the modified flag is taken as
    // stored.
    xml->removeAttribute("PresetName");
    xml->setAttribute("HasPresetBeenModified", true);
    restore(withoutName, *xml);
    EXPECT_EQ(withoutName.presetManager->getCurrentPresetName(), "VIBRATO");
    EXPECT_TRUE(withoutName.presetManager->presetModified.load());
    EXPECT_TRUE(withoutName.presetManager->getRestoredPresetName().isEmpty());

    // A name in any case selects that preset without applying it; "Default" names DEFAULT.
    ProbeProcessor named;
    // A lower-case name still selects TRILL, and the restored name is kept as written.
    xml->setAttribute("PresetName", "trill");
    xml->removeAttribute("HasPresetBeenModified");
    restore(named, *xml);
    EXPECT_EQ(named.presetManager->getCurrentPresetName(), "TRILL");
    EXPECT_EQ(named.presetManager->getRestoredPresetName(), "trill") << "kept as stored";
    EXPECT_FALSE(named.presetManager->presetModified.load());
    EXPECT_EQ(allValues(named), allValues(source)) << "the stored values win over the preset's";

    ProbeProcessor none;
    // With no current preset, the state stores the name "Default", which restores to DEFAULT.
    none.presetManager->currentPreset = nullptr;
    auto defaultXml = stateXmlOf(none);
    EXPECT_EQ(defaultXml->getStringAttribute("PresetName"), "Default");
    restore(none, *defaultXml);
    EXPECT_EQ(none.presetManager->getCurrentPresetName(), "DEFAULT");
}

TEST(PluginProcessorState, TheCurrentPresetIsRestoredFactoryOrUser)
{
    presettest::TemporaryHome home;
    ProbeProcessor first;
    // A user file named like DEFAULT, as an older version could save it.
    home.presetsFolder().getChildFile("Default.chprs").replaceWithText(presettest::presetText({ { "DryWet", 1 } }));
    first.presetManager->retrieveUserPresets();
    ASSERT_TRUE(first.presetManager->setPreset("Default", true));
    ASSERT_TRUE(first.presetManager->currentPreset.load()->isDefault());
    const auto defaultState = stateOf(first);

    setPlain(first, Id::DryWet, 12.0f);
    // The user preset saved as "Rainbow" shares its name with the factory preset, so the state has
    // to tell the two apart by kind.
    ASSERT_TRUE(first.presetManager->savePresetAs("Rainbow", {}));
    ASSERT_TRUE(first.presetManager->currentPreset.load()->isUser());
    const auto userState = stateOf(first);

    Preset* factoryRainbow = nullptr;
    for (auto* preset : first.presetManager->presets)
        if (preset->name == "RAINBOW" && !preset->isUser())
            factoryRainbow = preset;
    ASSERT_NE(factoryRainbow, nullptr);
    ASSERT_TRUE(first.presetManager->setPreset(factoryRainbow));
    const auto factoryState = stateOf(first);

    struct Case
    {
        const char* name;
        const juce::MemoryBlock& state;
        int kind;
        float dryWet;
    };
    const Case cases[] = {
        { "DEFAULT", defaultState, Preset::defaultPreset, 50.0f },
        { "user RAINBOW", userState, Preset::userPreset, 12.0f },
        { "factory RAINBOW", factoryState, Preset::archivePreset, 50.0f },
    };
    // One processor is reused for all three cases, so each restore must replace the preset the
    // previous one set.
    ProbeProcessor second;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        second.setStateInformation(c.state.getData(), static_cast<int>(c.state.getSize()));
        ASSERT_NE(second.presetManager->currentPreset.load(), nullptr);
        EXPECT_EQ(second.presetManager->currentPreset.load()->presetKind, c.kind);
        EXPECT_NEAR(second.getParameterValue(Id::DryWet), c.dryWet, 1.0e-4f) << "the stored values";
    }
}

// foo and FOO are two presets listed under one name: a state naming FOO, with its directory
// or without (as earlier versions wrote it), makes neither current, so that no SAVE writes
// over the other; the name survives the project's next save and shows again when reopened.
TEST(PluginProcessorState, ANameThatStandsForSeveralPresetsMakesNoneCurrentAndIsStoredAgain)
{
    presettest::TemporaryHome home;
    ASSERT_TRUE(home.presetsFolder().createDirectory());
    const auto foo = home.presetsFolder().getChildFile("foo.chprs");
    const auto FOO = home.presetsFolder().getChildFile("FOO.chprs");
    ASSERT_TRUE(foo.replaceWithText(presettest::presetText({ { "DryWet", 10 } })));
    ASSERT_TRUE(FOO.replaceWithText(presettest::presetText({ { "DryWet", 11 } })));
    const auto fooText = foo.loadFileAsString();
    const auto FOOText = FOO.loadFileAsString();

    ProbeProcessor source;
    setPlain(source, Id::DryWet, 33.0f);
    auto xml = stateXmlOf(source);
    xml->setAttribute("PresetName", "FOO");
    xml->setAttribute("HasPresetBeenModified", true);

    // The directory is written as USER in the first pass and left out in the second.
    for (const juce::String directory : { "USER", "" })
    {
        SCOPED_TRACE(directory.isEmpty() ? "no directory" : "directory USER");
        if (directory.isEmpty())
            xml->removeAttribute("PresetDirectory");
        else
            xml->setAttribute("PresetDirectory", directory);

        ProbeProcessor first;
        restore(first, *xml);
        EXPECT_EQ(first.presetManager->currentPreset.load(), nullptr);
        EXPECT_EQ(first.presetManager->selectedPreset.load(), nullptr);
        // With no preset selected, there is nothing for SAVE to write to.
        EXPECT_FALSE(first.presetManager->savePreset(first.presetManager->selectedPreset.load(), {}));

        // The project saved again, and reopened.
        const auto saved = stateXmlOf(first);
        // The ambiguous name, its directory (or its absence) and the modified flag are all written
        // again unchanged.
        EXPECT_EQ(saved->getStringAttribute("PresetName"), "FOO");
        EXPECT_EQ(saved->getStringAttribute("PresetDirectory"), directory);
        EXPECT_TRUE(saved->getBoolAttribute("HasPresetBeenModified", false));
        ProbeProcessor second;
        restore(second, *saved);
        EXPECT_EQ(second.presetManager->currentPreset.load(), nullptr);
        EXPECT_EQ(second.presetManager->getRestoredPresetName(), "FOO") << "shown in the preset bar";
        EXPECT_TRUE(second.presetManager->presetModified.load());
        EXPECT_NEAR(second.getParameterValue(Id::DryWet), 33.0f, 1.0e-4f);
    }
    // Neither preset file was touched by any of the restores or saves.
    EXPECT_EQ(foo.loadFileAsString(), fooText);
    EXPECT_EQ(FOO.loadFileAsString(), FOOText);
}

// --- the audio block ---------------------------------------------------------------------

TEST(PluginProcessorBlock, SlicesAtNoteEvents)
{
    struct Event
    {
        int position;
        juce::MidiMessage message;
    };
    struct Case
    {
        const char* name;
        int length;
        std::vector<Event> events;
        std::vector<std::pair<unsigned long, unsigned long>> chunks; ///< (offset, frames)
        std::vector<size_t> messagesPerChunk;
    };
    const auto on = [](int note) { return juce::MidiMessage::noteOn(1, note, 0.5f); };
    // Note-ons and velocity-0 note-ons open a slice at their position, other messages never do,
    // and each message goes with the slice that starts at or before it. In the long case, the 9900
    // frames after the note at 100 run as 4096, 4096 and 1708.
    const Case cases[] = {
        { "no MIDI", 512, {}, { { 0, 512 } }, { 0 } },
        { "note-ons at 100 and 200", 512, { { 100, on(60) }, { 200, on(62) } },
          { { 0, 100 }, { 100, 100 }, { 200, 312 } }, { 0, 1, 1 } },
        { "note-on at 0 opens no slice", 256, { { 0, on(60) } }, { { 0, 256 } }, { 1 } },
        { "two notes at one position", 256, { { 50, on(60) }, { 50, on(64) } }, { { 0, 50 }, { 50, 206 } }, { 0, 2 } },
        { "velocity 0 splits like a note-off", 256, { { 64, juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(0)) } },
          { { 0, 64 }, { 64, 192 } }, { 0, 1 } },
        { "controllers and pitch wheel never split", 256,
          { { 10, juce::MidiMessage::controllerEvent(1, 1, 64) }, { 20, juce::MidiMessage::pitchWheel(1, 100) } },
          { { 0, 256 } }, { 2 } },
        { "long slices go in chunks of 4096", 10000, { { 100, on(60) } },
          { { 0, 100 }, { 100, 4096 }, { 4196, 4096 }, { 8292, 1708 } }, { 0, 1, 1, 1 } },
        { "an empty block reaches no kernel", 0, {}, {}, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProbeProcessor processor;
        // Prepared for 10000 frames, so the longest case fits in one block.
        processor.prepareToPlay(48000.0, 10000);
        // Makes the probe record the offset, frame count and message count of every kernel call.
        processor.recordCalls = true;
        juce::AudioBuffer<float> buffer(2, c.length);
        buffer.clear();
        juce::MidiBuffer midi;
        for (const auto& e : c.events)
            midi.addEvent(e.message, e.position);
        processor.processBlock(buffer, midi);

        ASSERT_EQ(processor.calls.size(), c.chunks.size());
        for (size_t i = 0; i < c.chunks.size(); ++i)
        {
            EXPECT_EQ(processor.calls[i].offset, c.chunks[i].first) << i;
            EXPECT_EQ(processor.calls[i].frames, c.chunks[i].second) << i;
            EXPECT_EQ(processor.calls[i].messages, c.messagesPerChunk[i]) << i;
        }
        // The MIDI buffer is empty afterwards, so nothing is passed on to the host.
        EXPECT_TRUE(midi.isEmpty()) << "the chorus sends no MIDI";
    }
}

TEST(PluginProcessorBlock, LongAndEmptyBlocksSoundLikeOrdinaryOnes)
{
    // One block of 10000 frames, or empty blocks in between, give the output of ten
    // blocks of 1000: every frame is processed, and an empty block changes nothing.
    constexpr int total = 10000;
    // Each channel gets its own sine, shifted by the channel index. The phase counts frames
    // already done, so how the blocks are split does not change the input.
    const auto run = [](std::vector<int> blocks)
    {
        ProbeProcessor processor;
        processor.prepareToPlay(44100.0, total);
        std::vector<float> output;
        int done = 0;
        for (int frames : blocks)
        {
            juce::AudioBuffer<float> buffer(2, frames);
            for (int i = 0; i < frames; ++i)
                for (int c = 0; c < 2; ++c)
                    buffer.setSample(c, i, 0.5f * std::sin(0.05f * static_cast<float>(done + i) + static_cast<float>(c)));
            juce::MidiBuffer midi;
            processor.processBlock(buffer, midi);
            for (int i = 0; i < frames; ++i)
                output.push_back(buffer.getSample(1, i));
            done += frames;
        }
        return output;
    };

    const auto reference = run(std::vector<int>(10, 1000));
    const auto whole = run({ total });
    // Fourteen entries, ten of 1000 frames plus four empty ones, for 10000 frames in all.
    const auto withEmpty = run({ 0, 1000, 0, 0, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 0 });
    ASSERT_EQ(whole.size(), reference.size());
    ASSERT_EQ(withEmpty.size(), reference.size());
    float largestWhole = 0.0f;
    float largestEmpty = 0.0f;
    for (size_t i = 0; i < reference.size(); ++i)
    {
        largestWhole = std::max(largestWhole, std::abs(whole[i] - reference[i]));
        largestEmpty = std::max(largestEmpty, std::abs(withEmpty[i] - reference[i]));
    }
    // The split blocks may differ from the reference by no more than float rounding, 1e-5.
    EXPECT_LT(largestWhole, 1.0e-5f);
    EXPECT_LT(largestEmpty, 1.0e-5f);
}

TEST(PluginProcessorBlock, BusLayoutRule)
{
    ProbeProcessor processor;
    using Set = juce::AudioChannelSet;
    struct Case
    {
        std::vector<Set> inputs;
        std::vector<Set> outputs;
        bool accepted;
    };
    const Case cases[] = {
        { { Set::stereo() }, { Set::stereo() }, true },  { { Set::mono() }, { Set::mono() }, true },
        { { Set::stereo() }, { Set::mono() }, false },   { { Set::mono() }, { Set::stereo() }, false },
        { { Set::quadraphonic() }, { Set::quadraphonic() }, false },
        { {}, { Set::stereo() }, false }, // a missing input bus compares as disabled
        { { Set::disabled() }, { Set::disabled() }, false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        for (const auto& s : c.inputs)
            layout.inputBuses.add(s);
        for (const auto& s : c.outputs)
            layout.outputBuses.add(s);
        EXPECT_EQ(processor.isBusesLayoutSupported(layout), c.accepted);
    }
}

TEST(PluginProcessorBlock, ThePresetListIsResortedByTheTimerNotByTheAudioThread)
{
    ProbeProcessor processor;
    processor.prepareToPlay(48000.0, 64);
    // A sort of the preset list is pending after prepareToPlay.
    ASSERT_TRUE(processor.presetManager->sortPending.load());

    juce::AudioBuffer<float> buffer(2, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    // A processed block neither sorts the list nor clears the pending flag.
    processor.processBlock(buffer, midi);
    EXPECT_FALSE(processor.presetManager->presetListChanged.load());
    EXPECT_TRUE(processor.presetManager->sortPending.load());

    // The timer tick carries out the sort and flags the list as changed.
    processor.timerCallback();
    EXPECT_TRUE(processor.presetManager->presetListChanged.load());
    EXPECT_FALSE(processor.presetManager->sortPending.load());
}

TEST(PluginProcessorFavourites, ADamagedSettingsFileLeavesTheFlagsAlone)
{
    AppProperties settings;
    // Saved before the processor is built, so its construction reads RAINBOW as a favourite.
    settings.saveFavoritePresets("FACTORY/RAINBOW\n");
    {
        ProbeProcessor processor;
        auto* rainbow = processor.presetManager->currentPreset.load();
        ASSERT_NE(rainbow, nullptr);
        ASSERT_TRUE(rainbow->isFavorite);

        // A file that is neither settings nor XML leaves the flags as they were.
        ASSERT_TRUE(settings.getFile().replaceWithText("neither binary settings nor XML"));
        processor.retrieveFavoritePresets();
        EXPECT_TRUE(rainbow->isFavorite);

        // A readable file with no favourites still clears them.
        settings.saveFavoritePresets("");
        processor.retrieveFavoritePresets();
        EXPECT_FALSE(rainbow->isFavorite);
    }
    // Clears the saved favourites, so later tests start without them.
    settings.saveFavoritePresets("");
}

TEST(PluginProcessorBlock, WhatTheHostIsTold)
{
    ProbeProcessor processor;
    // The tree state records its changes in the processor's own undo manager.
    EXPECT_EQ(processor.treeState.undoManager, &processor.undoManager);

    EXPECT_EQ(processor.getName(), "TOLVEN Chorus");
    EXPECT_EQ(processor.getNumPrograms(), 1);
    EXPECT_EQ(processor.getProgramName(0), "None");
    EXPECT_FALSE(processor.supportsMPE());
    EXPECT_FALSE(processor.hasKeyboard());
    EXPECT_TRUE(processor.hasEditor());
    EXPECT_EQ(processor.productId, "tlvnchorus");
    EXPECT_EQ(processor.presetManager->getCurrentPresetName(), "RAINBOW");
    EXPECT_TRUE(processor.getLatestVersion().isEmpty());
    EXPECT_TRUE(processor.getHelpAddress().isEmpty());

    // The plug-in entry point must build a ChorusProcessor, with the same buses as the hosted
    // plug-in.
    std::unique_ptr<juce::AudioProcessor> entry(createPluginFilter());
    ASSERT_NE(dynamic_cast<ChorusProcessor*>(entry.get()), nullptr);
    EXPECT_EQ(entry->getBus(true, 0)->getName(), "Input");
    EXPECT_EQ(entry->getBus(false, 0)->getName(), "Output");
    EXPECT_EQ(entry->getMainBusNumOutputChannels(), 2);
}
