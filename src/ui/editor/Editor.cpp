#include "ui/editor/Editor.h"

#include <algorithm>
#include <cmath>

#include "dsp/kernel/DSPKernel.h"
#include "dsp/parameters/ModulationDestination.h"
#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterList.h"
#include "plugin/PluginProcessor.h"
#include "presets/Preset.h"
#include "presets/PresetManager.h"
#include "ui/editor/AboutOverlay.h"
#include "ui/editor/AlertOverlay.h"
#include "ui/editor/CategoriesSelector.h"
#include "ui/editor/ContainerFactory.h"
#include "ui/editor/ControlEditorOverlay.h"
#include "ui/editor/EditableParameter.h"
#include "ui/editor/MutableGroup.h"
#include "ui/editor/Page.h"
#include "ui/editor/PageSelector.h"
#include "ui/editor/ParameterGroup.h"
#include "ui/editor/PluginDesign.h"
#include "ui/editor/PluginHeader.h"
#include "ui/editor/PresetBrowser.h"
#include "ui/editor/Section.h"
#include "ui/kit/DropdownListContainer.h"
#include "ui/kit/Tolven.h"
#include "ui/kit/UIContainer.h"

namespace
{
const char* const presetLoadFailedMessage = "Could not load the preset.";
const char* const favouriteSaveFailedMessage = "Could not save the favourite.";

/** Half away from zero, within what an int holds; a value that is not a number counts as 0. */
int rounded(float value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(std::round(value), -2.0e9f, 2.0e9f));
}

/** Toward zero, within what an int holds; a value that is not a number counts as 0. */
int truncated(float value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, -2.0e9f, 2.0e9f));
}
} // namespace

Editor::Editor(PluginProcessor& processorIn, PluginDesign* designIn, ContainerFactory* builderIn, bool listenNow)
    : juce::AudioProcessorEditor(processorIn),
      processor(&processorIn),
      design(designIn),
      valueEditor(std::make_unique<ControlEditorOverlay>()),
      pageSelector(std::make_unique<PageSelector>(this))
{
    const std::unique_ptr<ContainerFactory> builder(builderIn);
    setComponentID("editor");

    processor->kernel->uiFeedbackEnabled = true;
    presetManager = processor->presetManager;

    design->build(processor->productId);
    header = design->header.get();

    // One control per described parameter, placed in every section that names it.
    auto* list = processor->kernel->getParameters();
    std::vector<Parameter*> selectors;
    for (auto* p : list->parameters)
    {
        if (p == nullptr)
            continue;
        const int index = p->id;
        auto settings = design->uiSettings[index];
        if (settings.kind < 0 && settings.container == nullptr)
            continue;

        std::vector<ParameterBase*> related;
        for (int r : settings.relatedIndices)
            related.push_back(r >= 0 && r < list->size() ? list->parameters[static_cast<size_t>(r)] : nullptr);
        auto strings = settings.strings;
        if (settings.kind == 16)
            if (auto* parameter = dynamic_cast<Parameter*>(p))
            {
                if (strings.empty())
                    strings = parameter->valueStrings;
                if (parameter->modulationDestinations != nullptr)
                    selectors.push_back(parameter);
            }

        UIContainer* control = nullptr;
        if (settings.container != nullptr)
        {
            control = settings.container;
            control->setParameter(p);
        }
        else
            control = builder->build(p, settings.label, settings.kind, related, strings, settings.colours);
        if (control == nullptr)
            continue;

        control->delegate = this;
        control->setComponentID(juce::String(p->name));
        control->attach(processor->treeState);
        controls[index] = control;
        control->connectorLines = settings.connectorLines;

        for (auto* page : design->uiStack)
            for (auto& placed : page->sections)
                if (placed.section != nullptr && placed.section->containsParam(index))
                {
                    placed.section->addControl(index, control);
                    design->uiSettings[index].colour = placed.section->colour;
                    for (int r : settings.relatedIndices)
                        design->uiSettings[r].colour = placed.section->colour;
                }
    }
    for (auto* page : design->uiStack)
        for (auto& placed : page->sections)
            if (placed.section != nullptr)
                placed.section->initControls();

    // A modulation selector colours each destination like the section of its parameter.
    for (auto* selector : selectors)
    {
        std::vector<juce::Colour> colours;
        for (const auto& destination : *selector->modulationDestinations)
        {
            auto* target = list->getParameter(destination.name);
            colours.push_back(target != nullptr ? design->uiSettings[target->id].colour
                                                : design->getCustomColorForModulationDestination(destination.name));
        }
        if (auto* dropdown = dynamic_cast<DropdownListContainer*>(getControl(selector->id)))
            dropdown->setColors(colours);
    }

    header->setPresetManager(presetManager);
    header->setDelegate(this);

    for (auto* page : design->uiStack)
        for (auto& placed : page->sections)
            if (placed.section != nullptr && placed.section->stateGroup != nullptr)
                groups.push_back(placed.section->stateGroup);
    for (auto* group : design->getParameterGroups())
        groups.push_back(group);
    mutableGroups = design->getMutableGroups();

    addAndMakeVisible(header);
    std::vector<std::string> names;
    for (auto* page : design->uiStack)
    {
        addAndMakeVisible(page);
        names.push_back(page->name);
    }
    if (design->uiStack.size() > 1)
    {
        pageSelector->init(names, processor->currentPage);
        addAndMakeVisible(*pageSelector);
    }
    onPageSelected(processor->currentPage);

    auto& overlays = header->getOverlaysManager();
    for (juce::Component* overlay : std::initializer_list<juce::Component*> {
             valueEditor.get(), header->getPresetBrowser(), overlays.getAlertOverlay(), overlays.getAboutOverlay() })
    {
        addChildComponent(overlay);
        overlay->setVisible(false);
    }

    header->setDirectories(presetManager->directories);
    header->setPresets(presetManager->filterPresets());
    // The library keeps its filter across editors: the browser shows the one it lists by.
    header->getPresetBrowser()->showFilter(presetManager->selectedDirectory, presetManager->searchText,
                                           presetManager->selectedCategories);

    // The window's size: the processor keeps the last editor's; the first one follows the
    // display.
    std::optional<int> displayWidth;
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        displayWidth = display->userArea.getWidth();
    const auto first = initialSize(*design, displayWidth);
    setResizable(false, true);
    setResizeLimits(static_cast<int>(design->minScale * static_cast<float>(design->width)),
                    static_cast<int>(design->minScale * static_cast<float>(design->height)),
                    static_cast<int>(design->maxScale * static_cast<float>(design->width)),
                    static_cast<int>(design->maxScale * static_cast<float>(design->height)));
    if (auto* constrainer = getConstrainer())
        constrainer->setFixedAspectRatio(static_cast<double>(design->width) / static_cast<double>(design->height));

    // Every editor of a processor scales from the first one's initial height.
    if (processor->editorMetricsHeight <= 0.0f)
        processor->editorMetricsHeight = static_cast<float>(first.getHeight());
    metrics.initValues(processor->editorMetricsHeight, processor->hasKeyboard(), design->uiStack.size() > 1);
    if (processor->editorSizeSaved)
        setSize(static_cast<int>(processor->editorWidth), static_cast<int>(processor->editorHeight));
    else
    {
        setSize(first.getWidth(), first.getHeight());
        processor->editorWidth = static_cast<float>(first.getWidth());
        processor->editorHeight = static_cast<float>(first.getHeight());
        processor->editorSizeSaved = true;
    }

    updatePresetsList();
    constructed = true;

    if (listenNow)
        startListening();
    startTimerHz(std::max(1, design->getRefreshRate()));
}

namespace
{
/** Whether a mouse button pressed inside the component is still held. */
bool pressHeldInside(const juce::Component& component)
{
    for (const auto& source : juce::Desktop::getInstance().getMouseSources())
        if (source.isDragging())
            if (auto* under = source.getComponentUnderMouse(); under == &component || component.isParentOf(under))
                return true;
    return false;
}

/** Lets go of a press held inside a window that is going, as its release would. The host may
    close the window while a button is held; the release then reaches no window of ours, and
    without it the pointer would stay pressed for the next window, which would take its first
    press for a drag. The control pressed has gone (it ended its own edit), so the release
    reaches no control. */
void releaseHeldPress(juce::ComponentPeer& peer)
{
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons();
    for (const auto& source : juce::Desktop::getInstance().getMouseSources())
        if (source.isDragging())
            peer.handleMouseEvent(source.getType(), peer.globalToLocal(source.getScreenPosition()),
                                  juce::ModifierKeys::currentModifiers, juce::MouseInputSource::defaultPressure,
                                  juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis(), {},
                                  source.getIndex());
}
} // namespace

Editor::~Editor()
{
    const bool pressHeld = pressHeldInside(*this);
    stopTimer();
    stopListening();
    processor->kernel->uiFeedbackEnabled = false;

    for (auto& [index, control] : controls)
        delete control;
    controls.clear();
    for (auto* group : design->getParameterGroups())
        delete group;
    for (auto* group : design->getMutableGroups())
        delete group;
    design.reset();
    pageSelector.reset();
    valueEditor.reset();

    if (pressHeld)
        if (auto* peer = getPeer())
            releaseHeldPress(*peer);
}

juce::Rectangle<int> Editor::initialSize(const PluginDesign& d, std::optional<int> displayWidth)
{
    const auto width = static_cast<float>(d.width);
    const auto height = static_cast<float>(d.height);
    float w = width;
    if (displayWidth.has_value() && *displayWidth > 0)
        w = std::min(w, 0.8f * static_cast<float>(*displayWidth));
    // A narrow display must not take the window below its smallest size.
    w = std::clamp(w, static_cast<float>(static_cast<int>(d.minScale * width)),
                   static_cast<float>(static_cast<int>(d.maxScale * width)));
    float h = w * height / width;
    h = std::clamp(h, static_cast<float>(static_cast<int>(d.minScale * height)),
                   static_cast<float>(static_cast<int>(d.maxScale * height)));
    return { 0, 0, static_cast<int>(w), static_cast<int>(h) };
}

std::vector<juce::String> Editor::listenedNames() const
{
    std::vector<juce::String> names;
    for (auto* p : processor->kernel->getParameters()->parameters)
        if (p != nullptr)
            names.push_back(juce::String(p->name));
    return names;
}

void Editor::startListening()
{
    if (listening)
        return;
    listening = true;
    // The tree ignores names that have no host parameter.
    for (const auto& name : listenedNames())
        listeners.add(processor->treeState, name);
    initParameterGroups();
}

void Editor::stopListening()
{
    listening = false;
    // The tree's listener lists are locked: once this returns, no callback is running.
    listeners.removeAll();
}

void Editor::paint(juce::Graphics& g)
{
    g.fillAll(Tolven::background);
}

void Editor::resized()
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    metrics.setCurrentWindowHeight(h);
    const float hh = metrics.getHeaderHeight();
    const float ps = metrics.getPageSelectorHeight();
    const float kb = metrics.getKeyboardHeight();

    if (header != nullptr)
        header->setBounds(0, 0, static_cast<int>(w), static_cast<int>(hh));
    if (design != nullptr)
        for (auto* page : design->uiStack)
            page->setBounds(0, static_cast<int>(hh + ps), static_cast<int>(w), static_cast<int>(h - hh - ps - kb));
    if (design != nullptr && design->uiStack.size() > 1)
        pageSelector->setBounds(0, static_cast<int>(hh), static_cast<int>(w), static_cast<int>(ps));

    const juce::Rectangle<int> area(0, juce::roundToInt(hh), juce::roundToInt(w), juce::roundToInt(h - hh - kb));
    if (valueEditor != nullptr)
        valueEditor->setBounds(area);
    if (header != nullptr)
    {
        auto& overlays = header->getOverlaysManager();
        header->getPresetBrowser()->setButtonsClearOf(cornerResizerArea().translated(-area.getX(), -area.getY()));
        header->getPresetBrowser()->setBounds(area);
        overlays.getAboutOverlay()->setBounds(area);
        overlays.getAlertOverlay()->setBounds(area);
    }

    if (constructed)
    {
        processor->editorWidth = w;
        processor->editorHeight = h;
    }
}

void Editor::timerCallback()
{
    if (presetManager->presetListChanged.exchange(false))
        updatePresetsList();

    // A preset that could not be read was not applied: the browser's highlight goes back to
    // the library's selection (so that picking the preset again is a new pick), and the alert
    // says why nothing changed.
    if (presetManager->presetLoadFailed.exchange(false))
    {
        if (auto* selected = presetManager->selectedPreset.load())
            header->selectPreset(selected);
        header->getOverlaysManager().displayAlert(presetLoadFailedMessage);
    }

    // A favourite that could not be saved was taken back; the alert says so.
    if (presetManager->favouriteSaveFailed.exchange(false))
        header->getOverlaysManager().displayAlert(favouriteSaveFailedMessage);

    if (const auto latest = processor->getLatestVersion(); latest != header->latestVersion)
        header->latestVersion = latest;
    if (const auto help = processor->getHelpAddress(); help != header->helpUrl)
        header->helpUrl = help;
    header->updateUI();

    {
        const juce::ScopedLock lock(processor->getUndoLock());
        // Edits reach the undo history when the tree takes them, which it does on a slow timer
        // of its own: taken now, the undo button follows an edit at this tick.
        if (parametersChanged.exchange(false))
            processor->treeState.copyState();
        header->canUndo(processor->undoManager.canUndo());
        header->canRedo(processor->undoManager.canRedo());
    }

    for (auto& [index, control] : controls)
    {
        control->checkState();
        if (control->needsUpdate)
            control->update();
    }

    for (auto* group : groups)
        updateParameterGroup(group);
    for (auto* group : mutableGroups)
        updateMutableGroup(group);
}

void Editor::parameterChanged(const juce::String& id, float value)
{
    for (auto* group : groups)
        for (auto& state : group->states)
            if (idMatchesParameter(id, state.parameterIndex))
            {
                state.current.store(truncated(value), std::memory_order_relaxed);
                group->dirty.store(true, std::memory_order_release);
                break;
            }
    for (auto* group : mutableGroups)
        if (idMatchesParameter(id, group->parameterIndex))
        {
            group->current.store(truncated(value), std::memory_order_relaxed);
            group->dirty.store(true, std::memory_order_release);
            break;
        }
    parametersChanged.store(true, std::memory_order_release);
}

void Editor::initParameterGroups()
{
    for (auto* group : groups)
    {
        for (auto& state : group->states)
            state.current.store(rounded(getParameterValue(state.parameterIndex)), std::memory_order_relaxed);
        group->dirty.store(true, std::memory_order_release);
    }
    for (auto* group : mutableGroups)
    {
        group->current.store(rounded(getParameterValue(group->parameterIndex)), std::memory_order_relaxed);
        group->dirty.store(true, std::memory_order_release);
    }
    for (auto* group : groups)
        updateParameterGroup(group);
    for (auto* group : mutableGroups)
        updateMutableGroup(group);
}

void Editor::updateParameterGroup(ParameterGroup* group)
{
    if (!group->dirty.exchange(false, std::memory_order_acquire))
        return;
    const bool shown = group->isShown();
    for (int index : group->controlledIndices)
        if (auto* control = getControl(index))
            control->setIsGrey(!shown);
}

void Editor::updateMutableGroup(MutableGroup* group)
{
    if (!group->dirty.exchange(false, std::memory_order_acquire))
        return;
    for (const auto& option : group->options)
        for (int index : option)
            if (auto* control = getControl(index))
                control->setVisible(false);
    for (int index : group->currentOption())
        if (auto* control = getControl(index))
            control->setVisible(true);
}

juce::Rectangle<int> Editor::cornerResizerArea() const
{
    // The framework places its corner resizer after this layout: its size is known, its place
    // is the window's bottom right corner.
    for (auto* child : getChildren())
        if (auto* corner = dynamic_cast<juce::ResizableCornerComponent*>(child))
            return getLocalBounds().removeFromBottom(corner->getHeight()).removeFromRight(corner->getWidth());
    return {};
}

UIContainer* Editor::getControl(int index) const
{
    const auto found = controls.find(index);
    return found != controls.end() ? found->second : nullptr;
}

float Editor::getParameterValue(int index)
{
    return processor->getParameterValue(index);
}

void Editor::setParameterValue(int index, float value, int guardIndex)
{
    processor->setParameterValue(index, value, guardIndex);
}

bool Editor::idMatchesParameter(juce::String id, int index)
{
    return processor->idMatchesParameter(id, index);
}

void Editor::updatePresetsList()
{
    header->setPresets(presetManager->filterPresets());
    if (auto* selected = presetManager->selectedPreset.load())
        header->selectPreset(selected);
}

void Editor::showPopup(juce::String title, juce::String message)
{
    juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::InfoIcon, title, message);
}

// --- the header's requests -------------------------------------------------------------------

void Editor::onPresetDirectorySelected(PresetDirectory* directory)
{
    presetManager->selectedDirectory = directory;
    updatePresetsList();
}

void Editor::onPresetSelected(Preset* preset)
{
    if (presetManager->setPreset(preset))
        if (auto* selected = presetManager->selectedPreset.load())
            header->selectPreset(selected);
}

bool Editor::savePreset(Preset* preset)
{
    // Into the preset's own file: another file may be listed under the same name.
    if (!presetManager->savePreset(preset, presetManager->getPresetCategories(preset)))
        return false;
    showSavedPreset();
    return true;
}

bool Editor::savePresetAs(juce::String name, std::vector<juce::String> categories)
{
    if (!presetManager->savePresetAs(name, categories))
        return false;
    showSavedPreset();
    return true;
}

void Editor::showSavedPreset()
{
    header->setPresets(presetManager->filterPresets());
    // The library has applied and selected the preset it wrote. Looking it up by name
    // could find another one listed under the same name.
    if (auto* selected = presetManager->selectedPreset.load())
        header->selectPreset(selected);
}

bool Editor::deletePreset(Preset* preset)
{
    if (!presetManager->deletePreset(preset))
        return false;
    header->setPresets(presetManager->filterPresets());
    // The library has no current preset any more.
    header->showLibraryPreset();
    return true;
}

void Editor::onSelectedCategoriesChanged(std::vector<juce::String> categories)
{
    presetManager->selectedCategories = std::move(categories);
    updatePresetsList();
}

void Editor::onSearchStringChanged(juce::String text)
{
    presetManager->searchText = text;
    updatePresetsList();
}

void Editor::onPresetFav(Preset*)
{
    // The list shows the stars as saved (a star that could not be saved is taken back).
    presetManager->saveFavoritePresets();
    updatePresetsList();
}

void Editor::onRandomize()
{
    processor->randomize();
}

void Editor::onUndo()
{
    processor->undo();
}

void Editor::onRedo()
{
    processor->redo();
}

void Editor::onPresetBrowserOpened()
{
    processor->retrieveFavoritePresets();
    updatePresetsList();
}

// --- controls and pages ---------------------------------------------------------------------------

void Editor::onRightClickOnControl(std::vector<ControlParameter> list)
{
    std::vector<EditableParameter> rows;
    for (auto& entry : list)
    {
        if (entry.parameter == nullptr)
            continue;
        if (auto* host = processor->treeState.getParameter(juce::String(entry.parameter->name)))
            rows.emplace_back(host, entry, &processor->treeState);
    }
    if (rows.empty())
        return;
    valueEditor->setControls(std::move(rows));
    valueEditor->setVisible(true);
    valueEditor->toFront(true);
}

void Editor::onPageSelected(int page)
{
    const int count = static_cast<int>(design->uiStack.size());
    if (count == 0)
        return;
    // A page that no longer exists (a stored page of a larger description) shows the first.
    const int shown = page >= 0 && page < count ? page : 0;
    for (int i = 0; i < count; ++i)
    {
        auto* p = design->uiStack[static_cast<size_t>(i)];
        if (i == shown)
            for (auto& placed : p->sections)
                if (placed.section != nullptr)
                    p->addAndMakeVisible(placed.section);
        p->setVisible(i == shown);
    }
    processor->currentPage = shown;
}
