#include "window/EditorLayout.h"

#include <gtest/gtest.h>

#ifndef TOLVEN_LAYOUT_PROBE
#error "TOLVEN_LAYOUT_PROBE must name the layout probe program"
#endif

namespace WindowTest
{
EditorLayout EditorLayout::probe(juce::Point<int> editorSize)
{
    EditorLayout layout;
    juce::ChildProcess probe;
    const juce::StringArray command { TOLVEN_LAYOUT_PROBE, juce::String(editorSize.x), juce::String(editorSize.y) };
    if (!probe.start(command, juce::ChildProcess::wantStdOut))
    {
        ADD_FAILURE() << "cannot start " << TOLVEN_LAYOUT_PROBE;
        return layout;
    }
    const auto output = probe.readAllProcessOutput();
    if (!probe.waitForProcessToFinish(30000) || probe.getExitCode() != 0)
    {
        ADD_FAILURE() << "the layout probe failed";
        return layout;
    }

    const auto parsed = juce::JSON::parse(output);
    if (const auto* list = parsed.getArray())
        for (const auto& item : *list)
        {
            Part part;
            part.index = static_cast<int>(layout.parts.size());
            part.parent = item["parent"];
            part.type = item["type"].toString();
            part.id = item["id"].toString();
            part.name = item["name"].toString();
            part.text = item["text"].toString();
            part.parameter = item["parameter"].toString();
            part.showing = item["showing"];
            part.enabled = item["enabled"];
            part.bounds = { item["x"], item["y"], item["w"], item["h"] };
            part.rowHeight = item["rowHeight"];
            part.rows = item["rows"];
            layout.parts.push_back(part);
        }
    if (layout.parts.empty())
        ADD_FAILURE() << "the layout probe printed no parts:\n" << output;
    return layout;
}

const Part* EditorLayout::find(const std::function<bool(const Part&)>& match) const
{
    for (const auto& part : parts)
        if (match(part))
            return &part;
    return nullptr;
}

const Part* EditorLayout::findIn(const Part& within, const std::function<bool(const Part&)>& match) const
{
    for (const auto& part : parts)
        if (isBelow(part, within) && match(part))
            return &part;
    return nullptr;
}

const Part* EditorLayout::parentOf(const Part& part) const
{
    return part.parent >= 0 && part.parent < static_cast<int>(parts.size()) ? &parts[static_cast<size_t>(part.parent)]
                                                                            : nullptr;
}

bool EditorLayout::isBelow(const Part& part, const Part& ancestor) const
{
    for (const Part* p = parentOf(part); p != nullptr; p = parentOf(*p))
        if (p->index == ancestor.index)
            return true;
    return false;
}

std::function<bool(const Part&)> EditorLayout::ofType(const juce::String& type)
{
    return [type](const Part& part) { return part.type == type; };
}

std::function<bool(const Part&)> EditorLayout::withText(const juce::String& text)
{
    return [text](const Part& part) { return part.text == text; };
}

std::function<bool(const Part&)> EditorLayout::withId(const juce::String& id)
{
    return [id](const Part& part) { return part.id == id; };
}
} // namespace WindowTest
