/*
 * Gets the editor's layout from a separate probe program, whose path TOLVEN_LAYOUT_PROBE gives at
 * build time. runProbe turns a ProbeRequest into command-line options, runs the program and reads
 * its JSON output: a flat list of parts, normalised parameter values, and a PNG snapshot when one
 * is asked for. Each part holds its parent's index in that list, so find, findIn, parentOf and
 * isBelow walk the tree by index. meanDifference lets tests check an area of the screen against
 * the probe's snapshot.
 */
#include "window/EditorLayout.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

#ifndef TOLVEN_LAYOUT_PROBE
#error "TOLVEN_LAYOUT_PROBE must name the layout probe program"
#endif

namespace WindowTest
{
EditorLayout EditorLayout::probe(juce::Point<int> editorSize)
{
    ProbeRequest request;
    request.size = editorSize;
    return runProbe(request).layout;
}

EditorLayout EditorLayout::fromJson(const juce::var& json)
{
    EditorLayout layout;
    if (const auto* list = json.getArray())
        for (const auto& item : *list)
        {
            Part part;
            // A part's index is its position in the list, so the parent numbers the probe writes
            // point into this same vector; input that is not an array gives an empty layout.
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
    return layout;
}

ProbeResult runProbe(const ProbeRequest& request)
{
    ProbeResult result;
    juce::StringArray command { TOLVEN_LAYOUT_PROBE, "--size", juce::String(request.size.x),
                                juce::String(request.size.y) };
    // Both temporary files are always created, but each is passed to the probe only when the
    // request needs it; JUCE deletes them when they go out of scope, after the snapshot has been
    // loaded.
    juce::TemporaryFile state(".state"), snapshot(".png");
    if (request.state != nullptr)
    {
        juce::MemoryBlock data;
        // The state is written in the binary form a host saves, and the probe reads it back from
        // the file.
        juce::AudioProcessor::copyXmlToBinary(*request.state, data);
        if (!state.getFile().replaceWithData(data.getData(), data.getSize()))
        {
            ADD_FAILURE() << "cannot write " << state.getFile().getFullPathName();
            return result;
        }
        command.addArray({ "--state", state.getFile().getFullPathName() });
    }
    if (request.preset.isNotEmpty())
        command.addArray({ "--preset", request.preset });
    if (request.snapshot)
        command.addArray({ "--snapshot", snapshot.getFile().getFullPathName() });
    for (const auto& shown : request.shown)
        command.addArray({ "--show", shown });
    if (request.rightClicked.isNotEmpty())
        command.addArray({ "--right-click", request.rightClicked });
    if (request.search.isNotEmpty())
        command.addArray({ "--search", request.search });

    juce::ChildProcess probe;
    if (!probe.start(command, juce::ChildProcess::wantStdOut))
    {
        ADD_FAILURE() << "cannot start " << TOLVEN_LAYOUT_PROBE;
        return result;
    }
    // The output is read until the child closes it, then the wait is bounded at 60 seconds, so a
    // probe that hangs fails the test and does not block it.
    const auto output = probe.readAllProcessOutput();
    const bool finished = probe.waitForProcessToFinish(60000);
    // Each early return leaves ok false and the layout empty, which callers such as probe() hand
    // on as an empty layout.
    if (!finished || probe.getExitCode() != 0)
    {
        ADD_FAILURE() << "the layout probe failed ("
                      << (finished ? "exit code " + juce::String(probe.getExitCode()) : juce::String("still running"))
                      << "): " << command.joinIntoString(" ");
        return result;
    }

    const auto parsed = juce::JSON::parse(output);
    result.layout = EditorLayout::fromJson(parsed["parts"]);
    if (auto* values = parsed["values"].getDynamicObject())
        for (const auto& [name, value] : values->getProperties())
            result.values[name.toString()] = static_cast<float>(static_cast<double>(value));
    if (request.snapshot)
        result.snapshot = juce::ImageFileFormat::loadFrom(snapshot.getFile());
    // A result is ok only with at least one part and, when a snapshot was asked for, a picture
    // that loaded.
    result.ok = !result.layout.empty() && (!request.snapshot || result.snapshot.isValid());
    if (!result.ok)
        ADD_FAILURE() << "the layout probe printed no parts or no picture:\n" << output;
    return result;
}

double meanDifference(const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    // 255 is the largest possible mean, so an empty area or one outside either picture counts as
    // fully different under any tolerance.
    if (area.isEmpty() || !a.getBounds().contains(area) || !b.getBounds().contains(area))
        return 255.0;
    const juce::Image::BitmapData pa(a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pb(b, juce::Image::BitmapData::readOnly);
    double sum = 0.0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto ca = pa.getPixelColour(x, y);
            const auto cb = pb.getPixelColour(x, y);
            // Each pixel adds up its three channel differences, and the total is divided by three
            // times the pixel count. For example, in a 2x1 area where one pixel matches and the
            // other differs by 30 in red only: 30 / 6 = 5.
            sum += std::abs(ca.getRed() - cb.getRed()) + std::abs(ca.getGreen() - cb.getGreen())
                   + std::abs(ca.getBlue() - cb.getBlue());
        }
    return sum / (3.0 * area.getWidth() * area.getHeight());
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
    // The whole list is scanned and each part's ancestry is checked, so the match returned is the
    // first one in list order, not the nearest to within.
    for (const auto& part : parts)
        if (isBelow(part, within) && match(part))
            return &part;
    return nullptr;
}

const Part* EditorLayout::parentOf(const Part& part) const
{
    // A parent of -1 or out of range gives null, and that ends isBelow's walk at the root.
    return part.parent >= 0 && part.parent < static_cast<int>(parts.size()) ? &parts[static_cast<size_t>(part.parent)]
                                                                            : nullptr;
}

bool EditorLayout::isBelow(const Part& part, const Part& ancestor) const
{
    // The walk starts at the part's parent, so a part is never below itself.
    for (const Part* p = parentOf(part); p != nullptr; p = parentOf(*p))
        if (p->index == ancestor.index)
            return true;
    return false;
}

std::function<bool(const Part&)> EditorLayout::ofType(const juce::String& type)
{
    // Each matcher captures its text by value, so it stays valid after the argument is gone.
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
