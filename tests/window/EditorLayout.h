#pragma once

// Where the parts of the editor lie, read from the layout probe (LayoutProbe.cpp), which builds
// the same editor at the same size in a process of its own. Bounds are in the editor's
// coordinates; EditorHost adds the editor window's place on the screen.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <vector>

namespace WindowTest
{
struct Part
{
    int index = -1;
    int parent = -1;
    juce::String type; ///< the demangled class name, "juce::Slider", "KnobContainer"
    juce::String id;
    juce::String name;
    juce::String text; ///< a label's, button's or text editor's text, a control's title
    juce::String parameter; ///< the parameter a control stands for
    bool showing = false;
    bool enabled = true;
    juce::Rectangle<int> bounds;
    int rowHeight = 0; ///< list boxes
    int rows = 0;      ///< list boxes

    juce::Point<int> centre() const { return bounds.getCentre(); }
};

class EditorLayout
{
public:
    /** Runs the probe for an editor of that size; empty (and a test failure) when it fails. */
    static EditorLayout probe(juce::Point<int> editorSize);
    /** Reads the probe's list of parts. */
    static EditorLayout fromJson(const juce::var& parts);

    bool empty() const { return parts.empty(); }
    const std::vector<Part>& all() const { return parts; }

    /** The first part, in tree order, that matches; null when none does. */
    const Part* find(const std::function<bool(const Part&)>& match) const;
    /** The first part below within (at any depth) that matches. */
    const Part* findIn(const Part& within, const std::function<bool(const Part&)>& match) const;
    const Part* parentOf(const Part& part) const;
    bool isBelow(const Part& part, const Part& ancestor) const;

    /** Matchers. */
    static std::function<bool(const Part&)> ofType(const juce::String& type);
    static std::function<bool(const Part&)> withText(const juce::String& text);
    static std::function<bool(const Part&)> withId(const juce::String& id);

private:
    std::vector<Part> parts;
};

/** What the probe builds: an editor of a size, restored from a state the host saved, with a
    preset applied after it and the preset library searching for a text. */
struct ProbeRequest
{
    juce::Point<int> size;
    const juce::XmlElement* state = nullptr; ///< the processor's own state (EditorHost::state)
    juce::String preset;
    bool snapshot = false;
    juce::StringArray shown; ///< component IDs or classes to make visible (overlays)
    juce::String rightClicked; ///< the parameter whose control gets a right click
    juce::String search; ///< the preset library's search text (kept by the plug-in, not in its state)
};

struct ProbeResult
{
    bool ok = false;
    EditorLayout layout;
    std::map<juce::String, float> values; ///< normalised, by parameter name
    juce::Image snapshot;                 ///< the editor as its own code paints it
};

/** Runs the probe; a failure fails the current test and leaves ok false. */
ProbeResult runProbe(const ProbeRequest& request);

/** The mean difference of two pictures' channels (0 to 255) over an area of both; 255 when the
    area lies outside either. */
double meanDifference(const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area);
} // namespace WindowTest
