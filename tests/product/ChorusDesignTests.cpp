// The chorus's editor description: its settings and columns tables, logo, page and group;
// and its page built by the factory from the real processor's parameter tree, laid out at
// the design size with every control inside its section, and painted.
#include <gtest/gtest.h>

#include <memory>

#include "plugin/PluginProcessor.h"
#include "product/ChorusDesign.h"
#include "product/ChorusLogo.h"
#include "product/ChorusParameterList.h"
#include "product/ChorusProcessor.h"
#include "product/ContainerBuilder.h"
#include "dsp/kernel/DSPKernel.h"
#include "dsp/parameters/ParameterList.h"
#include "ui/editor/Page.h"
#include "ui/editor/Section.h"
#include "ui/kit/KnobContainer.h"
#include "ui/kit/OnOffContainer.h"
#include "ui/kit/RadioContainer.h"
#include "ui/kit/SliderContainer.h"
#include "ui/kit/Tolven.h"
#include "ui/support/ControlTestSupport.h"
#include "ui/support/UITestProcessor.h"
#include "ui/support/ViewTestSupport.h"
#include "ui/views/FilterContainer.h"
#include "ui/views/MultiOscilloscopeContainer.h"

namespace
{
using Id = ChorusParameterList::Id;

/** The design with its group deleted at the end, as its user (the editor) does. */
struct OwnedDesign
{
    // Builds the design under a fixed product id; every test that uses OwnedDesign sees the same
    // tables.
    OwnedDesign() { design.build("tlvnchorus"); }
    // Deletes each group that getParameterGroups returns, so the test owns the groups the same way
    // the editor does; the ChorusPage fixture does the same in its destructor.
    ~OwnedDesign()
    {
        for (auto* group : design.getParameterGroups())
            delete group;
    }
    ChorusDesign design;
};

/** A column entry as (index, height, gap, width in columns). */
struct Entry
{
    int index;
    float height;
    float gap;
    float widthInColumns;
    // Compares fields with exact float equality; the expected tables only use small whole numbers
    // such as 1, 2 and 3, which a float holds exactly.
    bool operator==(const Entry& o) const
    {
        return index == o.index && height == o.height && gap == o.gap && widthInColumns == o.widthInColumns;
    }
};

// Turns a section's columns into one vector of entries per column for a single EXPECT_EQ. Along
// the way it checks that every column has width 1 and that no unit has linked indices, so those
// rules need no field in the expected tables.
std::vector<std::vector<Entry>> entriesOf(const Section& section)
{
    std::vector<std::vector<Entry>> result;
    for (const auto& column : section.columns)
    {
        EXPECT_EQ(column.width, 1.0f);
        // Adds the inner vector before looking at the parameters, so a column with no parameters
        // still appears as an empty vector and changes the comparison.
        auto& entries = result.emplace_back();
        for (const auto& u : column.parameters)
        {
            EXPECT_TRUE(u.linkedIndices.empty());
            entries.push_back({ u.parameterIndex, u.height, u.gapBefore, u.widthInColumns });
        }
    }
    return result;
}

// Sits in the same namespace as Entry so googletest finds it by argument-dependent lookup; a
// failing comparison then prints {index, height, gap, width} instead of raw bytes.
void PrintTo(const Entry& e, std::ostream* os)
{
    *os << "{" << e.index << ", " << e.height << ", " << e.gap << ", " << e.widthInColumns << "}";
}
} // namespace

TEST(ChorusDesign, SettingsTable)
{
    OwnedDesign owned;
    const auto& settings = owned.design.uiSettings;
    // Gives each described entry its label, stored kind number, related indices and option
    // strings. The filter frequency names the resonance as its related index, so the resonance
    // needs no row of its own.
    const struct
    {
        int index;
        const char* label;
        int kind;
        std::vector<int> related;
        std::vector<std::string> strings;
    } expected[] = {
        { Id::DryWet, "Dry/Wet", 0, {}, {} },
        { Id::InputGain, "Gain", 2, {}, {} },
        { Id::InputFilterFrequency, "Filter", 11, { Id::InputFilterResonance }, {} },
        { Id::InputFilterType, "Filter Type", 13, {}, { "lowshelf", "hipass" } },
        { Id::DelayTime, "Time", 2, {}, {} },
        { Id::DelayLineCount, "Delay Lines", 2, {}, {} },
        { Id::DelayLinesOffset, "Offset", 2, {}, {} },
        { Id::StereoWidth, "Width", 2, {}, {} },
        { Id::Feedback, "Feedback", 2, {}, {} },
        { Id::ModulationRate, "Rate", 2, {}, {} },
        { Id::EqualDepths, "", 4, {}, { "=", "=" } },
        { Id::ModulationDepthLeft, "Left Depth", 2, {}, {} },
        { Id::ModulationDepthRight, "Right Depth", 2, {}, {} },
        { Id::Oscilloscope, "", 17, {}, {} },
    };
    // Fourteen rows are expected, and the resonance index must have no settings entry at all.
    EXPECT_EQ(settings.size(), 14u);
    EXPECT_EQ(settings.count(Id::InputFilterResonance), 0u);
    for (const auto& e : expected)
    {
        SCOPED_TRACE(e.index);
        // Uses ASSERT so that settings.at below is never reached for a missing index.
        ASSERT_EQ(settings.count(e.index), 1u);
        const auto& s = settings.at(e.index);
        EXPECT_EQ(s.label, e.label);
        EXPECT_EQ(s.kind, e.kind);
        EXPECT_EQ(s.relatedIndices, e.related);
        EXPECT_EQ(s.strings, e.strings);
        // Every entry keeps the same defaults: two false connector lines, no colour list, black as
        // its colour and no prebuilt container.
        EXPECT_EQ(s.connectorLines, (std::vector<bool> { false, false }));
        EXPECT_TRUE(s.colours.empty());
        EXPECT_EQ(s.colour, juce::Colours::black);
        EXPECT_EQ(s.container, nullptr);
    }
}

TEST(ChorusDesign, SectionsColumnsPageAndGroup)
{
    OwnedDesign owned;
    auto& d = owned.design;
    // The design size of 692 by 330 is also used by the fixture for the page bounds and for the
    // painted image.
    EXPECT_EQ(d.width, 692);
    EXPECT_EQ(d.height, 330);
    EXPECT_FLOAT_EQ(d.minScale, 0.8f);
    EXPECT_FLOAT_EQ(d.maxScale, 1.5f);
    EXPECT_EQ(d.getRefreshRate(), 60);

    const struct
    {
        Section* section;
        const char* title;
        juce::Colour colour;
        std::vector<std::vector<Entry>> columns;
    } sections[] = {
        { d.inputSection, "INPUT", Tolven::green, { { { 3, 2, 0, 2 }, { 1, 1, 0, 1 } }, { { 4, 1, 2, 1 } } } },
        { d.chorusSection,
          "CHORUS",
          Tolven::blue,
          { { { 6, 1, 0, 1 }, { 5, 1, 0, 1 }, { 10, 1, 0, 1 } },
            { { 14, 2, 0, 3 }, { 12, 1, 0, 1 } },
            { { 11, 1, 2, 1 } },
            { { 13, 1, 2, 1 } },
            { { 7, 1, 0, 1 }, { 8, 1, 0, 1 }, { 9, 1, 0, 1 } } } },
        { d.mixSection, "MIX", juce::Colours::grey, { { { 0, 1, 0, 1 } } } },
    };
    for (const auto& s : sections)
    {
        SCOPED_TRACE(s.title);
        // An ASSERT inside the loop ends the whole test, so a null section is never dereferenced.
        ASSERT_NE(s.section, nullptr);
        EXPECT_EQ(s.section->title, s.title);
        EXPECT_EQ(s.section->colour, s.colour);
        // The value -1 for both the state and LED indices means no section is tied to a switch
        // parameter or an LED parameter.
        EXPECT_EQ(s.section->stateParameterIndex, -1);
        EXPECT_EQ(s.section->ledParameterIndex, -1);
        EXPECT_FALSE(s.section->hideTitle);
        EXPECT_TRUE(s.section->drawBackground);
        EXPECT_TRUE(s.section->greyWhenOff);
        EXPECT_EQ(s.section->stateGroup, nullptr);
        EXPECT_EQ(entriesOf(*s.section), s.columns);
    }

    ASSERT_EQ(d.uiStack.size(), 1u);
    EXPECT_EQ(d.uiStack[0], d.page);
    EXPECT_EQ(d.page->name, "");
    ASSERT_EQ(d.page->sections.size(), 3u);
    // The relative widths 2, 5 and 1 add up to 8; the layout test checks the pixel split that
    // results at 692.
    const float widths[] = { 2, 5, 1 };
    const Section* order[] = { d.inputSection, d.chorusSection, d.mixSection };
    for (std::size_t i = 0; i < 3; ++i)
    {
        const auto& u = d.page->sections[i];
        EXPECT_EQ(u.section, order[i]);
        EXPECT_EQ(u.width, widths[i]);
        EXPECT_EQ(u.row, 0);
        EXPECT_EQ(u.height, 1.0f);
        EXPECT_EQ(u.anchor, 0);
    }

    // The offset is greyed unless two, three or four delay lines run.
    const auto groups = d.getParameterGroups();
    ASSERT_EQ(groups.size(), 1u);
    auto* group = groups[0];
    EXPECT_EQ(group, d.delayLinesGroup);
    EXPECT_FALSE(group->anyMode);
    EXPECT_EQ(group->controlledIndices, (std::vector<int> { Id::DelayLinesOffset }));
    ASSERT_EQ(group->states.size(), 1u);
    EXPECT_EQ(group->states[0].parameterIndex, static_cast<int>(Id::DelayLineCount));
    EXPECT_EQ(group->states[0].values, (std::vector<int> { 2, 3, 4 }));
    // Writes the delay-line count straight into the group state for 0 to 5. The offset is shown
    // only for 2, 3 and 4, so 0, 1 and 5 all hide it.
    for (int lines = 0; lines <= 5; ++lines)
    {
        group->states[0].current = lines;
        EXPECT_EQ(group->isShown(), lines >= 2 && lines <= 4) << lines;
    }
    EXPECT_TRUE(d.getMutableGroups().empty());
}

TEST(ChorusDesign, TheLogoIsTheCompiledInSvgDocument)
{
    // Reads the compiled-in bytes using their stated size, because the data is not required to end
    // with a terminator. Only the XML prologue is checked here.
    const juce::String text = juce::String::fromUTF8(ChorusLogo::svg, ChorusLogo::svgSize);
    EXPECT_TRUE(text.startsWith("<?xml"));
    OwnedDesign owned;
    auto* logo = owned.design.getAppLogo();
    ASSERT_NE(logo, nullptr);
    // The returned pointer must be the design's own appLogo, not a separate parsed copy.
    EXPECT_EQ(logo, owned.design.appLogo.get());
    EXPECT_TRUE(logo->hasTagName("svg"));
    EXPECT_EQ(logo->getStringAttribute("viewBox"), "0 0 400 400");
    // Parsing into a drawable and finding non-empty bounds shows the document really draws
    // something.
    const auto drawable = juce::Drawable::createFromSVG(*logo);
    ASSERT_NE(drawable, nullptr);
    EXPECT_FALSE(drawable->getDrawableBounds().isEmpty());
}

namespace
{
/**
    The chorus's page as the editor builds it: the real processor (entry point), its table
    walked in index order, one control per described entry from the factory, attached to the
    tree and added to the sections that name it; laid out under the header at the design
    size.
*/
class ChorusPage : public testing::Test
{
protected:
    // Creates the processor through the plugin entry point. The dynamic_cast to a reference throws
    // std::bad_cast if the returned object is not a PluginProcessor. The design is then built from
    // that processor's product id.
    ChorusPage()
        : processorHolder(createPluginFilter()), processor(dynamic_cast<PluginProcessor&>(*processorHolder))
    {
        design.build(processor.productId);
        ContainerBuilder builder;
        for (auto* p : processor.kernel->getParameters()->parameters)
        {
            // Empty parameter slots are skipped.
            if (p == nullptr)
                continue;
            auto settings = design.uiSettings[p->id];
            // Entries with a negative kind and no container are skipped. The resonance must drop
            // out either here or where the builder returns null, because the tests expect no
            // control for it.
            if (settings.kind < 0 && settings.container == nullptr)
                continue;
            std::vector<ParameterBase*> related;
            for (int index : settings.relatedIndices)
                related.push_back(processor.kernel->getParameters()->parameters.at(static_cast<std::size_t>(index)));
            std::unique_ptr<UIContainer> control(
                builder.build(p, settings.label, settings.kind, related, settings.strings, settings.colours));
            if (control == nullptr)
                continue;
            // Each control is attached to the processor's tree state before any section receives
            // it.
            control->attach(processor.treeState);
            control->connectorLines = settings.connectorLines;
            // A control is added to every section, on every page, that contains its id. Sections
            // get the raw pointer, and the controls map keeps ownership.
            for (auto* page : design.uiStack)
                for (auto& s : page->sections)
                    if (s.section->containsParam(p->id))
                        s.section->addControl(p->id, control.get());
            controls[p->id] = std::move(control);
        }
        // initControls runs only after every control has been added, so each section sees its
        // complete set.
        for (auto* page : design.uiStack)
            for (auto& s : page->sections)
                s.section->initControls();

        headerHeight = metrics.get().getHeaderHeight();
        metrics.hold(page());
        // Places the page below the header across the full design width. Header height plus page
        // height adds up to 330.
        page().setBounds(0, static_cast<int>(headerHeight), 692, static_cast<int>(330.0f - headerHeight));
        for (int i = 0; i < 3; ++i)
            tick();
    }

    ~ChorusPage() override
    {
        // Clearing the controls first means they are destroyed before the groups are deleted and
        // before the design and processor members are destroyed.
        controls.clear();
        for (auto* group : design.getParameterGroups())
            delete group;
    }

    Page& page() { return *design.page; }

    // For each control, checkState runs first, and update runs only if that left needsUpdate set.
    void tick()
    {
        for (auto& [index, control] : controls)
        {
            control->checkState();
            if (control->needsUpdate)
                control->update();
        }
    }

    /** The window: background, the page under the header's place. */
    juce::Image paintWindow()
    {
        // The image covers the whole window but only the page is painted into it. The header area
        // stays background-coloured because the origin is moved to the page's position.
        juce::Image image(juce::Image::ARGB, 692, 330, true);
        juce::Graphics g(image);
        g.fillAll(Tolven::background);
        g.setOrigin(page().getPosition());
        page().paintEntireComponent(g, true);
        return image;
    }

    UITest::ScopedMetrics metrics;
    std::unique_ptr<juce::AudioProcessor> processorHolder;
    PluginProcessor& processor;
    ChorusDesign design;
    std::map<int, std::unique_ptr<UIContainer>> controls;
    float headerHeight = 0.0f;
};
} // namespace

TEST_F(ChorusPage, EveryDescribedEntryGetsItsControlInItsSection)
{
    // Index 2 is edited through the filter pad; the other fourteen have controls.
    EXPECT_EQ(controls.size(), 14u);
    EXPECT_EQ(controls.count(Id::InputFilterResonance), 0u);
    // Each kind from the settings table must produce its matching container class from the
    // factory.
    EXPECT_NE(dynamic_cast<SliderContainer*>(controls.at(Id::DryWet).get()), nullptr);
    EXPECT_NE(dynamic_cast<KnobContainer*>(controls.at(Id::DelayTime).get()), nullptr);
    EXPECT_NE(dynamic_cast<FilterContainer*>(controls.at(Id::InputFilterFrequency).get()), nullptr);
    EXPECT_NE(dynamic_cast<RadioContainer*>(controls.at(Id::InputFilterType).get()), nullptr);
    EXPECT_NE(dynamic_cast<OnOffContainer*>(controls.at(Id::EqualDepths).get()), nullptr);
    EXPECT_NE(dynamic_cast<MultiOscilloscopeContainer*>(controls.at(Id::Oscilloscope).get()), nullptr);

    // Lists the indices each section should hold. The size check below also rules out extra
    // controls.
    const std::pair<Section*, std::vector<int>> owners[] = {
        { design.inputSection, { 1, 3, 4 } },
        { design.chorusSection, { 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 } },
        { design.mixSection, { 0 } },
    };
    for (const auto& [section, indices] : owners)
    {
        SCOPED_TRACE(section->title);
        EXPECT_EQ(section->controls.size(), indices.size());
        for (int index : indices)
        {
            // A control's parent must be its section, and it takes the section's colour as its
            // main colour.
            EXPECT_EQ(controls.at(index)->getParentComponent(), section);
            EXPECT_EQ(controls.at(index)->getMainColor(), section->colour);
        }
    }
}

TEST_F(ChorusPage, SectionsDivideTheDesignWidthAndHoldTheirControls)
{
    // With widths 2:5:1 over 692 pixels, input gets 173, chorus gets 432 (starting at 173, out of
    // 432.5) and mix gets 86 (starting at 605).
    const int pageHeight = static_cast<int>(330.0f - headerHeight);
    EXPECT_EQ(page().getBounds(), juce::Rectangle<int>(0, static_cast<int>(headerHeight), 692, pageHeight));
    EXPECT_EQ(design.inputSection->getBounds(), juce::Rectangle<int>(0, 0, 173, pageHeight));
    EXPECT_EQ(design.chorusSection->getBounds(), juce::Rectangle<int>(173, 0, 432, pageHeight));
    EXPECT_EQ(design.mixSection->getBounds(), juce::Rectangle<int>(605, 0, 86, pageHeight));

    for (auto* section : { design.inputSection, design.chorusSection, design.mixSection })
    {
        SCOPED_TRACE(section->title);
        // The area controls may use is the content area minus the title strip.
        const auto inside = section->contentArea.withTrimmedTop(static_cast<int>(section->titleHeight));
        std::vector<juce::Rectangle<int>> placed;
        for (const auto& [index, control] : section->controls)
        {
            SCOPED_TRACE(index);
            const auto r = control->getBounds();
            EXPECT_FALSE(r.isEmpty());
            EXPECT_TRUE(section->getLocalBounds().contains(r)) << r.toString().toStdString();
            // Widths and heights round up by one pixel so that neighbours leave no gap.
            EXPECT_TRUE(inside.expanded(1).contains(r)) << r.toString().toStdString();
            // Neighbouring controls may overlap by at most one pixel in either direction, which
            // comes from rounding up.
            for (const auto& other : placed)
            {
                const auto overlap = r.getIntersection(other);
                EXPECT_TRUE(overlap.getWidth() <= 1 || overlap.getHeight() <= 1)
                    << r.toString().toStdString() << " over " << other.toString().toStdString();
            }
            placed.push_back(r);
        }
    }

    // CHORUS: five columns and three rows; the display covers columns 2 to 4 over the upper
    // two rows, the link and the right depth stand under it in columns 3 and 4.
    const auto& chorus = *design.chorusSection;
    const auto display = controls.at(Id::Oscilloscope)->getBounds();
    const auto left = controls.at(Id::ModulationDepthLeft)->getBounds();
    const auto link = controls.at(Id::EqualDepths)->getBounds();
    const auto right = controls.at(Id::ModulationDepthRight)->getBounds();
    const auto lines = controls.at(Id::DelayLineCount)->getBounds();
    const auto offset = controls.at(Id::DelayLinesOffset)->getBounds();
    // unitW is one fifth of the chorus content width. For example, a content width of 420 gives a
    // unitW of 84: the display then starts 84 pixels into the content area and is int(3 * 84 + 1)
    // = 253 pixels wide.
    const float unitW = static_cast<float>(chorus.contentArea.getWidth()) / 5.0f;
    EXPECT_EQ(display.getX(), static_cast<int>(static_cast<float>(chorus.contentArea.getX()) + unitW));
    EXPECT_EQ(display.getWidth(), static_cast<int>(3.0f * unitW + 1.0f));
    EXPECT_EQ(display.getY(), lines.getY());
    EXPECT_EQ(left.getX(), display.getX());
    EXPECT_EQ(link.getY(), left.getY());
    EXPECT_EQ(right.getY(), left.getY());
    EXPECT_LT(left.getX(), link.getX());
    EXPECT_LT(link.getX(), right.getX());
    // Subtracting one pixel allows for the rounding overlap between the display and the row
    // beneath it.
    EXPECT_LE(display.getBottom() - 1, left.getY());
    EXPECT_EQ(offset.getY(), lines.getY());
    EXPECT_LE(display.getRight() - 1, offset.getX());
}

TEST_F(ChorusPage, ThePaintedPageShowsEverySection)
{
    const auto image = paintWindow();
    UITest::saveScreenshot(image, "chorus-page");

    // Each section draws its tinted background and its own colour somewhere: no blank area.
    for (auto* section : { design.inputSection, design.chorusSection, design.mixSection })
    {
        SCOPED_TRACE(section->title);
        // Section bounds are relative to the page, so adding the page position gives image
        // coordinates.
        const auto area = section->getBounds() + page().getPosition();
        int differing = 0;
        // Samples every third pixel along both axes.
        for (int y = area.getY(); y < area.getBottom(); y += 3)
            for (int x = area.getX(); x < area.getRight(); x += 3)
                if (image.getPixelAt(x, y) != Tolven::background)
                    ++differing;
        // samples approximates how many points the loop visits; more than half of them must differ
        // from the window background.
        const int samples = (area.getWidth() / 3) * (area.getHeight() / 3);
        EXPECT_GT(differing, samples / 2);
    }
}
