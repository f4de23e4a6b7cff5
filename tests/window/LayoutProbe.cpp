// Prints where the parts of the editor lie, as JSON on standard output, for the window tests.
//
// A hosted editor draws into an X window of the plug-in's own JUCE copy: the test host cannot
// walk its components. This program builds the same processor and editor in its own process,
// at the size the hosted editor has (the first editor opens at its natural size and is then
// resized, as in a host, so the shared metrics match), and lists every component: its class,
// component ID, name, text, the parameter of a control, whether it is showing, and its bounds
// in the editor's coordinates. The test host adds the editor window's place on the screen and
// clicks there with real X input.
//
// It also serves as the reference the window tests compare against: restored from the hosted
// plug-in's state it paints what the hosted window must show, and with a preset applied it
// gives the values that preset sets.
//
// Usage: tolven_editor_layout_probe [--size W H] [--state FILE] [--preset NAME] [--snapshot FILE]
//                                   [--show ID]... [--right-click PARAMETER] [--search TEXT]
#include <juce_audio_processors/juce_audio_processors.h>

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <typeinfo>

#include "dsp/parameters/ParameterBase.h"
#include "plugin/PluginProcessor.h"
#include "presets/PresetManager.h"
#include "presets/PresetObject.h"
#include "support/JuceTestHelpers.h"
#include "ui/editor/BrowserListBoxItem.h"
#include "ui/kit/UIContainer.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
juce::String className(const juce::Component& component)
{
    const char* mangled = typeid(component).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    juce::String result = status == 0 && demangled != nullptr ? juce::String(demangled) : juce::String(mangled);
    std::free(demangled);
    return result;
}

juce::String textOf(juce::Component& component)
{
    if (auto* label = dynamic_cast<juce::Label*>(&component))
        return label->getText();
    if (auto* button = dynamic_cast<juce::Button*>(&component))
        return button->getButtonText();
    if (auto* editor = dynamic_cast<juce::TextEditor*>(&component))
        return editor->getText();
    if (auto* container = dynamic_cast<UIContainer*>(&component))
        return container->title;
    if (auto* row = dynamic_cast<BrowserListBoxItem*>(&component); row != nullptr && row->object != nullptr)
        return row->object->name;
    return {};
}

/** Visible, and so are its parents up to the editor (the editor is on no desktop here). */
bool isShownIn(const juce::Component& component, const juce::Component& editor)
{
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
    {
        if (!c->isVisible())
            return false;
        if (c == &editor)
            return true;
    }
    return false;
}

void showAll(juce::Component& component, const juce::StringArray& shown)
{
    if (shown.contains(component.getComponentID()) || shown.contains(className(component)))
    {
        component.setVisible(true);
        component.toFront(false);
    }
    for (auto* child : component.getChildren())
        showAll(*child, shown);
}

UIContainer* controlOf(juce::Component& component, const juce::String& parameter)
{
    auto* container = dynamic_cast<UIContainer*>(&component);
    if (container != nullptr && container->parameter != nullptr
        && juce::String(container->parameter->name) == parameter)
        return container;
    for (auto* child : component.getChildren())
        if (auto* found = controlOf(*child, parameter))
            return found;
    return nullptr;
}

bool rightClick(juce::Component& editor, const juce::String& parameter)
{
    auto* control = controlOf(editor, parameter);
    if (control == nullptr)
        return false;
    const auto centre = control->getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent press(juce::Desktop::getInstance().getMainMouseSource(), centre,
                                 juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, control, control, now, centre, now, 1, false);
    control->mouseDown(press);
    return true;
}

void describe(juce::Component& component, const juce::Component& editor, int parent, juce::Array<juce::var>& parts)
{
    auto* part = new juce::DynamicObject();
    part->setProperty("parent", parent);
    part->setProperty("type", className(component));
    part->setProperty("id", component.getComponentID());
    part->setProperty("name", component.getName());
    part->setProperty("text", textOf(component));
    auto* container = dynamic_cast<UIContainer*>(&component);
    if (container != nullptr && container->parameter != nullptr)
        part->setProperty("parameter", juce::String(container->parameter->name));
    if (auto* list = dynamic_cast<juce::ListBox*>(&component))
    {
        part->setProperty("rowHeight", list->getRowHeight());
        part->setProperty("rows", list->getModel() != nullptr ? list->getModel()->getNumRows() : 0);
    }
    part->setProperty("showing", isShownIn(component, editor));
    part->setProperty("enabled", component.isEnabled());
    const auto bounds = editor.getLocalArea(&component, component.getLocalBounds());
    part->setProperty("x", bounds.getX());
    part->setProperty("y", bounds.getY());
    part->setProperty("w", bounds.getWidth());
    part->setProperty("h", bounds.getHeight());

    const int index = parts.size();
    parts.add(juce::var(part));
    for (auto* child : component.getChildren())
        describe(*child, editor, index, parts);
}

/** The arguments: --size W H, --state FILE (the processor's state to restore first, as the
    host saved it), --preset NAME (applied after the state), --snapshot FILE (a PNG of the
    editor as the same code paints it), --show ID (makes the component of that component ID or
    class visible, as a click on what opens it would; may be repeated), --right-click PARAMETER,
    --search TEXT (the preset library's search text, which it keeps across editors). */
struct Arguments
{
    int width = 0;
    int height = 0;
    juce::File state;
    juce::String preset;
    juce::File snapshot;
    juce::StringArray shown;
    juce::String rightClicked;
    juce::String search;
};

bool parse(int argc, char** argv, Arguments& arguments)
{
    for (int i = 1; i < argc; ++i)
    {
        const juce::String option(argv[i]);
        const int left = argc - i - 1;
        if (option == "--size" && left >= 2)
        {
            arguments.width = std::atoi(argv[++i]);
            arguments.height = std::atoi(argv[++i]);
        }
        else if (option == "--state" && left >= 1)
            arguments.state = juce::File(juce::String::fromUTF8(argv[++i]));
        else if (option == "--preset" && left >= 1)
            arguments.preset = juce::String::fromUTF8(argv[++i]);
        else if (option == "--snapshot" && left >= 1)
            arguments.snapshot = juce::File(juce::String::fromUTF8(argv[++i]));
        else if (option == "--show" && left >= 1)
            arguments.shown.add(juce::String::fromUTF8(argv[++i]));
        else if (option == "--right-click" && left >= 1)
            arguments.rightClicked = juce::String::fromUTF8(argv[++i]);
        else if (option == "--search" && left >= 1)
            arguments.search = juce::String::fromUTF8(argv[++i]);
        else
            return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    Arguments arguments;
    if (!parse(argc, argv, arguments))
    {
        std::fprintf(stderr,
                     "Usage: %s [--size W H] [--state FILE] [--preset NAME] [--snapshot FILE] [--show ID]... "
                     "[--right-click PARAMETER] [--search TEXT]\n",
                     argv[0]);
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<juce::AudioProcessor> processor(createPluginFilter());
    if (arguments.state.existsAsFile())
    {
        juce::MemoryBlock state;
        arguments.state.loadFileAsData(state);
        processor->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    }
    if (arguments.preset.isNotEmpty())
    {
        auto* plugin = dynamic_cast<PluginProcessor*>(processor.get());
        if (plugin == nullptr || !plugin->presetManager->setPreset(arguments.preset, true))
        {
            std::fprintf(stderr, "No preset %s.\n", arguments.preset.toRawUTF8());
            return 1;
        }
    }

    if (arguments.search.isNotEmpty())
    {
        // The library keeps its search text across editors, as the hosted plug-in's does.
        if (auto* plugin = dynamic_cast<PluginProcessor*>(processor.get()))
            plugin->presetManager->searchText = arguments.search;
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor(processor->createEditorIfNeeded());
    if (editor == nullptr)
    {
        std::fprintf(stderr, "The processor made no editor.\n");
        return 1;
    }
    if (arguments.width > 0 && arguments.height > 0)
        editor->setSize(arguments.width, arguments.height);
    // Never put on the desktop (it would lie over the hosted window); the framework's deferred
    // layout and the editor's first ticks run.
    editor->setVisible(true);
    showAll(*editor, arguments.shown);
    if (arguments.rightClicked.isNotEmpty() && !rightClick(*editor, arguments.rightClicked))
    {
        std::fprintf(stderr, "No control of %s.\n", arguments.rightClicked.toRawUTF8());
        return 1;
    }
    // Long enough for several of the editor's ticks also on a loaded machine: a switch or radio
    // shows its value only after a tick.
    TestSupport::pumpMessages(400);

    auto* result = new juce::DynamicObject();
    juce::Array<juce::var> parts;
    describe(*editor, *editor, -1, parts);
    result->setProperty("parts", parts);
    auto* values = new juce::DynamicObject();
    for (auto* p : processor->getParameters())
        values->setProperty(p->getName(100), p->getValue());
    result->setProperty("values", juce::var(values));

    if (arguments.snapshot != juce::File())
    {
        if (!TestSupport::writePng(editor->createComponentSnapshot(editor->getLocalBounds()), arguments.snapshot))
        {
            std::fprintf(stderr, "Cannot write %s.\n", arguments.snapshot.getFullPathName().toRawUTF8());
            return 1;
        }
    }
    std::cout << juce::JSON::toString(juce::var(result), true) << std::endl;

    processor->editorBeingDeleted(editor.get());
    editor.reset();
    processor.reset();
    return 0;
}
