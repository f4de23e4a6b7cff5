// The shared look: window-scaled metrics, the embedded faces and resources, the icons.
#include <gtest/gtest.h>

#include <cstring>

#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/FontData.h"
#include "ui/kit/IconPath.h"
#include "ui/kit/Tolven.h"
#include "ui/support/ControlTestSupport.h"

TEST(SharedLook, MetricsFollowTheWindowHeight)
{
    struct Case
    {
        float initial, current;
        bool keyboard, pageSelector;
        float lineWidth, margin, valueFont, header, pageSelectorHeight, keyboardHeight, ratio;
    };
    // Each row holds the initial and current heights, the keyboard and page-selector flags, then
    // the expected values. From 330 to 495 every value grows by 495 / 330 = 1.5, e.g. line width
    // 1.24132 × 1.5 = 1.86198 and header 32.0833 × 1.5 = 48.125. The ratio stays 0.902778 at both
    // heights, and is 0.694444 for initial 360 with both flags.
    const Case cases[] = {
        { 330, 330, false, false, 1.24132f, 1.82060f, 16.5509f, 32.0833f, 0, 0, 0.902778f },
        { 330, 495, false, false, 1.86198f, 2.73090f, 24.8264f, 48.1250f, 0, 0, 0.902778f },
        { 360, 360, true, true, 1.04167f, 1.52778f, 13.8889f, 35.0f, 25.0f, 50.0f, 0.694444f },
        // Shrunk far enough, lines and margins stop at 1 while the strips keep shrinking.
        { 360, 36, true, true, 1.0f, 1.0f, 1.38889f, 3.5f, 2.5f, 5.0f, 0.694444f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.initial << " -> " << c.current);
        LayoutMetrics metrics;
        metrics.initValues(c.initial, c.keyboard, c.pageSelector);
        metrics.setCurrentWindowHeight(c.current);
        EXPECT_NEAR(metrics.initialPluginRatio, c.ratio, 1e-5);
        EXPECT_NEAR(metrics.getLineWidth(), c.lineWidth, 1e-4);
        EXPECT_NEAR(metrics.getRectLineWidth(), 0.5f * c.lineWidth, 1e-4);
        EXPECT_NEAR(metrics.getHorizontalMargin(), c.margin, 1e-4);
        // The vertical margin doubles the clamped horizontal one: in the last case 2 × 1 = 2, not
        // 2 × 0.153.
        EXPECT_NEAR(metrics.getVerticalMargin(), 2.0f * c.margin, 1e-4);
        EXPECT_NEAR(metrics.getValueFont().getHeight(), c.valueFont, 1e-3);
        EXPECT_NEAR(metrics.getTitleFont().getHeight(), 1.5f * c.valueFont, 1e-3);
        EXPECT_NEAR(metrics.getHeaderHeight(), c.header, 1e-3);
        EXPECT_NEAR(metrics.getPageSelectorHeight(), c.pageSelectorHeight, 1e-3);
        EXPECT_NEAR(metrics.getKeyboardHeight(), c.keyboardHeight, 1e-3);
    }
}

TEST(SharedLook, AComponentReadsTheMetricsOfTheEditorItLiesIn)
{
    // Two editors of different heights, and a component deep inside each.
    UITest::ScopedMetrics small(330.0f);
    UITest::ScopedMetrics large(495.0f);
    juce::Component section;
    juce::Component control;
    // control is not held directly; it reads the metrics through section, which small holds.
    small.hold(section);
    section.addChildComponent(control);

    EXPECT_EQ(CommonLookAndFeel::getLineWidth(control), small.get().getLineWidth());
    EXPECT_EQ(CommonLookAndFeel::getValueFont(control).getHeight(), small.get().getValueFont().getHeight());
    EXPECT_EQ(&CommonLookAndFeel::getMetrics(small), &small.get()) << "the editor reads its own";

    // Moved into the other editor, it follows that one; the first keeps its own.
    large.hold(section);
    // These are the values of the 330 to 495 row of the table above.
    EXPECT_NEAR(CommonLookAndFeel::getLineWidth(control), 1.86198f, 1e-4);
    EXPECT_NEAR(CommonLookAndFeel::getHorizontalMargin(control), 2.73090f, 1e-4);
    EXPECT_NEAR(CommonLookAndFeel::getLineWidth(small), 1.24132f, 1e-4);

    // An editor inside another (a nested owner) serves what lies in it.
    UITest::ScopedMetrics inner(360.0f);
    large.hold(inner);
    inner.hold(section);
    // The nearest holder wins: control answers with inner's metrics, not large's, though inner
    // itself lies in large.
    EXPECT_EQ(&CommonLookAndFeel::getMetrics(control), &inner.get());

    // Outside any editor: every value 1, ratio 1; lines and margins at their minimum.
    juce::Component alone;
    // Every lone component gets the same shared defaults object; the halves and doubles below
    // follow from a line width and margin of 1.
    const auto& defaults = CommonLookAndFeel::getMetrics(alone);
    EXPECT_EQ(&defaults, &LayoutMetrics::defaults());
    EXPECT_EQ(defaults.getCurrentRatio(), 1.0f);
    EXPECT_EQ(CommonLookAndFeel::getLineWidth(alone), 1.0f);
    EXPECT_EQ(CommonLookAndFeel::getRectLineWidth(alone), 0.5f);
    EXPECT_EQ(CommonLookAndFeel::getVerticalMargin(alone), 2.0f);
    EXPECT_EQ(CommonLookAndFeel::getValueFont(alone).getHeight(), 1.0f);
    EXPECT_EQ(CommonLookAndFeel::getTitleFont(alone).getHeight(), 1.5f);
}

TEST(SharedLook, FontGettersGiveTheEmbeddedOswaldFaces)
{
    struct Case
    {
        juce::Font font;
        const char* style;
    };
    // Each getter must give a typeface named Oswald whose style matches the getter.
    const Case cases[] = { { Tolven::getFontLight(), "Light" },
                           { Tolven::getFontRegular(), "Regular" },
                           { Tolven::getFontBold(), "Bold" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.style);
        auto typeface = c.font.getTypefacePtr();
        ASSERT_NE(typeface, nullptr);
        EXPECT_EQ(typeface->getName(), "Oswald");
        EXPECT_EQ(typeface->getStyle(), c.style);
    }
}

TEST(SharedLook, NamedResourcesAreFoundByExactName)
{
    int size = -1;
    // A hit returns the data and sets size to the resource's byte count; this SVG carries a 24 by
    // 24 viewBox.
    const char* help = FontData::getNamedResource("HELP_svg", size);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(size, FontData::HELP_svgSize);
    EXPECT_NE(std::strstr(help, "viewBox=\"0 0 24 24\""), nullptr);

    // Near misses and the empty name fail and must set size to 0, overwriting the -1 written
    // before each call; nullptr behaves the same.
    for (const char* name : { "oswaldlight_ttf", "", "HELP_svgx", "nothing" })
    {
        SCOPED_TRACE(name);
        size = -1;
        EXPECT_EQ(FontData::getNamedResource(name, size), nullptr);
        EXPECT_EQ(size, 0);
    }
    size = -1;
    EXPECT_EQ(FontData::getNamedResource(nullptr, size), nullptr);
    EXPECT_EQ(size, 0);

    // Every listed name resolves to a non-empty resource and to the original filename at the same
    // index.
    for (int i = 0; i < FontData::namedResourceListSize; ++i)
    {
        FontData::getNamedResource(FontData::namedResourceList[i], size);
        EXPECT_GT(size, 0) << FontData::namedResourceList[i];
        EXPECT_STREQ(FontData::getNamedResourceOriginalFilename(FontData::namedResourceList[i]),
                     FontData::originalFilenames[i]);
    }
    // Identity, not text: an equal string elsewhere is not a table entry.
    const std::string copy = FontData::namedResourceList[0];
    EXPECT_EQ(FontData::getNamedResourceOriginalFilename(copy.c_str()), nullptr);
}

TEST(SharedLook, ArtworkDecodes)
{
    for (auto [svg, size] : { std::pair { FontData::TOLVEN_svg, FontData::TOLVEN_svgSize },
                              std::pair { FontData::HELP_svg, FontData::HELP_svgSize } })
    {
        // Both SVGs must decode to a drawable with non-empty bounds, and the PNG to a valid image
        // with an alpha channel.
        auto drawable = juce::Drawable::createFromImageData(svg, static_cast<size_t>(size));
        ASSERT_NE(drawable, nullptr);
        EXPECT_FALSE(drawable->getDrawableBounds().isEmpty());
    }
    auto user = juce::ImageFileFormat::loadFrom(FontData::USER_png, static_cast<size_t>(FontData::USER_pngSize));
    EXPECT_TRUE(user.isValid());
    EXPECT_TRUE(user.hasAlphaChannel());
}

TEST(IconPaths, StarSitsOnTheBoxHeight)
{
    StarPath star;
    // In a 40 by 20 box the star centres near x 10, half the height, has its top at 10 - 0.35 × 20
    // = 3 and ends before x 20, so it is sized by the height and not by the 40 width.
    const auto bounds = star.path(0, 0, 40, 20).getBounds();
    EXPECT_NEAR(bounds.getCentreX(), 10.0f, 0.8f);
    EXPECT_NEAR(bounds.getY(), 10.0f - 0.35f * 20.0f, 1e-3);
    EXPECT_LT(bounds.getRight(), 20.0f);
}

TEST(IconPaths, EveryIconFillsItsBoxAndDependsOnlyOnItsSize)
{
    UndoPath undo;
    DicePath dice;
    WebUrlPath web;
    StarPath star;
    PresetPackPath pack;
    // For each icon, the same 30 by 30 box at (0, 0) and at (100, 50) must give equal bounds, so
    // the origin does not move the path; the bounds must also lie within a box at the origin.
    for (IconPath* icon : std::initializer_list<IconPath*> { &undo, &dice, &web, &star, &pack })
    {
        const auto a = icon->path(0, 0, 30, 30).getBounds();
        const auto b = icon->path(100, 50, 30, 30).getBounds();
        EXPECT_EQ(a, b);
        EXPECT_TRUE(juce::Rectangle<float>(0, 0, 30, 30).contains(a));
        EXPECT_GT(a.getWidth(), 0.0f);
        // A zero-height box flattens the icon in y.
        EXPECT_EQ(icon->path(0, 0, 30, 0).getBounds().getHeight(), 0.0f);
    }
}
