#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "ui/editor/PageSelectorDelegate.h"
#include "ui/editor/PluginHeaderDelegate.h"
#include "ui/kit/LayoutMetricsOwner.h"
#include "ui/kit/ParameterListeners.h"
#include "ui/kit/UIContainerDelegate.h"

class ContainerFactory;
class ControlEditorOverlay;
class PageSelector;
class PluginDesign;
class PluginHeader;
class PluginProcessor;
class PresetManager;
class UIContainer;
struct MutableGroup;
struct ParameterGroup;

/**
    The plug-in's editor window, built from a product description: one control per described
    parameter (made by the container factory) placed in the description's pages and sections,
    the header above them, a page selector when there is more than one page, and the overlays
    (value editor, preset browser, alert, about box) over the page area. A timer at the
    description's refresh rate refreshes the header, the undo and redo buttons, the controls
    and the parameter groups.

    The editor owns the description, the controls, the page selector and the value editor; the
    description owns the header, the pages and the sections. The processor keeps the window's
    size and page for the next editor.

    Threads: everything runs on the message thread except parameterChanged, which runs on the
    thread that changed the parameter (the audio thread under host automation) and only stores
    the groups' atomics and a flag that the next tick consumes. The listeners are registered
    once everything they reach is built: at the end of the constructor, or, for a derived
    editor that passes listenNow = false, when it calls startListening at the end of its own
    constructor; a derived editor calls stopListening first in its destructor. Each control
    carries its parameter's name as component ID.
*/
class Editor : public juce::AudioProcessorEditor,
               public juce::AudioProcessorValueTreeState::Listener,
               public PluginHeaderDelegate,
               public UIContainerDelegate,
               public PageSelectorDelegate,
               public LayoutMetricsOwner,
               public juce::Timer
{
public:
    /** Builds the whole window with the controls that builder makes; takes ownership of design
        and deletes builder. */
    Editor(PluginProcessor& processor, PluginDesign* design, ContainerFactory* builder, bool listenNow = true);
    ~Editor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    /** [any thread] Records the value for the parameter groups. */
    void parameterChanged(const juce::String& id, float value) override;

    // The header's requests.
    void onPresetDirectorySelected(PresetDirectory* directory) override;
    void onPresetSelected(Preset* preset) override;
    bool savePreset(Preset* preset) override;
    bool savePresetAs(juce::String name, std::vector<juce::String> categories) override;
    bool deletePreset(Preset* preset) override;
    void onSelectedCategoriesChanged(std::vector<juce::String> categories) override;
    void onSearchStringChanged(juce::String text) override;
    void onPresetFav(Preset* preset) override;
    void onRandomize() override;
    void onUndo() override;
    void onRedo() override;
    void onPresetBrowserOpened() override;

    /** Opens the value editor for the entries that have a host parameter. */
    void onRightClickOnControl(std::vector<ControlParameter> list) override;
    void onPageSelected(int page) override;
    /** The metrics this editor and everything inside it lay out and paint with. */
    const LayoutMetrics& getLayoutMetrics() const override { return metrics; }

    /** [any thread] */
    float getParameterValue(int index);
    /** [any thread] A write queued for the processor's next tick. */
    void setParameterValue(int index, float value, int guardIndex);
    /** [any thread] */
    bool idMatchesParameter(juce::String id, int index);
    /** Filters the library again and gives the header the list and the selection. */
    void updatePresetsList();
    void showPopup(juce::String title, juce::String message);

    /** The control of parameter index; null when it has none. */
    UIContainer* getControl(int index) const;
    PluginHeader* getHeader() const { return header; }
    ControlEditorOverlay* getValueEditor() const { return valueEditor.get(); }
    PluginDesign* getDesign() const { return design.get(); }
    PageSelector* getPageSelector() const { return pageSelector.get(); }

    /** The first window size of a design: its width, at most 0.8 of the display's user-area
        width when one is known, kept within the design's size limits with its aspect.
        [any thread] */
    static juce::Rectangle<int> initialSize(const PluginDesign& design, std::optional<int> displayWidth);

    /** Every control, by parameter index; owned. */
    std::map<int, UIContainer*> controls;

protected:
    /** Registers the editor as listener of every parameter, then reads the groups' present
        values. Once. */
    void startListening();
    /** Removes the editor as listener; when it returns no callback is running. Idempotent. */
    void stopListening();

    PluginProcessor* processor = nullptr;

private:
    void initParameterGroups();
    void updateParameterGroup(ParameterGroup* group);
    void updateMutableGroup(MutableGroup* group);
    std::vector<juce::String> listenedNames() const;
    /** After a save: the header's list again, with the preset just written selected. */
    void showSavedPreset();
    /** Where the framework's corner resizer lies in the window; empty without one. */
    juce::Rectangle<int> cornerResizerArea() const;

    std::unique_ptr<PluginDesign> design;
    std::unique_ptr<ControlEditorOverlay> valueEditor;
    PresetManager* presetManager = nullptr;
    /** The design's; not owned. */
    PluginHeader* header = nullptr;
    std::unique_ptr<PageSelector> pageSelector;
    /** The sections' state groups, then the design's; not owned. Fixed before listening. */
    std::vector<ParameterGroup*> groups;
    /** The design's mutable groups; fixed before listening. */
    std::vector<MutableGroup*> mutableGroups;
    /** Scaled from the processor's metrics height and this window's own height only. */
    LayoutMetrics metrics;
    bool constructed = false;
    bool listening = false;
    ParameterListeners listeners { *this };
    /** Set by parameterChanged on any thread, taken by the tick: the tree then takes the
        new values, so that the undo buttons show them at once. */
    std::atomic<bool> parametersChanged { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Editor)
};
