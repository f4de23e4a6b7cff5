// The button drawing: toggle texts, the off outline and the on fill with the grey state,
// icon mode, the power symbol and the text button's pill.
#include <gtest/gtest.h>

#include "ui/kit/ButtonLookAndFeel.h"
#include "ui/kit/CustomButton.h"
#include "ui/kit/Tolven.h"
#include "ui/support/ControlTestSupport.h"

namespace
{
// Owns a look and a toggle drawn with it. The destructor clears the button's look first, so the
// button never points at a destroyed look.
struct DrawnToggle
{
    DrawnToggle(const char* text, int width, int height)
    {
        button.setButtonText(text);
        button.setLookAndFeel(&look);
        button.setBounds(0, 0, width, height);
    }
    ~DrawnToggle() { button.setLookAndFeel(nullptr); }

    // Sets the state without notifying anyone, then captures the button as drawn.
    juce::Image paint(bool on)
    {
        button.setToggleState(on, juce::dontSendNotification);
        return UITest::snapshot(button);
    }

    ButtonLookAndFeel look;
    CustomToggleButton button;
};

// Both colour checks use loose thresholds so that antialiased edge pixels still count.
bool isBlackish(juce::Colour p)
{
    return p.getAlpha() > 200 && p.getRed() < 70 && p.getGreen() < 70 && p.getBlue() < 70;
}

bool isBluish(juce::Colour p)
{
    return p.getAlpha() > 60 && p.getBlue() > 150 && p.getRed() < 90;
}
} // namespace

TEST(ButtonLook, ToggleTexts)
{
    struct Case
    {
        const char* text;
        bool on;
        int maxCharacters;
        const char* shown;
    };
    // Empty text gives ON or OFF by state, while given text shows in both states. maxCharacters
    // cuts the text to that length, with 0 and -1 meaning no limit; "OF" is OFF cut to 2.
    const Case cases[] = {
        { "", true, -1, "ON" },    { "", false, -1, "OFF" }, { "=", true, -1, "=" }, { "=", false, -1, "=" },
        { "ABCD", false, 3, "ABC" }, { "ABCD", false, 0, "ABCD" }, { "ABCD", true, -1, "ABCD" }, { "", false, 2, "OF" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" " << c.on << ' ' << c.maxCharacters);
        ButtonLookAndFeel look;
        look.maxTextCharacterCount = c.maxCharacters;
        juce::ToggleButton button(c.text);
        button.setToggleState(c.on, juce::dontSendNotification);
        EXPECT_EQ(look.getToggleText(button), c.shown);
    }
}

TEST(ButtonLook, ToggleIsOutlinedWhenOffAndFilledWhenOn)
{
    UITest::ScopedMetrics metrics(495.0f); // outlines about a pixel wide
    // The centre of the 60 x 30 button, where the toggle's text is drawn.
    const juce::Rectangle<int> textArea(15, 5, 30, 20);
    for (bool grey : { false, true })
    {
        SCOPED_TRACE(grey ? "grey" : "active");
        DrawnToggle toggle("=", 60, 30);
        metrics.hold(toggle.button);
        toggle.look.isGrey = grey;
        // Grey draws at 0.4 opacity. The outline pixel at the top centre is expected near 0.93 of
        // that, within 30.
        const float alpha = grey ? 0.4f : 1.0f;

        // When off, the top edge is outlined, the inside is empty and the text is blue.
        auto image = toggle.paint(false);
        EXPECT_NEAR(image.getPixelAt(30, 0).getAlpha(), alpha * 0.93f * 255.0f, 30.0f) << "outline";
        EXPECT_GT(image.getPixelAt(30, 0).getBlue(), 150);
        EXPECT_LT(image.getPixelAt(5, 15).getAlpha(), 10) << "no fill";
        EXPECT_GT(UITest::countPixels(image, textArea, isBluish), 0) << "text in the main colour";

        // When on, the inside is filled at full or grey opacity and the text is black.
        image = toggle.paint(true);
        EXPECT_NEAR(image.getPixelAt(5, 15).getAlpha(), alpha * 255.0f, 6.0f) << "fill";
        EXPECT_GT(image.getPixelAt(5, 15).getBlue(), 150);
        EXPECT_GT(UITest::countPixels(image, textArea, isBlackish), 0) << "black text, also when grey";
    }
}

TEST(ButtonLook, IconModeDrawsTheNamedCurveOverTheBox)
{
    UITest::ScopedMetrics metrics(495.0f);
    // 60 x 40: X0 = 9, X1 = 51, Wi = 42; the low shelf runs at y 23, then at y 15.
    DrawnToggle lowshelf("lowshelf", 60, 40);
    metrics.hold(lowshelf.button);
    lowshelf.look.isWaveform = true;
    for (bool on : { false, true })
    {
        SCOPED_TRACE(on ? "on" : "off");
        const auto image = lowshelf.paint(on);
        // Points on the curve are white in both states, while the corner of the box turns blue
        // only when on.
        EXPECT_TRUE(UITest::isWhitish(image.getPixelAt(14, 23)));
        EXPECT_TRUE(UITest::isWhitish(image.getPixelAt(46, 15)));
        EXPECT_EQ(UITest::isColour(image.getPixelAt(4, 35), Tolven::blue), on) << "filled only when on";
    }

    // "xyz" names no curve, so nothing may be drawn inside the box.
    DrawnToggle unnamed("xyz", 60, 40);
    metrics.hold(unnamed.button);
    unnamed.look.isWaveform = true;
    const auto image = unnamed.paint(false);
    EXPECT_EQ(UITest::countPixels(image, { 3, 3, 54, 34 }, [](juce::Colour p) { return p.getAlpha() > 10; }), 0)
        << "a text that names no icon leaves the box empty";
}

TEST(ButtonLook, PowerModeDrawsNoBoxAndDimsWhenOff)
{
    UITest::ScopedMetrics metrics(495.0f);
    DrawnToggle power("", 40, 40);
    metrics.hold(power.button);
    power.look.isStateButton = true;
    power.look.isWaveform = true;
    for (bool on : { false, true })
    {
        SCOPED_TRACE(on ? "on" : "off");
        const auto image = power.paint(on);
        // Power mode leaves the corner transparent. The stem pixel is drawn at full opacity when
        // on and at 0.4 when off.
        EXPECT_EQ(image.getPixelAt(2, 2).getAlpha(), 0) << "no box";
        // The symbol's stem runs from the centre up to the top of its 24-pixel square.
        EXPECT_NEAR(image.getPixelAt(20, 13).getAlpha(), (on ? 1.0f : 0.4f) * 255.0f, 20.0f);
        EXPECT_GT(image.getPixelAt(20, 13).getBlue(), 150);
    }
}

TEST(ButtonLook, TextButtonIsAPillThatTurnsWhiteWhenPressed)
{
    ButtonLookAndFeel look;
    CustomTextButton button("ALL");
    button.setBounds(0, 0, 80, 20);
    // Draws only the background into a fresh transparent 80 x 20 image, with the given colour red.
    auto background = [&](bool highlighted, bool down)
    {
        juce::Image image(juce::Image::ARGB, 80, 20, true);
        juce::Graphics g(image);
        look.drawButtonBackground(g, button, juce::Colours::red, highlighted, down);
        return image;
    };
    auto image = background(false, false);
    // A corner radius of half the 20-pixel height leaves the corner nearly transparent.
    EXPECT_LT(image.getPixelAt(0, 0).getAlpha(), 40) << "rounded by half the height";
    EXPECT_TRUE(UITest::isColour(image.getPixelAt(10, 10), Tolven::blue, 5));
    EXPECT_TRUE(UITest::isColour(background(true, false).getPixelAt(10, 10), Tolven::blue.brighter(0.4f), 5));
    EXPECT_TRUE(UITest::isColour(background(false, true).getPixelAt(10, 10), juce::Colours::white, 5));
    look.isGrey = true;
    // Grey draws at 0.4 opacity: 0.4 x 255 = 102.
    EXPECT_NEAR(background(false, false).getPixelAt(10, 10).getAlpha(), 102, 3);
}
