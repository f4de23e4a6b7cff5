// Every user action of every control kind that writes a parameter, in a real window with the
// mouse arriving through the window's peer: after an edit of another parameter that the tree
// has not taken yet (as a slider leaves it), the action changes each parameter it writes
// inside exactly one gesture (begun before its first write, ended after its last), and one
// undo gives back exactly the state before the action, the earlier edit included, which a
// second undo takes back on its own.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <regex>
#include <memory>
#include <string>
#include <vector>

#include "ui/kit/BitFlagsGroupContainer.h"
#include "ui/kit/DoubleSliderContainer.h"
#include "ui/kit/DropdownListContainer.h"
#include "ui/kit/KnobContainer.h"
#include "ui/kit/MutableContainer.h"
#include "ui/kit/OnOffContainer.h"
#include "ui/kit/OnOffGroupContainer.h"
#include "ui/kit/RadioContainer.h"
#include "ui/kit/SimpleButtonContainer.h"
#include "ui/kit/SliderContainer.h"
#include "ui/support/ControlTestSupport.h"
#include "ui/support/DesktopTestSupport.h"
#include "ui/support/GraphicViewTestSupport.h"
#include "ui/support/GroupsTestTable.h"
#include "ui/support/PeripheryTestTable.h"
#include "ui/support/UITestProcessor.h"
#include "ui/views/CompressorViewContainer.h"
#include "ui/views/CurveSequencerContainer.h"
#include "ui/views/DoubleFilterContainer.h"
#include "ui/views/FilterContainer.h"
#include "ui/views/MultibandCompressorContainer.h"
#include "ui/views/PhaserViewContainer.h"
#include "ui/views/SampleViewContainer.h"
#include "ui/views/SimpleCurveContainer.h"
#include "ui/views/StepSequencerContainer.h"
#include "ui/views/TimeStopXYControlContainer.h"
#include "ui/views/WaveshaperViewContainer.h"
#include "ui/views/WavetableViewContainer.h"
#include "ui/views/XYControlContainer.h"
#include "ui/views/XYMidiContainer.h"

namespace
{
using Button = UITest::PeerMouse::Button;
using UITest::PeerMouse;

// One processor over the groups', the periphery's and the graphic views' tables, then a
// parameter for the earlier edit.
constexpr unsigned long groups = 0;
// Offsets into the combined table that table() builds in the order groups, periphery, graphic
// views, earlier; each offset must equal the entry count of the tables before it, or P and V below
// point at the wrong parameters.
constexpr unsigned long periphery = 7;
constexpr unsigned long graphic = periphery + UITest::PeripheryCount;
constexpr unsigned long earlier = graphic + GraphicViews::Count;

// The append order here must match the offsets above; the last entry is the percent parameter,
// default 50, that each row's earlier edit writes.
std::vector<UITest::Entry> table()
{
    auto entries = UITest::Groups::table();
    for (auto& e : UITest::peripheryTable())
        entries.push_back(e);
    for (auto& e : GraphicViews::table())
        entries.push_back(e);
    entries.push_back({ "Earlier", ParameterTemplates().percent, 50.0f });
    return entries;
}

/** What every host parameter of the processor goes through, in order. [message thread] */
struct HostRecorder : juce::AudioProcessorParameter::Listener
{
    // Listens to every host parameter and keeps the list, so the destructor can remove itself from
    // exactly those before the recorder goes.
    explicit HostRecorder(juce::AudioProcessor& processor)
    {
        for (auto* p : processor.getParameters())
        {
            p->addListener(this);
            parameters.push_back(p);
        }
    }
    ~HostRecorder() override
    {
        for (auto* p : parameters)
            p->removeListener(this);
    }
    // One 'v' per value notification, appended to that parameter's string, so the string keeps the
    // order of events per parameter.
    void parameterValueChanged(int index, float) override { byParameter[index] += 'v'; }
    // Begin and end become 'b' and 'e' in the same string, letting a regex check that writes sit
    // inside one gesture.
    void parameterGestureChanged(int index, bool starting) override { byParameter[index] += starting ? 'b' : 'e'; }

    std::vector<juce::AudioProcessorParameter*> parameters;
    /** Per parameter index: b (gesture begun), v (value), e (gesture ended). */
    std::map<int, std::string> byParameter;
};

// Members are built in declaration order, so the metrics are in place before the processor and
// every control made in a test.
class UserEdits : public testing::Test
{
protected:
    Parameter* p(unsigned long id) { return processor.parameter(id); }
    ParameterUI* display(unsigned long id) { return processor.display(id); }
    // A run of count parameters with consecutive ids starting at first.
    std::vector<Parameter*> ps(unsigned long first, unsigned long count) { return processor.parameters(first, count); }

    /** The host's parameters (the processor's own getParameters is the kernel's table). */
    const juce::Array<juce::AudioProcessorParameter*>& hosts()
    {
        // The cast reaches the base class's getParameters, which the processor's own function
        // hides.
        return static_cast<juce::AudioProcessor&>(processor).getParameters();
    }

    // Normalised values in host order; snapshots of this are compared before the action, after it
    // and after the undo.
    std::vector<float> hostValues()
    {
        std::vector<float> values;
        for (auto* parameter : hosts())
            values.push_back(parameter->getValue());
        return values;
    }

    /** Lets queued messages run and the control take its tick, as in the editor. */
    static void settle(UIContainer& control)
    {
        // Queued messages run first so the control's update sees them, then again for anything
        // that update posts.
        UITest::pumpMessages(30);
        control.update();
        UITest::pumpMessages(10);
    }

    // Margins and title rows of a few pixels, so that the places clicked are unambiguous.
    UITest::ScopedMetrics metrics { 495.0f };
    // Built from table(), so every id used below indexes the layout the offsets describe.
    UITest::Processor processor { table() };
};

// One user action: how to build the control, what the mouse does, which start values make the
// action change something, the control's size and the gesture pattern each written parameter must
// match.
struct Row
{
    const char* name;
    std::function<std::unique_ptr<UIContainer>()> make;
    std::function<void(UIContainer&, PeerMouse&)> act;
    /** Values set (as a host would) before the earlier edit, so that the action changes something. */
    std::vector<std::pair<unsigned long, float>> start = {};
    juce::Rectangle<int> size = { 0, 0, 240, 180 };
    /** The gestures of each written parameter, as b (begun), v (value) and e (ended). A press
        before the action's gesture that wrote nothing may have been a touch of its own (the
        framework slider's, at a double-click's first press). */
    const char* gestures = "(be)*bv+e";
};

// A reference dynamic_cast throws std::bad_cast if a row's make built a different type than its
// act expects.
template <typename T>
T& as(UIContainer& control)
{
    return dynamic_cast<T&>(control);
}

const auto centre = PeerMouse::centreOf;

// Turns fractions of a component's size into a local point; on a 100 by 300 component, at(c, 0.5,
// 0.2) gives (50, 60).
juce::Point<float> at(const juce::Component& c, float x, float y)
{
    return { x * static_cast<float>(c.getWidth()), y * static_cast<float>(c.getHeight()) };
}
} // namespace

// Per row: start values, the earlier edit as its own step, the action, then the gesture pattern of
// each parameter, one undo back to the snapshot taken before the action, and a second undo back to
// before the earlier edit.
TEST_F(UserEdits, EveryActionIsOneUndoStepWithOneGesturePerWrittenParameter)
{
    using namespace UITest::Groups;
    using namespace UITest;
    using G = GraphicViews::Id;
    // P and V map periphery and graphic-view ids onto the combined table.
    const auto P = [](unsigned long id) { return periphery + id; };
    const auto V = [](unsigned long id) { return graphic + id; };

    // The three controls of the single face; their index 1 and the names are what MutableContainer
    // is configured with.
    MutableConfiguration::Control mutableKnob { MutableConfiguration::Control::knob, 1, "Level", nullptr };
    MutableConfiguration::Control mutableRadio { MutableConfiguration::Control::radio, 1, "Scale", nullptr };
    MutableConfiguration::Control mutableSwitch { MutableConfiguration::Control::onOffSwitch, 1, "On", nullptr };
    MutableConfiguration::Table faces;
    faces["Face"] = { &mutableKnob, &mutableRadio, &mutableSwitch };
    // Binds three consecutive parameters from Level0, installs the faces table, attaches and
    // selects the "Face" mutation; faces is captured by reference and outlives every container the
    // rows build.
    const auto makeMutable = [&] {
        auto face = std::make_unique<MutableContainer>(ps(V(G::Level0), 3), "Face");
        face->setConfigurations(&faces);
        face->attach(processor.treeState);
        face->setMutation("Face");
        return face;
    };
    // One channel of 4000 samples of sin(0.01 i), about 6.4 cycles, fed to the sample editor so
    // its bracket has a waveform to sit on.
    std::vector<float> sample(4000);
    for (std::size_t i = 0; i < sample.size(); ++i)
        sample[i] = std::sin(0.01f * static_cast<float>(i));

    const Row rows[] = {
        // The kit.
        { "slider drag", [&] { return std::make_unique<SliderContainer>(p(Amount), "Amount"); },
          [](UIContainer& c, PeerMouse& m) {
              auto& s = *as<SliderContainer>(c).slider;
              // Drags from the centre to a fifth of the height, so the value moves.
              m.drag(s, centre(s), at(s, 0.5f, 0.2f), Button::left);
          } },
        { "knob drag", [&] { return std::make_unique<KnobContainer>(p(Amount), "Amount"); },
          [](UIContainer& c, PeerMouse& m) {
              auto& s = *as<KnobContainer>(c).slider;
              // A vertical drag of 40 pixels downward from the centre.
              m.drag(s, centre(s), centre(s) + juce::Point<float>(0.0f, 40.0f), Button::left);
          } },
        { "knob double-click", [&] { return std::make_unique<KnobContainer>(p(Amount), "Amount"); },
          [](UIContainer& c, PeerMouse& m) {
              auto& s = *as<KnobContainer>(c).slider;
              // Starting Amount at 0.9 means a return to the default changes the value.
              m.doubleClick(s, centre(s), Button::left);
          },
          { { Amount, 0.9f } } },
        // The first press jumps the value to the place clicked, the double-click returns it to
        // the default: one step back to the value before the first press.
        { "slider double-click", [&] { return std::make_unique<SliderContainer>(p(Amount), "Amount"); },
          [](UIContainer& c, PeerMouse& m) {
              auto& s = *as<SliderContainer>(c).slider;
              // Two gestures with writes are expected, the jump and the reset, and the single undo
              // below has to take back both.
              m.doubleClick(s, at(s, 0.5f, 0.2f), Button::left);
          },
          { { Amount, 0.9f } }, { 0, 0, 240, 180 }, "bv+ebv+e" },
        { "on/off click", [&] { return std::make_unique<OnOffContainer>(p(P(EnabledA)), "On"); },
          [](UIContainer& c, PeerMouse& m) {
              auto& b = *as<OnOffContainer>(c).button;
              m.click(b, centre(b), Button::left);
          } },
        { "switch of a group", [&] { return std::make_unique<OnOffGroupContainer>(ps(P(EnabledA), 1), "Group", std::vector<std::string> {}); },
          [](UIContainer& c, PeerMouse& m) {
              // A group over the single parameter EnabledA, so its first toggle is the only one.
              auto& b = *as<OnOffGroupContainer>(c).toggles[0]->button;
              m.click(b, centre(b), Button::left);
          } },
        { "bit flag", [&] { return std::make_unique<BitFlagsGroupContainer>(p(Mask), "Bits"); },
          [](UIContainer& c, PeerMouse& m) {
              // Clicking the second toggle flips one bit of Mask.
              auto& b = *as<BitFlagsGroupContainer>(c).toggles[1]->button;
              m.click(b, centre(b), Button::left);
          } },
        { "bit flags' ALL",
          [&] {
              auto bits = std::make_unique<BitFlagsGroupContainer>(p(Mask), "Bits");
              bits->setUseSelectAllButton();
              return bits;
          },
          [](UIContainer& c, PeerMouse& m) {
              // The extra container exists only because setUseSelectAllButton was called in make;
              // its button is the select-all.
              auto& b = *static_cast<SimpleButtonContainer*>(as<BitFlagsGroupContainer>(c).extraContainer)->button;
              m.click(b, centre(b), Button::left);
          } },
        { "radio button",
          [&] { return std::make_unique<RadioContainer>(p(Shape), "Shape", std::vector<std::string> { "a", "b", "c", "d", "e", "f" }); },
          [](UIContainer& c, PeerMouse& m) {
              // Shape starts at 1 and the fourth button is clicked, so the value changes.
              auto& b = *as<RadioContainer>(c).buttons[3];
              m.click(b, centre(b), Button::left);
          },
          { { Shape, 1.0f } } },
        { "dropdown's previous arrow", [&] { return std::make_unique<DropdownListContainer>(processor.entry(Shape), "Shape", std::vector<std::string> { "a", "b", "c", "d", "e", "f" }); },
          [](UIContainer& c, PeerMouse& m) {
              auto& b = *as<DropdownListContainer>(c).previousButton;
              m.click(b, centre(b), Button::left);
          } },
        { "dropdown's next arrow", [&] { return std::make_unique<DropdownListContainer>(processor.entry(Shape), "Shape", std::vector<std::string> { "a", "b", "c", "d", "e", "f" }); },
          [](UIContainer& c, PeerMouse& m) {
              auto& b = *as<DropdownListContainer>(c).nextButton;
              m.click(b, centre(b), Button::left);
          } },
        { "dropdown's popup", [&] { return std::make_unique<DropdownListContainer>(processor.entry(Shape), "Shape", std::vector<std::string> { "a", "b", "c", "d", "e", "f" }); },
          [](UIContainer& c, PeerMouse& m) {
              // The click opens the popup, settle lets it appear as its own desktop window, then
              // down and return pick another item; Shape starts at 1 so the pick differs.
              auto& box = *as<DropdownListContainer>(c).comboBox;
              m.click(box, centre(box), Button::left);
              settle(c);
              auto* popup = UITest::otherDesktopWindow(c);
              ASSERT_NE(popup, nullptr);
              popup->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
              popup->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
          },
          { { Shape, 1.0f } } },
        { "double slider's handle", [&] { return std::make_unique<DoubleSliderContainer>(p(Low), p(High), "Band"); },
          [](UIContainer& c, PeerMouse& m) {
              auto& v = *as<DoubleSliderContainer>(c).view;
              // The handle's normalised position becomes the x fraction, and the drag moves it
              // right by a tenth of the width.
              const float low = v.lowPosition.load();
              m.drag(v, at(v, low, 0.5f), at(v, low + 0.1f, 0.5f), Button::left);
          } },
        { "double slider's range", [&] { return std::make_unique<DoubleSliderContainer>(p(Low), p(High), "Band"); },
          [](UIContainer& c, PeerMouse& m) {
              auto& v = *as<DoubleSliderContainer>(c).view;
              // Grabbing midway between the handles moves the range; the drag goes left by a tenth
              // of the width.
              const float middle = 0.5f * (v.lowPosition.load() + v.highPosition.load());
              m.drag(v, at(v, middle, 0.5f), at(v, middle - 0.1f, 0.5f), Button::left);
          } },
        { "switchable control's knob", makeMutable,
          [](UIContainer& c, PeerMouse& m) {
              // knob1 of the mutation is dragged 30 pixels up.
              auto& s = *as<MutableContainer>(c).knob1->slider;
              m.drag(s, centre(s), centre(s) + juce::Point<float>(0.0f, -30.0f), Button::left);
          },
          {}, { 0, 0, 100, 300 } },
        { "switchable control's radio", makeMutable,
          [](UIContainer& c, PeerMouse& m) {
              // The third radio button is clicked with Level0 + 1 starting at 0.
              auto& b = *as<MutableContainer>(c).radio->buttons[2];
              m.click(b, centre(b), Button::left);
          },
          { { V(G::Level0 + 1), 0.0f } }, { 0, 0, 100, 300 } },
        { "switchable control's switch", makeMutable,
          [](UIContainer& c, PeerMouse& m) {
              auto& b = *as<MutableContainer>(c).onOffSwitch->button;
              m.click(b, centre(b), Button::left);
          },
          {}, { 0, 0, 100, 300 } },

        // The pads and views.
        { "plain pad", [&] { return std::make_unique<XYControlContainer<XYControlView>>(p(P(PadX)), p(P(PadY)), "Pad"); },
          [](UIContainer& c, PeerMouse& m) {
              auto& v = *as<XYControlContainer<XYControlView>>(c).view;
              m.drag(v, at(v, 0.3f, 0.3f), at(v, 0.7f, 0.6f), Button::left);
          } },
        { "MIDI pad", [&] { return std::make_unique<XYMidiContainer>(p(P(PadX)), p(P(PadY)), p(P(Hold)), "Pad"); },
          [](UIContainer& c, PeerMouse& m) {
              auto& v = *as<XYMidiContainer>(c).view;
              m.drag(v, at(v, 0.2f, 0.3f), at(v, 0.4f, 0.5f), Button::left);
          },
          { { P(Hold), 1.0f } } },
        { "MIDI pad's hold switch, the pad returning to its centre",
          [&] { return std::make_unique<XYMidiContainer>(p(P(PadX)), p(P(PadY)), p(P(Hold)), "Pad"); },
          [](UIContainer& c, PeerMouse& m) {
              // The hold starts on with PadX at 10; the click releases it and the pad returns to
              // its centre, both inside the one step.
              auto& b = *as<XYMidiContainer>(c).holdButton->button;
              m.click(b, centre(b), Button::left);
          },
          { { P(Hold), 1.0f }, { P(PadX), 10.0f } } },
        // Undone, the hold is released by the history, and the pad stays where it puts it.
        { "MIDI pad's hold switch, holding",
          [&] { return std::make_unique<XYMidiContainer>(p(P(PadX)), p(P(PadY)), p(P(Hold)), "Pad"); },
          [](UIContainer& c, PeerMouse& m) {
              // The hold starts off, so the click engages it and the pad is not moved.
              auto& b = *as<XYMidiContainer>(c).holdButton->button;
              m.click(b, centre(b), Button::left);
          },
          { { P(Hold), 0.0f }, { P(PadX), 10.0f } } },
        { "time-stop pad", [&] { return std::make_unique<TimeStopXYControlContainer>(p(P(PadX)), p(P(PadY)), p(P(UITest::Trigger)), "Stop"); },
          [](UIContainer& c, PeerMouse& m) {
              auto& v = *as<TimeStopXYControlContainer>(c).view;
              m.drag(v, at(v, 0.6f, 0.6f), at(v, 0.3f, 0.2f), Button::left);
          } },
        { "filter pad", [&] { return std::make_unique<FilterContainer>(p(P(CutoffA)), p(P(ResonanceA)), "Filter"); },
          [](UIContainer& c, PeerMouse& m) {
              auto& v = *as<FilterContainer>(c).view;
              m.drag(v, at(v, 0.5f, 0.5f), at(v, 0.3f, 0.3f), Button::left);
          } },
        { "double filter",
          [&] {
              return std::make_unique<DoubleFilterContainer>(
                  FilterParameterGroup { p(P(CutoffA)), p(P(ResonanceA)), p(P(GainA)), p(P(EnabledA)) },
                  FilterParameterGroup { p(P(CutoffB)), p(P(ResonanceB)), p(P(GainB)), p(P(EnabledB)) }, "Filters");
          },
          [](UIContainer& c, PeerMouse& m) {
              auto& v = *as<DoubleFilterContainer>(c).view;
              m.drag(v, at(v, 0.5f, 0.5f), at(v, 0.6f, 0.4f), Button::left);
          },
          { { P(EnabledA), 1.0f }, { P(EnabledB), 1.0f } }, { 0, 0, 360, 200 } },
        { "double filter's band switch",
          [&] {
              return std::make_unique<DoubleFilterContainer>(
                  FilterParameterGroup { p(P(CutoffA)), p(P(ResonanceA)), p(P(GainA)), p(P(EnabledA)) },
                  FilterParameterGroup { p(P(CutoffB)), p(P(ResonanceB)), p(P(GainB)), p(P(EnabledB)) }, "Filters");
          },
          [](UIContainer& c, PeerMouse& m) {
              // Only the band A switch is clicked; no start values are set for it.
              auto& b = *as<DoubleFilterContainer>(c).view->switchA->button;
              m.click(b, centre(b), Button::left);
          },
          {}, { 0, 0, 360, 200 } },
        { "step sequencer drag", [&] { return std::make_unique<StepSequencerContainer>(p(V(G::Step0)), ps(V(G::Step0 + 1), 7), "Steps"); },
          [](UIContainer& c, PeerMouse& m) {
              // The second step is dragged from 80 % to 30 % of its height.
              auto& s = *as<StepSequencerContainer>(c).steps[1];
              m.drag(s, at(s, 0.5f, 0.8f), at(s, 0.5f, 0.3f), Button::left);
          },
          {}, { 0, 0, 360, 200 } },
        { "step sequencer click", [&] { return std::make_unique<StepSequencerContainer>(p(V(G::Step0)), ps(V(G::Step0 + 1), 7), "Steps"); },
          [](UIContainer& c, PeerMouse& m) {
              // A click at the centre of the third step.
              auto& s = *as<StepSequencerContainer>(c).steps[2];
              m.click(s, centre(s), Button::left);
          },
          {}, { 0, 0, 360, 200 } },
        { "curve sequencer drag", [&] { return std::make_unique<CurveSequencerContainer>(p(V(G::Level0)), ps(V(G::Level0 + 1), 31), "Curves"); },
          [](UIContainer& c, PeerMouse& m) {
              auto& g = *as<CurveSequencerContainer>(c).grid;
              // With sixteen equal columns, 1.5/16 is the middle of the second and 3.5/16 the
              // middle of the fourth, so the drag crosses from one column to another.
              m.drag(g, at(g, 1.5f / 16.0f, 0.7f), at(g, 3.5f / 16.0f, 0.2f), Button::left);
          },
          {}, { 0, 0, 360, 200 } },
        { "curve sequencer's footer", [&] { return std::make_unique<CurveSequencerContainer>(p(V(G::Level0)), ps(V(G::Level0 + 1), 31), "Curves"); },
          [](UIContainer& c, PeerMouse& m) {
              auto& g = *as<CurveSequencerContainer>(c).grid;
              // A click at 96 % of the height in the third column, the footer band.
              m.click(g, at(g, 2.5f / 16.0f, 0.96f), Button::left);
          },
          {}, { 0, 0, 360, 200 } },
        { "compressor", [&] { return std::make_unique<CompressorViewContainer>(display(V(G::CompressorLive)), p(V(G::Threshold)), p(V(G::Ratio)), "Comp"); },
          [](UIContainer& c, PeerMouse& m) {
              auto& w = *as<CompressorViewContainer>(c).window;
              m.drag(w, at(w, 0.5f, 0.5f), at(w, 0.7f, 0.3f), Button::left);
          },
          {}, { 0, 0, 360, 200 } },
        { "double compressor", [&] { return std::make_unique<DoubleCompressorViewContainer>(display(V(G::PeakLive)), p(V(G::Upper)), p(V(G::Lower)), "Comp"); },
          [](UIContainer& c, PeerMouse& m) {
              auto& w = *as<DoubleCompressorViewContainer>(c).window;
              m.drag(w, at(w, 0.5f, 0.5f), at(w, 0.5f, 0.3f), Button::left);
          },
          {}, { 0, 0, 360, 200 } },
        { "multiband band", [&] { return std::make_unique<MultibandCompressorContainer>(display(V(G::BandLive)), ps(V(G::Band0), 12), "Bands"); },
          [](UIContainer& c, PeerMouse& m) {
              // The second band's view is dragged upward from its centre.
              auto& v = *as<MultibandCompressorContainer>(c).bands[1]->view;
              m.drag(v, at(v, 0.5f, 0.5f), at(v, 0.5f, 0.2f), Button::left);
          },
          {}, { 0, 0, 360, 200 } },
        { "curve drag", [&] { return std::make_unique<SimpleCurveContainer>(p(P(Curve)), "Curve", display(P(Dots)), p(P(Polarity))); },
          [](UIContainer& c, PeerMouse& m) {
              auto& v = *as<SimpleCurveContainer>(c).view;
              m.drag(v, at(v, 0.5f, 0.5f), at(v, 0.7f, 0.6f), Button::left);
          } },
        { "curve double-click", [&] { return std::make_unique<SimpleCurveContainer>(p(P(Curve)), "Curve", display(P(Dots)), p(P(Polarity))); },
          [](UIContainer& c, PeerMouse& m) {
              auto& v = *as<SimpleCurveContainer>(c).view;
              // Curve starts at 0.5 so the double-click's reset changes something.
              m.doubleClick(v, centre(v), Button::left);
          },
          { { P(Curve), 0.5f } } },
        { "curve's polarity", [&] { return std::make_unique<SimpleCurveContainer>(p(P(Curve)), "Curve", display(P(Dots)), p(P(Polarity))); },
          [](UIContainer& c, PeerMouse& m) {
              // Polarity starts at 0 and the second button is clicked.
              auto& b = *as<SimpleCurveContainer>(c).polaritySwitch->buttons[1];
              m.click(b, centre(b), Button::left);
          },
          { { P(Polarity), 0.0f } } },
        { "waveshaper", [&] { return std::make_unique<WaveshaperViewContainer>(p(P(ShapeDrive)), p(P(ShapeOffset)), p(P(ShapeBias)), "Shape"); },
          [](UIContainer& c, PeerMouse& m) {
              auto& w = *as<WaveshaperViewContainer>(c).window;
              m.drag(w, at(w, 0.5f, 0.5f), at(w, 0.6f, 0.4f), Button::left);
          } },
        { "wavetable", [&] { return std::make_unique<WavetableViewContainer>(p(P(PadX)), p(P(CutoffB)), "Table"); },
          [](UIContainer& c, PeerMouse& m) {
              auto& w = *as<WavetableViewContainer>(c).window;
              m.drag(w, at(w, 0.3f, 0.3f), at(w, 0.6f, 0.5f), Button::left);
          },
          {}, { 0, 0, 360, 220 } },
        { "phaser", [&] { return std::make_unique<PhaserViewContainer>(p(P(PadX)), p(P(CutoffB)), "Phaser"); },
          [](UIContainer& c, PeerMouse& m) { m.drag(c, at(c, 0.5f, 0.6f), at(c, 0.7f, 0.6f), Button::left); },
          {}, { 0, 0, 360, 200 } },
        { "sample bracket",
          [&] {
              // Only the third and fourth parameter slots are bound; Step0 starts at 0 and Step0 +
              // 1 at 100 so moving a bracket changes a value.
              auto editor = std::make_unique<SampleViewContainer>(display(groups + Levels),
                                                                  std::vector<Parameter*> { nullptr, nullptr, p(V(G::Step0)), p(V(G::Step0 + 1)) },
                                                                  "Sample");
              // One channel pointer into the captured sample, with its length.
              float* channels[1] = { sample.data() };
              editor->updateSampleBuf(channels, 1, static_cast<unsigned long>(sample.size()));
              return editor;
          },
          [](UIContainer& c, PeerMouse& m) {
              // The first cursor is dragged to 30 % of the control view's width; getLocalPoint
              // turns that point from the view's space into the cursor's own.
              auto& controls = *as<SampleViewContainer>(c).view->window->controlView;
              auto& bracket = *controls.cursors[0];
              m.drag(bracket, centre(bracket), bracket.getLocalPoint(&controls, at(controls, 0.3f, 0.5f)), Button::left);
          },
          { { V(G::Step0), 0.0f }, { V(G::Step0 + 1), 100.0f } }, { 0, 0, 400, 220 } },
    };

    // One recorder for all rows; its record is cleared before each action.
    HostRecorder recorder(processor);
    auto* earlierHost = processor.host(earlier);
    // Alternates 80, 20, 80 across rows, so every earlier edit moves the parameter from its
    // current value.
    float earlierValue = 20.0f;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Start values go in as a host sets them, then the tree takes the state and a fresh
        // transaction opens, so neither undo below reaches them.
        for (const auto& [id, value] : row.start)
            processor.setPlain(id, value);
        processor.treeState.copyState();
        processor.undoManager.beginNewTransaction();

        auto control = row.make();
        ASSERT_NE(control, nullptr);
        control->attach(processor.treeState);
        control->setBounds(row.size);
        // A real desktop window with a peer, so the mouse goes through the same route as a user's.
        UITest::DesktopWindow window(*control);
        UITest::PeerMouse mouse(*control);
        settle(*control);

        // The earlier edit, as a slider's gesture makes it: its own step, its value not yet in
        // the tree.
        earlierValue = earlierValue == 20.0f ? 80.0f : 20.0f;
        const float earlierBefore = earlierHost->getValue();
        // The earlier edit gets its own transaction and a complete gesture, and is written to the
        // host only, leaving the tree behind as a slider does.
        processor.undoManager.beginNewTransaction();
        earlierHost->beginChangeGesture();
        earlierHost->setValueNotifyingHost(earlierHost->convertTo0to1(earlierValue));
        earlierHost->endChangeGesture();

        // This snapshot already holds the earlier value, so the first undo must keep it.
        const auto before = hostValues();
        // Only the action's events are recorded from here.
        recorder.byParameter.clear();
        row.act(*control, mouse);
        settle(*control);
        const auto after = hostValues();
        // Closes any menu the popup row left open before the next row.
        juce::PopupMenu::dismissAllActiveMenus();

        EXPECT_NE(after, before) << "the action writes";
        // A parameter that was notified without a write may have no events at all; written ones
        // must match the row's pattern.
        for (const auto& [index, events] : recorder.byParameter)
        {
            SCOPED_TRACE(hosts()[index]->getName(100).toStdString());
            if (events.find('v') == std::string::npos)
            {
                EXPECT_EQ(events, "") << "a gesture without a write";
                continue;
            }
            // Every write inside one gesture.
            EXPECT_TRUE(std::regex_match(events, std::regex(row.gestures))) << events;
        }

        // Nothing answers the undo with edits of its own, at once or at the next tick.
        EXPECT_TRUE(processor.undo());
        settle(*control);
        const auto undone = hostValues();
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_NEAR(undone[i], before[i], 1.0e-6f) << hosts()[static_cast<int>(i)]->getName(100);
        // The second undo must restore the value from before the earlier edit, showing that edit
        // was a separate step.
        EXPECT_TRUE(processor.undo());
        EXPECT_NEAR(earlierHost->getValue(), earlierBefore, 1.0e-6f) << "the earlier edit was a step of its own";
        settle(*control);
    }
}

// A knob or slider held when its control goes (the host closes the editor mid-drag): the host
// sees its gesture end, moved or not, and the drag is one undo step.
TEST_F(UserEdits, AControlDeletedWhileHeldEndsItsGestureAndItsStep)
{
    using namespace UITest::Groups;
    // A slider-type control and how far it is dragged before being deleted; 0 means pressed and
    // held still.
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<SliderContainer>()> make;
        float moved;
    };
    const Case cases[] = {
        { "knob moved", [&] { return std::make_unique<KnobContainer>(p(Amount), "Amount"); }, 40.0f },
        { "knob held still", [&] { return std::make_unique<KnobContainer>(p(Amount), "Amount"); }, 0.0f },
        { "slider held still", [&] { return std::make_unique<SliderContainer>(p(Amount), "Amount"); }, 0.0f },
    };
    HostRecorder recorder(processor);
    // The host index of Amount, the key into the recorder's map.
    const int amount = processor.host(Amount)->getParameterIndex();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Amount starts at 0.3 in a committed state with a fresh transaction, so any write is the
        // press's own step.
        processor.setPlain(Amount, 0.3f);
        processor.treeState.copyState();
        processor.undoManager.beginNewTransaction();
        const auto before = hostValues();
        recorder.byParameter.clear();
        {
            // Locals die in reverse order at the closing brace, so the window goes before the
            // control while the button is still down.
            auto control = c.make();
            control->attach(processor.treeState);
            control->setBounds(0, 0, 240, 180);
            UITest::DesktopWindow window(*control);
            UITest::PeerMouse mouse(*control);
            settle(*control);
            auto& s = *control->slider;
            const auto from = at(s, 0.5f, 0.2f);
            // Pressing at a fifth of the height may itself move the value, so a still press can
            // write too.
            mouse.press(s, from, Button::left);
            if (c.moved != 0.0f)
                mouse.moveTo(s, from + juce::Point<float>(0.0f, c.moved));
            // Lets the press and move be handled before the window and control go.
            UITest::pumpMessages(10);
            // The window goes, then the control.
        }
        UITest::pumpMessages(30);
        // A parameter with no events yields an empty string here, which the pattern rejects.
        const auto& events = recorder.byParameter[amount];
        // Exactly one gesture, begun and ended, with any number of writes between.
        EXPECT_TRUE(std::regex_match(events, std::regex("bv*e"))) << events;
        // Only a press that wrote leaves something to undo; then one undo must restore the
        // snapshot.
        if (hostValues() != before)
        {
            EXPECT_TRUE(processor.undo());
            EXPECT_EQ(hostValues(), before) << "the drag was one step";
        }

        // The pointer lets go, for what follows (here no editor does it).
        juce::Component blank;
        blank.setSize(40, 40);
        UITest::DesktopWindow window(blank);
        UITest::PeerMouse(blank).release(Button::left);
    }
}
