#pragma once

// A small VST3 host for the window tests: it loads the built "TOLVEN Chorus.vst3" bundle,
// prepares it, runs audio through it on a thread of its own as a host's audio callback does,
// and opens the plug-in's editor in a real top-level window (a document window with its own
// title bar, as hosts show plug-ins). The editor draws into an X window of the plug-in; the
// host finds where that window lies on the screen and reads what the plug-in reports back:
// parameter values, their change gestures, and the plug-in's state.
//
// [message thread] except where noted; the message loop runs only inside waitUntil and settle.

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace WindowTest
{
class EditorHost
{
public:
    /** Loads and prepares the bundle; a test fails when it does not load (see loaded()). */
    EditorHost();
    ~EditorHost();

    bool loaded() const { return plugin != nullptr; }

    /** Opens the editor in its window, with the window's top left corner at topLeft on the
        screen (by default away from the pointer's start at the screen's centre, which would
        otherwise lie over the editor), and waits until the plug-in's own window is on the
        screen at the editor's size and painted. */
    bool openEditor(juce::Point<int> topLeft = { 40, 30 });
    void closeEditor();
    /** The plug-in's window on the screen, as the X server has it (empty when none). */
    juce::Rectangle<int> editorScreenBounds() const;
    /** The screen's pixels under the plug-in's window (an invalid image on failure). */
    juce::Image screenshot() const;
    /** The size the host's window gives the editor. */
    juce::Point<int> editorSize() const;

    juce::AudioProcessorParameter* parameter(const juce::String& name) const;
    /** The host's normalised value of a parameter. */
    float value(const juce::String& name) const;
    /** The parameter's value as the plug-in writes it (its text for the host's value). */
    juce::String text(const juce::String& name) const;
    /** The plug-in's own state (the "Parameters" tree with the preset name and modified flag),
        as the host would save it. */
    std::unique_ptr<juce::XmlElement> state() const;

    /** The change gestures the plug-in reported for one parameter (a host records automation
        inside them). */
    struct Report
    {
        std::atomic<int> gesturesBegun { 0 };
        std::atomic<int> gesturesEnded { 0 };
        /** Changes of the value the plug-in sent on the message thread, and those of them
            that came while no gesture of the parameter was open. */
        std::atomic<int> writes { 0 };
        std::atomic<int> writesOutsideGesture { 0 };
        std::atomic<float> lastValue { -1.0f };

        /** Every gesture begun has ended, and no write came outside one. */
        bool balanced() const { return gesturesBegun.load() == gesturesEnded.load() && writesOutsideGesture.load() == 0; }
    };
    const Report& report(const juce::String& name) const;
    void clearReports();

    /** Runs the message loop until condition holds; false after timeoutMs without it. The
        deadline only bounds a failure: on a loaded machine the plug-in may take seconds to
        answer an input, so it is generous. */
    static bool waitUntil(const std::function<bool()>& condition, int timeoutMs = defaultTimeoutMs);
    static constexpr int defaultTimeoutMs = 20000;
    /** Runs the message loop for a while: for steps after which nothing must change. */
    static void settle(int ms = 150);

    /** Blocks the audio thread has run (it runs whenever the plug-in is loaded). [any thread] */
    int blocksProcessed() const { return blocks.load(); }

    EditorHost(const EditorHost&) = delete;
    EditorHost& operator=(const EditorHost&) = delete;

private:
    class AudioThread;
    class HostWindow;
    class ReportListener;

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<AudioThread> audio;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<HostWindow> window;
    std::unique_ptr<ReportListener> listener;
    std::vector<std::unique_ptr<Report>> reports;
    std::atomic<int> blocks { 0 };
};
} // namespace WindowTest
