// A panel of the kit's controls as the editor shows them, painted headless: each control
// draws in its own place. The picture is written to the build folder for a look.
#include <gtest/gtest.h>

#include "ui/kit/KnobContainer.h"
#include "ui/kit/OnOffContainer.h"
#include "ui/kit/RadioContainer.h"
#include "ui/kit/SliderContainer.h"
#include "ui/support/ControlTestSupport.h"
#include "ui/support/UITestProcessor.h"

namespace
{
// Holds four kit controls side by side for one snapshot. The toggle and the radio group are both
// bound to the Enabled parameter, so a single host write sets both of them.
struct Panel : juce::Component
{
    Panel(UITest::Processor& processor, UITest::ScopedMetrics& metrics)
        : knob(processor.parameter(UITest::Mix), "Mix"),
          slider(processor.parameter(UITest::Gain), "Gain"),
          toggle(processor.parameter(UITest::Enabled), "On"),
          radio(processor.parameter(UITest::Enabled), "Filter", { "lowshelf", "hipass" })
    {
        metrics.hold(*this);
        radio.setIsWaveform(true);
        // The same sequence runs for every control: add it, attach it to the tree state, then
        // checkState.
        for (UIContainer* control : std::initializer_list<UIContainer*> { &knob, &slider, &toggle, &radio })
        {
            addAndMakeVisible(control);
            control->attach(processor.treeState);
            control->checkState();
        }
        // Each control sits in its own column starting at y 10. The knob spans x 10..100, the
        // slider 110..170, the toggle 180..260 and the radio 270..350. The tallest controls end at
        // y 170, which leaves rows 175..180 empty for the final check.
        knob.setBounds(10, 10, 90, 110);
        slider.setBounds(110, 10, 60, 160);
        toggle.setBounds(180, 10, 80, 80);
        radio.setBounds(270, 10, 80, 160);
        setSize(360, 180);
    }

    // Filling the whole background means any pixel outside the controls is the background colour
    // and never counts as blue.
    void paint(juce::Graphics& g) override { g.fillAll(Tolven::background); }

    KnobContainer knob;
    SliderContainer slider;
    OnOffContainer toggle;
    RadioContainer radio;
};
} // namespace

TEST(ControlPanel, EachControlDrawsInItsPlace)
{
    UITest::ScopedMetrics metrics;
    UITest::Processor processor;
    // Gain is set to 12 before the panel is built; the slider check expects its bar about three
    // quarters up.
    processor.setPlain(UITest::Gain, 12.0f);
    // With two items, the value 1 picks the radio group's second item, hipass, and turns the
    // toggle on.
    processor.host(UITest::Enabled)->setValueNotifyingHost(1.0f);
    Panel panel(processor, metrics);
    panel.toggle.update();
    panel.radio.update();

    const auto image = UITest::snapshot(panel);
    TestSupport::writePng(image, juce::File(juce::String(TOLVEN_TEST_BUILD_DIR) + "/ui-kit-panel.png"));

    auto blue = [](juce::Colour p) { return UITest::isColour(p, Tolven::blue, 60); };
    // getLocalArea maps each control, including the radio's nested buttons, into panel
    // coordinates, so its pixels are counted where it sits in the image.
    auto drawn = [&](juce::Component& c, auto test)
    { return UITest::countPixels(image, panel.getLocalArea(&c, c.getLocalBounds()), test); };
    EXPECT_GT(drawn(panel.knob, blue), 100) << "ring";
    EXPECT_GT(drawn(panel.knob, UITest::isWhitish), 20) << "title and value text";
    EXPECT_GT(drawn(panel.slider, blue), 500) << "bar at 12 dB, three quarters up";
    EXPECT_GT(drawn(panel.toggle, blue), 1000) << "on: filled";
    EXPECT_GT(drawn(*panel.radio.buttons[1], blue), 500) << "hipass chosen";
    EXPECT_GT(drawn(*panel.radio.buttons[0], UITest::isWhitish), 10) << "low-shelf icon";
    EXPECT_EQ(UITest::countPixels(image, { 0, 175, 360, 5 }, blue), 0) << "nothing below the controls";
}
