#include "window/EditorHost.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/HostedPluginState.h"
#include "support/JuceTestHelpers.h"
#include "window/XDriver.h"

#ifndef TOLVEN_PLUGIN_BINARY
#error "TOLVEN_PLUGIN_BINARY must name the built plug-in binary inside the bundle"
#endif

namespace WindowTest
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

juce::File bundlePath()
{
    // <bundle>/Contents/x86_64-linux/<name>.so
    return juce::File(TOLVEN_PLUGIN_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
}
} // namespace

/** A host's audio callback: a quiet sine through the plug-in, a block about every block's
    length. [audio thread] */
class EditorHost::AudioThread : public juce::Thread
{
public:
    AudioThread(juce::AudioPluginInstance& plugin_, std::atomic<int>& blocks_)
        : juce::Thread("host audio"), plugin(plugin_), blocks(blocks_), buffer(2, blockSize)
    {
    }

    void run() override
    {
        juce::MidiBuffer midi;
        long long phase = 0;
        while (!threadShouldExit())
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const auto v = static_cast<float>(0.2 * std::sin(2.0 * juce::MathConstants<double>::pi * 220.0
                                                                 * static_cast<double>(phase + i) / sampleRate));
                buffer.setSample(0, i, v);
                buffer.setSample(1, i, v);
            }
            phase += blockSize;
            midi.clear();
            plugin.processBlock(buffer, midi);
            ++blocks;
            wait(static_cast<int>(1000.0 * blockSize / sampleRate));
        }
    }

private:
    juce::AudioPluginInstance& plugin;
    std::atomic<int>& blocks;
    juce::AudioBuffer<float> buffer;
};

/** The host's top-level window around the plug-in's view: follows the view's size. */
class EditorHost::HostWindow : public juce::DocumentWindow
{
public:
    HostWindow(juce::AudioProcessorEditor& editor, juce::Point<int> topLeft)
        : juce::DocumentWindow("TOLVEN Chorus", juce::Colours::darkgrey, juce::DocumentWindow::closeButton, false)
    {
        setUsingNativeTitleBar(false);
        setContentNonOwned(&editor, true);
        setTopLeftPosition(topLeft);
        addToDesktop();
        setVisible(true);
    }

    void closeButtonPressed() override {}
};

/** Records the gestures the plug-in reports to the host per parameter. [message thread] */
class EditorHost::ReportListener : public juce::AudioProcessorParameter::Listener
{
public:
    explicit ReportListener(std::vector<std::unique_ptr<Report>>& reports_) : reports(reports_) {}

    void parameterValueChanged(int index, float value) override
    {
        // The values the plug-in sends (performEdit) arrive on the message thread.
        auto* r = at(index);
        if (r == nullptr || !juce::MessageManager::getInstance()->isThisTheMessageThread()
            || r->lastValue.exchange(value) == value)
            return;
        ++r->writes;
        if (r->gesturesBegun.load() == r->gesturesEnded.load())
            ++r->writesOutsideGesture;
    }

    void parameterGestureChanged(int index, bool starting) override
    {
        if (auto* r = at(index))
            ++(starting ? r->gesturesBegun : r->gesturesEnded);
    }

private:
    Report* at(int index)
    {
        return index >= 0 && index < static_cast<int>(reports.size()) ? reports[static_cast<size_t>(index)].get()
                                                                       : nullptr;
    }

    std::vector<std::unique_ptr<Report>>& reports;
};

EditorHost::EditorHost()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, bundlePath().getFullPathName());
    if (types.isEmpty())
    {
        ADD_FAILURE() << "no plug-in in " << bundlePath().getFullPathName();
        return;
    }
    juce::String error;
    plugin = format.createInstanceFromDescription(*types[0], sampleRate, blockSize, error);
    if (plugin == nullptr)
    {
        ADD_FAILURE() << "the bundle does not load: " << error;
        return;
    }
    plugin->enableAllBuses();
    plugin->prepareToPlay(sampleRate, blockSize);

    for (int i = 0; i < plugin->getParameters().size(); ++i)
        reports.push_back(std::make_unique<Report>());
    clearReports();
    listener = std::make_unique<ReportListener>(reports);
    for (auto* p : plugin->getParameters())
        p->addListener(listener.get());

    audio = std::make_unique<AudioThread>(*plugin, blocks);
    audio->startThread(juce::Thread::Priority::high);
}

EditorHost::~EditorHost()
{
    closeEditor();
    if (audio != nullptr)
        audio->stopThread(2000);
    if (plugin != nullptr)
    {
        for (auto* p : plugin->getParameters())
            p->removeListener(listener.get());
        plugin->releaseResources();
    }
    plugin.reset();
}

bool EditorHost::openEditor(juce::Point<int> topLeft)
{
    if (plugin == nullptr)
        return false;
    closeEditor();
    editor.reset(plugin->createEditorIfNeeded());
    if (editor == nullptr)
    {
        ADD_FAILURE() << "the plug-in made no editor";
        return false;
    }
    window = std::make_unique<HostWindow>(*editor, topLeft);
    // The plug-in maps its window into the host's embedding window and then takes its size.
    const bool shown = waitUntil([this] {
        const auto bounds = editorScreenBounds();
        return !bounds.isEmpty() && bounds.getWidth() == editor->getWidth()
               && bounds.getHeight() == editor->getHeight();
    });
    EXPECT_TRUE(shown) << "the plug-in's window did not appear at the editor's size";
    // Its first paint: until then the window is one flat colour.
    const bool painted = shown && waitUntil([this] { return countColours(screenshot()) > 16; });
    EXPECT_TRUE(!shown || painted) << "the plug-in's window was not painted";
    return shown && painted;
}

void EditorHost::closeEditor()
{
    if (editor != nullptr && window != nullptr)
    {
        // The framework's embedding answers each change of the plug-in's window by posting a
        // call to the message queue that uses the embedding component, which goes with the
        // editor: every such call must have run first. No change is in flight once the
        // plug-in's window has the editor's size on the X server; then the queue is run past
        // what it holds (twice: the first round may read the last changes' events), and the
        // editor goes before the loop runs again.
        waitUntil([this] {
            const auto bounds = editorScreenBounds();
            return bounds.isEmpty()
                   || (bounds.getWidth() == editor->getWidth() && bounds.getHeight() == editor->getHeight());
        });
        for (int round = 0; round < 2; ++round)
        {
            auto ran = std::make_shared<std::atomic<bool>>(false);
            juce::MessageManager::callAsync([ran] { *ran = true; });
            const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(defaultTimeoutMs);
            while (!*ran && juce::Time::getMillisecondCounter() < end)
                juce::MessageManager::getInstance()->runDispatchLoopUntil(0); // one pass
        }
    }
    if (window != nullptr)
        window->clearContentComponent();
    editor.reset();
    window.reset();
    // The plug-in takes its window down on its own message queue.
    settle(100);
}

juce::Rectangle<int> EditorHost::editorScreenBounds() const
{
    if (window == nullptr || window->getPeer() == nullptr)
        return {};
    return deepestChildWindow(window->getPeer()->getNativeHandle()).value_or(juce::Rectangle<int>());
}

juce::Image EditorHost::screenshot() const
{
    const auto bounds = editorScreenBounds();
    return bounds.isEmpty() ? juce::Image() : grabScreenArea(bounds);
}

juce::Point<int> EditorHost::editorSize() const
{
    return editor != nullptr ? juce::Point<int>(editor->getWidth(), editor->getHeight()) : juce::Point<int>();
}

juce::AudioProcessorParameter* EditorHost::parameter(const juce::String& name) const
{
    if (plugin != nullptr)
        for (auto* p : plugin->getParameters())
            if (p->getName(100) == name)
                return p;
    ADD_FAILURE() << "no host parameter " << name;
    return nullptr;
}

float EditorHost::value(const juce::String& name) const
{
    auto* p = parameter(name);
    return p != nullptr ? p->getValue() : std::nanf("");
}

juce::String EditorHost::text(const juce::String& name) const
{
    auto* p = parameter(name);
    return p != nullptr ? p->getText(p->getValue(), 100) : juce::String();
}

std::unique_ptr<juce::XmlElement> EditorHost::state() const
{
    return plugin != nullptr ? TestSupport::pluginStateOf(*plugin) : nullptr;
}

const EditorHost::Report& EditorHost::report(const juce::String& name) const
{
    auto* p = parameter(name);
    const int index = p != nullptr ? p->getParameterIndex() : -1;
    if (index < 0 || index >= static_cast<int>(reports.size()))
    {
        static const Report none;
        return none;
    }
    return *reports[static_cast<size_t>(index)];
}

void EditorHost::clearReports()
{
    for (auto& r : reports)
    {
        r->gesturesBegun = 0;
        r->gesturesEnded = 0;
        r->writes = 0;
        r->writesOutsideGesture = 0;
    }
    if (plugin == nullptr)
        return;
    for (auto* p : plugin->getParameters())
    {
        if (auto index = static_cast<size_t>(p->getParameterIndex()); index < reports.size())
            reports[index]->lastValue = p->getValue();
    }
}

bool EditorHost::waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    return TestSupport::pumpUntil(condition, timeoutMs);
}

void EditorHost::settle(int ms)
{
    TestSupport::pumpMessages(ms);
}
} // namespace WindowTest
