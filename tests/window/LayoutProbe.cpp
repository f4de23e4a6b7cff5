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
// Usage: tolven_editor_layout_probe [width height]
#include <juce_audio_processors/juce_audio_processors.h>

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <typeinfo>

#include "dsp/parameters/ParameterBase.h"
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

void describe(juce::Component& component, const juce::Component& editor, int parent, juce::Array<juce::var>& parts)
{
    auto* part = new juce::DynamicObject();
    part->setProperty("parent", parent);
    part->setProperty("type", className(component));
    part->setProperty("id", component.getComponentID());
    part->setProperty("name", component.getName());
    part->setProperty("text", textOf(component));
    if (auto* container = dynamic_cast<UIContainer*>(&component); container != nullptr && container->parameter != nullptr)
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
} // namespace

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<juce::AudioProcessor> processor(createPluginFilter());
    std::unique_ptr<juce::AudioProcessorEditor> editor(processor->createEditorIfNeeded());
    if (editor == nullptr)
    {
        std::fprintf(stderr, "The processor made no editor.\n");
        return 1;
    }
    if (argc >= 3)
        editor->setSize(std::atoi(argv[1]), std::atoi(argv[2]));
    // Never put on the desktop (it would lie over the hosted window); the framework's deferred
    // layout runs (tree views build their rows asynchronously).
    editor->setVisible(true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(150);

    juce::Array<juce::var> parts;
    describe(*editor, *editor, -1, parts);
    std::cout << juce::JSON::toString(juce::var(parts), true) << std::endl;

    processor->editorBeingDeleted(editor.get());
    editor.reset();
    processor.reset();
    return 0;
}
