// The description records and the design's defaults: a design that gives only its pages and
// settings still builds, and the colour of modulation destinations that name no parameter.
#include <gtest/gtest.h>

#include "ui/editor/Page.h"
#include "ui/editor/PluginDesign.h"
#include "ui/editor/Section.h"
#include "ui/kit/SliderContainer.h"
#include "ui/kit/Tolven.h"

namespace
{
/** Overrides only what a product must give. */
class MinimalDesign : public PluginDesign
{
public:
    // Returns the one page, whose address is compared after build.
    std::vector<Page*> getUiStack() override { return { &page }; }
    std::map<int, ParameterUISettings> getUiSettings() override
    {
        // The counter makes each call's entry differ: the first build sees kind 1 and the second
        // sees kind 2.
        ++settingsCalls;
        // Only key 0 is returned; its connector lines are false then true.
        return { { 0, ParameterUISettings("Mix", 0 + settingsCalls, {}, {}, { false, true }, {}) } };
    }

    Section section { { { { { 0, 1.0f, 0.0f, 1.0f, {} } }, 1.0f } }, "Main", Tolven::blue, -1, -1, false, true, true };
    Page page { { { &section, 1.0f, 0, 1.0f, 0 } }, "" };
    int settingsCalls = 0;
};
} // namespace

TEST(ParameterUISettings, DefaultsFullConstructorAndCopy)
{
    const ParameterUISettings defaults;
    EXPECT_TRUE(defaults.label.empty());
    EXPECT_EQ(defaults.kind, -1);
    EXPECT_TRUE(defaults.relatedIndices.empty());
    EXPECT_TRUE(defaults.strings.empty());
    // The only default that is not empty: two false connector-line flags.
    EXPECT_EQ(defaults.connectorLines, (std::vector<bool> { false, false }));
    EXPECT_TRUE(defaults.colours.empty());
    EXPECT_EQ(defaults.colour, juce::Colours::black);
    EXPECT_EQ(defaults.container, nullptr);

    // A given empty connector-line list stays empty: the control draws no line.
    const ParameterUISettings full("Gain", 2, { 3, 4 }, { "a", "b" }, {}, { juce::Colours::red });
    EXPECT_EQ(full.label, "Gain");
    EXPECT_EQ(full.kind, 2);
    EXPECT_EQ(full.relatedIndices, (std::vector<int> { 3, 4 }));
    EXPECT_EQ(full.strings, (std::vector<std::string> { "a", "b" }));
    EXPECT_TRUE(full.connectorLines.empty());
    EXPECT_EQ(full.colours, (std::vector<juce::Colour> { juce::Colours::red }));
    // The six-argument constructor sets neither colour nor container, so they keep black and null.
    EXPECT_EQ(full.colour, juce::Colours::black);
    EXPECT_EQ(full.container, nullptr);

    // The copy keeps what the editor wrote into the entry.
    SliderContainer control("x");
    ParameterUISettings placed = full;
    placed.colour = Tolven::green;
    // Colour and container are written after construction, so the copy constructor must carry them
    // as well as the lists.
    placed.container = &control;
    const ParameterUISettings copy(placed);
    EXPECT_EQ(copy.colour, Tolven::green);
    EXPECT_EQ(copy.container, &control);
    EXPECT_EQ(copy.relatedIndices, placed.relatedIndices);
}

TEST(PluginDesign, ADesignGivingOnlyPagesAndSettingsBuildsWithTheDefaults)
{
    MinimalDesign design;
    // Construction leaves both containers empty; only build fills them.
    EXPECT_TRUE(design.uiStack.empty());
    EXPECT_TRUE(design.uiSettings.empty());
    EXPECT_EQ(design.width, 692);
    EXPECT_EQ(design.height, 330);
    EXPECT_FLOAT_EQ(design.minScale, 0.8f);
    EXPECT_FLOAT_EQ(design.maxScale, 1.5f);

    // build fills uiStack from getUiStack and uiSettings from getUiSettings. It calls
    // getUiSettings once, hence kind 1.
    design.build("tlvntest");
    ASSERT_EQ(design.uiStack.size(), 1u);
    EXPECT_EQ(design.uiStack[0], &design.page);
    ASSERT_EQ(design.uiSettings.size(), 1u);
    EXPECT_EQ(design.uiSettings.at(0).label, "Mix");
    EXPECT_EQ(design.uiSettings.at(0).kind, 1);

    // Every remaining getter falls back to PluginDesign's defaults, since MinimalDesign does not
    // override them.
    EXPECT_TRUE(design.getParameterGroups().empty());
    EXPECT_TRUE(design.getMutableGroups().empty());
    EXPECT_EQ(design.getRefreshRate(), 60);
    EXPECT_TRUE(design.getSmallLogo().isNull());
    EXPECT_TRUE(design.getTransparentLogo().isNull());
    EXPECT_EQ(design.getAppLogo(), nullptr);
    EXPECT_TRUE(design.getCategories().empty());
    EXPECT_FALSE(design.showPresetPackInfo());

    // A second build replaces the settings with a fresh map.
    design.uiSettings[7] = ParameterUISettings();
    design.build("tlvntest");
    EXPECT_EQ(design.uiSettings.size(), 1u);
    EXPECT_EQ(design.uiSettings.at(0).kind, 2);
}

TEST(PluginDesign, OnlyExactlyNoneTakesTheBackgroundColour)
{
    MinimalDesign design;
    const struct
    {
        const char* name;
        juce::Colour expected;
    } cases[] = {
        { "None", Tolven::background }, { "none", Tolven::white },  { "None ", Tolven::white },
        { "", Tolven::white },          { "NONE", Tolven::white },  { " None", Tolven::white },
        { "DryWet", Tolven::white },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string("\"") + c.name + "\"");
        EXPECT_EQ(design.getCustomColorForModulationDestination(c.name), c.expected);
    }
}
