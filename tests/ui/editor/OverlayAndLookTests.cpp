// The overlay base (its panel and the click beside it) and the button look of the editor's
// chrome, checked on painted pixels.
#include <gtest/gtest.h>

#include "ui/editor/AppNameButtonLookAndFeel.h"
#include "ui/editor/BrowserTestSupport.h"
#include "ui/editor/Overlay.h"
#include "ui/editor/PresetButtonLookAndFeel.h"
#include "ui/kit/Tolven.h"
#include "ui/support/ViewTestSupport.h"

using namespace BrowserTest;

namespace
{
// An overlay whose panel is a 200 by 100 rectangle at (50, 40), so the points inside it run from x
// 50 to 249 and from y 40 to 139.
struct PanelOverlay : Overlay
{
    // resized runs when setBounds changes the size, so the panel is in place before any click or
    // paint below.
    void resized() override { panelBounds = { 50, 40, 200, 100 }; }
};

// Builds a mouse event on target at position with no buttons held, so mouseDown can be called
// directly without a window.
juce::MouseEvent pressAt(juce::Component& target, juce::Point<float> position)
{
    return UITest::mouseAt(target, position.x, position.y, {});
}

/** A text button painted with the look in a given state. */
juce::Image paintButton(juce::Button& button, bool highlighted, bool down)
{
    // A fresh look for each call, so no state carries over between the painted states.
    PresetButtonLookAndFeel look;
    // The image is cleared to transparent, so any pixel the look leaves untouched keeps alpha 0.
    juce::Image image(juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
    juce::Graphics g(image);
    look.drawButtonBackground(g, button, {}, highlighted, down);
    return image;
}
} // namespace

TEST(Overlay, AClickBesideThePanelHidesIt)
{
    // Each pair is a point and whether the overlay stays open. The panel's right and bottom edges
    // are exclusive: (249, 139) and the corner (50, 40) are inside, (250, 100) and (100, 140) sit
    // one past an edge, and (49, 100) and (100, 39) sit one before one.
    const std::pair<juce::Point<float>, bool> cases[] = {
        { { 249.0f, 139.0f }, true }, { { 50.0f, 40.0f }, true },   { { 250.0f, 100.0f }, false },
        { { 100.0f, 140.0f }, false }, { { 49.0f, 100.0f }, false }, { { 100.0f, 39.0f }, false },
    };
    for (const auto& [position, staysOpen] : cases)
    {
        SCOPED_TRACE(position.toString());
        // A new overlay for each point, because a closing click would leave the next case starting
        // hidden.
        PanelOverlay overlay;
        overlay.setBounds(0, 0, 300, 200);
        overlay.setVisible(true);
        overlay.mouseDown(pressAt(overlay, position));
        EXPECT_EQ(overlay.isVisible(), staysOpen);
    }

    // A plain overlay's panel is the whole overlay: nothing on it closes it, and it paints
    // a translucent panel.
    Overlay whole;
    whole.setBounds(0, 0, 300, 200);
    whole.setVisible(true);
    whole.mouseDown(pressAt(whole, { 299.0f, 199.0f }));
    EXPECT_TRUE(whole.isVisible());
    // 0.85 of 255 is 216.75; adding 0.5 before the truncating cast rounds it to 217.
    EXPECT_EQ(pixelOf(whole, 150, 100).getAlpha(), static_cast<juce::uint8>(0.85f * 255.0f + 0.5f));

    PanelOverlay framed;
    framed.setBounds(0, 0, 300, 200);
    // (10, 10) lies outside the panel rectangle and (150, 90) lies inside it.
    EXPECT_EQ(pixelOf(framed, 10, 10).getAlpha(), 0) << "nothing is drawn beside the panel";
    EXPECT_GT(pixelOf(framed, 150, 90).getAlpha(), 0);
}

TEST(PresetButtonLookAndFeel, TextButtonFillAndOutlineFollowTheState)
{
    const auto fill = juce::Colour(40, 40, 40);
    const auto pressed = juce::Colour(10, 60, 10);
    const auto outline = Tolven::blue;
    struct Case
    {
        const char* trace;
        bool enabled, highlighted, down;
        juce::Colour expectedFill, expectedOutline;
    };
    // The pressed case is also highlighted, to show that the pressed colour wins over hover
    // brightening. The disabled case keeps the plain fill and darkens only the outline.
    const Case cases[] = {
        { "idle", true, false, false, fill, outline },
        { "hovered", true, true, false, fill.brighter(0.08f), outline },
        { "pressed (no hover brightening)", true, true, true, pressed, outline },
        { "disabled", false, false, false, fill, outline.darker(0.4f) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.trace);
        juce::TextButton button;
        button.setBounds(0, 0, 80, 30);
        button.setEnabled(c.enabled);
        // As the expected colours show, the look takes its fill from buttonColourId, its pressed
        // fill from buttonOnColourId and its outline from textColourOnId.
        button.setColour(juce::TextButton::buttonColourId, fill);
        button.setColour(juce::TextButton::buttonOnColourId, pressed);
        button.setColour(juce::TextButton::textColourOnId, outline);
        const auto image = paintButton(button, c.highlighted, c.down);
        // The centre pixel carries the fill. The top row at (40, 0) carries the outline, which is
        // compared with the looser tolerance of 40.
        EXPECT_TRUE(near(image.getPixelAt(40, 15), c.expectedFill)) << image.getPixelAt(40, 15).toDisplayString(true);
        EXPECT_TRUE(near(image.getPixelAt(40, 0), c.expectedOutline, 40)) << image.getPixelAt(40, 0).toDisplayString(true);
    }

    // The corner radius is a quarter of the height, truncated: square at 3 pixels, round at 40.
    juce::TextButton low, high;
    low.setBounds(0, 0, 30, 3);
    high.setBounds(0, 0, 80, 40);
    for (auto* b : { &low, &high })
        b->setColour(juce::TextButton::textColourOnId, outline);
    // A height of 3 gives 3 / 4 = 0 as an integer radius, so the corner pixel is fully covered at
    // 255. A height of 40 gives a radius of 10, which leaves the corner below 64.
    EXPECT_EQ(paintButton(low, false, false).getPixelAt(0, 0).getAlpha(), 255);
    EXPECT_LT(paintButton(high, false, false).getPixelAt(0, 0).getAlpha(), 64);
}

TEST(PresetButtonLookAndFeel, TogglePillsAndTheirOutline)
{
    PresetButtonLookAndFeel look;
    // Painted neither highlighted nor down, so only the toggle state and the colours vary.
    auto paintToggle = [&look](juce::ToggleButton& toggle)
    {
        juce::Image image(juce::Image::ARGB, toggle.getWidth(), toggle.getHeight(), true);
        juce::Graphics g(image);
        look.drawToggleButton(g, toggle, false, false);
        return image;
    };
    juce::ToggleButton toggle;
    toggle.setBounds(0, 0, 60, 20);
    toggle.setColour(juce::TextButton::buttonColourId, juce::Colours::darkgrey);
    toggle.setColour(juce::TextButton::buttonOnColourId, Tolven::blue);
    // A transparent outline colour, so the first checks see only the fill.
    toggle.setColour(juce::TextButton::textColourOffId, juce::Colours::transparentBlack);

    EXPECT_TRUE(near(paintToggle(toggle).getPixelAt(30, 10), juce::Colours::darkgrey));
    toggle.setToggleState(true, juce::dontSendNotification);
    EXPECT_TRUE(near(paintToggle(toggle).getPixelAt(30, 10), Tolven::blue));
    // With the outline transparent, the pixel one row below the top edge still reads as the on
    // fill within 60.
    EXPECT_TRUE(near(paintToggle(toggle).getPixelAt(30, 1), Tolven::blue, 60)) << "no outline on the pill's edge";
    toggle.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    // With a white outline colour, the same pixel becomes brighter than the fill.
    EXPECT_GT(paintToggle(toggle).getPixelAt(30, 1).getBrightness(), Tolven::blue.getBrightness());

    // Too small to leave a pill: nothing is drawn.
    juce::ToggleButton tiny("X");
    // A 4 by 2 button: all 8 of its pixels must stay transparent.
    tiny.setBounds(0, 0, 4, 2);
    tiny.setColour(juce::TextButton::buttonColourId, juce::Colours::darkgrey);
    const auto image = paintToggle(tiny);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y)
            EXPECT_EQ(image.getPixelAt(x, y).getAlpha(), 0);
}

TEST(PresetButtonLookAndFeel, FontsAndTheApplicationName)
{
    PresetButtonLookAndFeel look;
    juce::TextButton button;
    // A button height of 30 gives a font 21 high in the light typeface.
    EXPECT_FLOAT_EQ(look.getTextButtonFont(button, 30).getHeight(), 21.0f);
    EXPECT_EQ(look.getTextButtonFont(button, 30).getTypefaceName(), Tolven::getFontLight().getTypefaceName());
    juce::Label label;
    label.setSize(100, 20);
    // A 20-pixel label gets a font 16 high.
    EXPECT_FLOAT_EQ(look.getLabelFont(label).getHeight(), 16.0f);

    // The name button shows the product name in white and the version in blue, whatever its
    // own text.
    AppNameButtonLookAndFeel appName;
    // The text given here is never drawn; the look paints its own name and version.
    juce::TextButton nameButton("IGNORED TEXT");
    nameButton.setBounds(0, 0, 160, 44);
    juce::Image image(juce::Image::ARGB, 160, 44, true);
    {
        juce::Graphics g(image);
        appName.drawButtonText(g, nameButton, false, false);
    }
    int white = 0;
    int blue = 0;
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 160; ++x)
        {
            const auto p = image.getPixelAt(x, y);
            // Faint pixels below alpha 200 are skipped, so only solid glyph pixels are counted.
            if (p.getAlpha() < 200)
                continue;
            if (near(p, juce::Colours::white, 30))
                white += y < 30 ? 1 : 0;
            if (near(p, Tolven::blue, 30))
                blue += y >= 24 ? 1 : 0;
        }
    // Only lower bounds are checked, so the test does not depend on the exact shapes of the font's
    // glyphs.
    EXPECT_GT(white, 20);
    EXPECT_GT(blue, 10);
}
