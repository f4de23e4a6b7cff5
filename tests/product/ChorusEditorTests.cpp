// The chorus's editor as a host opens it: the real processor built through the plug-in's entry
// point and its createEditor, on a fresh temporary home folder, with the message loop pumped
// (the processor's queued writes and the tree's undo steps arrive on timers). The controls by
// index and section, the overlays, the window size across resizes and reopenings, the undo
// buttons, the greyed offset, the filter view's type, the equal depths, the value editor from
// a right click, the header's preset name, and the window painted.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "dsp/kernel/DSPKernel.h"
#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterList.h"
#include "plugin/PluginProcessor.h"
#include "presets/Preset.h"
#include "presets/PresetManager.h"
#include "presets/PresetManagerTestSupport.h"
#include "product/ChorusDesign.h"
#include "product/ChorusEditor.h"
#include "product/ChorusProcessor.h"
#include "ui/editor/AboutOverlay.h"
#include "ui/editor/AlertOverlay.h"
#include "ui/editor/ControlEditorOverlay.h"
#include "ui/editor/Page.h"
#include "ui/editor/PageSelector.h"
#include "ui/editor/PluginHeader.h"
#include "ui/editor/PresetBrowser.h"
#include "ui/editor/Section.h"
#include "ui/kit/KnobContainer.h"
#include "ui/kit/OnOffContainer.h"
#include "ui/kit/RadioContainer.h"
#include "ui/kit/SliderContainer.h"
#include "ui/kit/UndoStep.h"
#include "ui/support/UITestProcessor.h"
#include "ui/support/ViewTestSupport.h"
#include "ui/views/FilterContainer.h"
#include "ui/views/MultiOscilloscopeContainer.h"
#include "support/Watchdog.h"

namespace
{
using Index = ChorusEditor::Index;

/** Counts the gestures around each host parameter's changes, as a host sees them. */
struct GestureCounter : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override { ++begun[index]; }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override { ++ended[index]; }
    std::map<int, int> begun;
    std::map<int, int> ended;
};

class ChorusEditorTest : public testing::Test
{
protected:
    ~ChorusEditorTest() override { editor.reset(); }

    PluginProcessor& processor() { return *static_cast<PluginProcessor*>(processorHolder.get()); }
    PresetManager& library() { return *processor().presetManager; }

    ChorusEditor& open()
    {
        editor.reset(processorHolder->createEditor());
        auto* chorus = dynamic_cast<ChorusEditor*>(editor.get());
        EXPECT_NE(chorus, nullptr) << "the product's own editor, not the generic one";
        return *chorus;
    }
    ChorusEditor& chorus() { return *static_cast<ChorusEditor*>(editor.get()); }
    void close() { editor.reset(); }

    /** The editor's refresh tick. */
    void tick() { chorus().timerCallback(); }

    /** Lets the processor's queued writes (60 Hz) and the tree's timers run, then ticks. */
    void settle()
    {
        UITest::pumpMessages(80);
        if (editor != nullptr)
            tick();
    }

    juce::RangedAudioParameter* host(int index)
    {
        return processor().treeState.getParameter(processor().kernel->getParameters()->parameters.at(
            static_cast<size_t>(index))->name);
    }
    float value(int index) { return processor().getParameterValue(index); }
    /** A host's change of a plain value (no gesture, no undo step of its own). */
    void set(int index, float plain) { host(index)->setValueNotifyingHost(host(index)->convertTo0to1(plain)); }

    juce::Image paint()
    {
        juce::Image image(juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        juce::Graphics g(image);
        editor->paintEntireComponent(g, true);
        return image;
    }

    presettest::TemporaryHome home;
    std::unique_ptr<juce::AudioProcessor> processorHolder { createPluginFilter() };
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
} // namespace

TEST_F(ChorusEditorTest, EveryDescribedParameterHasItsControlInItsSection)
{
    auto& e = open();
    auto* design = dynamic_cast<ChorusDesign*>(e.getDesign());
    ASSERT_NE(design, nullptr);

    struct Expected
    {
        int index;
        Section* section;
        const char* id;
        bool (*isKind)(UIContainer*);
    };
    const auto knob = [](UIContainer* c) { return dynamic_cast<KnobContainer*>(c) != nullptr; };
    const Expected expected[] = {
        { Index::DryWet, design->mixSection, "DryWet",
          [](UIContainer* c) { return dynamic_cast<SliderContainer*>(c) != nullptr && dynamic_cast<KnobContainer*>(c) == nullptr; } },
        { 1, design->inputSection, "InputGain", knob },
        { Index::InputFilterFrequency, design->inputSection, "InputFilterFrequency",
          [](UIContainer* c) { return dynamic_cast<FilterContainer*>(c) != nullptr; } },
        { Index::InputFilterType, design->inputSection, "InputFilterType",
          [](UIContainer* c) { return dynamic_cast<RadioContainer*>(c) != nullptr; } },
        { Index::DelayTime, design->chorusSection, "DelayTime", knob },
        { Index::DelayLineCount, design->chorusSection, "DelayLineCount", knob },
        { Index::DelayLinesOffset, design->chorusSection, "DelayLinesOffset", knob },
        { Index::StereoWidth, design->chorusSection, "StereoWidth", knob },
        { Index::Feedback, design->chorusSection, "Feedback", knob },
        { Index::ModulationRate, design->chorusSection, "ModulationRate", knob },
        { Index::EqualDepths, design->chorusSection, "EqualDepths",
          [](UIContainer* c) { return dynamic_cast<OnOffContainer*>(c) != nullptr; } },
        { Index::ModulationDepthLeft, design->chorusSection, "ModulationDepthLeft", knob },
        { Index::ModulationDepthRight, design->chorusSection, "ModulationDepthRight", knob },
        { Index::Oscilloscope, design->chorusSection, "Oscilloscope",
          [](UIContainer* c) { return dynamic_cast<MultiOscilloscopeContainer*>(c) != nullptr; } },
    };
    EXPECT_EQ(e.controls.size(), std::size(expected)) << "InputFilterResonance has no control of its own";
    EXPECT_EQ(e.getControl(2), nullptr);
    for (const auto& x : expected)
    {
        SCOPED_TRACE(x.id);
        auto* control = e.getControl(x.index);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(x.isKind(control));
        EXPECT_EQ(control->getParentComponent(), x.section);
        EXPECT_EQ(control->getComponentID(), x.id) << "found by its parameter's name";
        EXPECT_EQ(control->delegate, &e);
        EXPECT_TRUE(control->isVisible());
        EXPECT_FALSE(control->getBounds().isEmpty());
        EXPECT_TRUE(x.section->getLocalBounds().contains(control->getBounds()));
    }

    // Header on top, the one page under it, no page selector, the overlays last, hidden.
    auto* header = e.getHeader();
    const int headerHeight = header->getHeight();
    EXPECT_EQ(header->getBounds(), juce::Rectangle<int>(0, 0, e.getWidth(), headerHeight));
    const juce::Rectangle<int> pageArea(0, headerHeight, e.getWidth(), e.getHeight() - headerHeight);
    EXPECT_TRUE(pageArea.contains(design->page->getBounds()));
    EXPECT_EQ(design->page->getY(), headerHeight);
    EXPECT_GE(design->page->getBottom(), e.getHeight() - 1);
    EXPECT_EQ(e.getPageSelector()->getParentComponent(), nullptr);

    auto& overlays = header->getOverlaysManager();
    const std::vector<juce::Component*> order { e.getValueEditor(), header->getPresetBrowser(),
                                                overlays.getAlertOverlay(), overlays.getAboutOverlay() };
    const int n = e.getNumChildComponents();
    ASSERT_GE(n, 6);
    for (size_t i = 0; i < order.size(); ++i)
    {
        SCOPED_TRACE(static_cast<int>(i));
        auto* overlay = order[i];
        EXPECT_EQ(e.getIndexOfChildComponent(overlay), e.getIndexOfChildComponent(order[0]) + static_cast<int>(i))
            << "value editor, browser, alert, about: later ones on top";
        EXPECT_GT(e.getIndexOfChildComponent(overlay), e.getIndexOfChildComponent(design->page));
        EXPECT_FALSE(overlay->isVisible());
        EXPECT_EQ(overlay->getBounds(), pageArea) << "the page area, not the header";
    }
}

TEST(ChorusEditorSize, TheFirstSizeFollowsTheDisplayWithinTheLimits)
{
    ChorusDesign design;
    const std::pair<std::optional<int>, juce::Rectangle<int>> cases[] = {
        { std::nullopt, { 692, 330 } }, { 1440, { 692, 330 } }, { 3840, { 692, 330 } },
        { 800, { 640, 305 } },          { 691, { 553, 264 } },   { 320, { 553, 264 } },
    };
    for (const auto& [display, size] : cases)
    {
        SCOPED_TRACE(display.value_or(-1));
        EXPECT_EQ(Editor::initialSize(design, display), size);
    }
}

TEST_F(ChorusEditorTest, TheSizeIsKeptAcrossResizesAndReopenings)
{
    auto& first = open();
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const auto expected = Editor::initialSize(*first.getDesign(),
                                              display != nullptr ? std::optional<int>(display->userArea.getWidth())
                                                                 : std::nullopt);
    EXPECT_EQ(first.getWidth(), expected.getWidth());
    EXPECT_EQ(first.getHeight(), expected.getHeight());
    const float metricsHeight = first.getLayoutMetrics().initialWindowHeight;
    EXPECT_EQ(metricsHeight, static_cast<float>(expected.getHeight()));

    auto* constrainer = first.getConstrainer();
    ASSERT_NE(constrainer, nullptr);
    EXPECT_EQ(constrainer->getMinimumWidth(), 553);
    EXPECT_EQ(constrainer->getMinimumHeight(), 264);
    EXPECT_EQ(constrainer->getMaximumWidth(), 1038);
    EXPECT_EQ(constrainer->getMaximumHeight(), 495);
    EXPECT_NEAR(constrainer->getFixedAspectRatio(), 692.0 / 330.0, 1e-9);
    EXPECT_TRUE(first.isResizable());

    first.setSize(900, 429);
    EXPECT_EQ(processor().editorWidth, 900.0f);
    close();

    auto& second = open();
    EXPECT_EQ(second.getWidth(), 900);
    EXPECT_EQ(second.getHeight(), 429);
    EXPECT_EQ(second.getLayoutMetrics().initialWindowHeight, metricsHeight) << "the metrics stay the first editor's";
    EXPECT_EQ(second.getLayoutMetrics().currentWindowHeight, 429.0f);
    EXPECT_EQ(second.getHeader()->getWidth(), 900);
}

TEST_F(ChorusEditorTest, UndoAndRedoAreEnabledOnlyWhenThereIsAStep)
{
    auto& e = open();
    auto* header = e.getHeader();
    tick();
    EXPECT_FALSE(header->undoButton.isEnabled());
    EXPECT_FALSE(header->redoButton.isEnabled());

    // A control's edit: an undo step, then the value; one tick shows it.
    beginUndoStep(processor().treeState);
    set(Index::DryWet, 70.0f);
    tick();
    EXPECT_TRUE(header->undoButton.isEnabled());
    EXPECT_FALSE(header->redoButton.isEnabled());

    header->undoButton.triggerClick();
    UITest::pumpMessages(5);
    tick();
    EXPECT_NEAR(value(Index::DryWet), 50.0f, 1e-3f);
    EXPECT_FALSE(header->undoButton.isEnabled());
    EXPECT_TRUE(header->redoButton.isEnabled());

    header->redoButton.triggerClick();
    UITest::pumpMessages(5);
    tick();
    EXPECT_NEAR(value(Index::DryWet), 70.0f, 1e-3f);
    EXPECT_TRUE(header->undoButton.isEnabled());

    // Randomize is one step: one undo brings every value back.
    std::vector<float> before;
    for (int i = 0; i < 14; ++i)
        before.push_back(value(i));
    header->randomizeButton.triggerClick();
    UITest::pumpMessages(5);
    tick();
    header->undoButton.triggerClick();
    UITest::pumpMessages(5);
    for (int i = 0; i < 14; ++i)
        EXPECT_NEAR(value(i), before[static_cast<size_t>(i)], 1e-3f) << i;
}

TEST_F(ChorusEditorTest, OffsetIsGreyWithOneDelayLine)
{
    set(Index::DelayLineCount, 1.0f);
    auto& e = open();
    auto* offset = e.getControl(Index::DelayLinesOffset);
    EXPECT_TRUE(offset->isGrey) << "at opening";

    const std::pair<float, bool> cases[] = { { 2.0f, false }, { 1.0f, true }, { 4.0f, false }, { 3.0f, false } };
    for (const auto& [lines, grey] : cases)
    {
        SCOPED_TRACE(lines);
        set(Index::DelayLineCount, lines);
        tick();
        EXPECT_EQ(offset->isGrey, grey);
    }
    EXPECT_FALSE(e.getControl(Index::DelayTime)->isGrey);
}

TEST_F(ChorusEditorTest, TheFilterViewFollowsTheFilterType)
{
    for (const auto& [type, shape] : { std::pair { 1.0f, BiquadFilterType::HighPass },
                                       std::pair { 0.0f, BiquadFilterType::LowShelf } })
    {
        SCOPED_TRACE(type);
        set(Index::InputFilterType, type);
        auto& e = open();
        auto* filter = dynamic_cast<FilterContainer*>(e.getControl(Index::InputFilterFrequency));
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->view->getType(), shape) << "at opening";

        set(Index::InputFilterType, 1.0f - type);
        EXPECT_NE(filter->view->getType(), shape) << "on change";
        close();
    }
}

TEST_F(ChorusEditorTest, EqualDepthsFollowEachOtherWithoutEcho)
{
    auto& e = open();
    auto* curves = dynamic_cast<MultiOscilloscopeContainer*>(e.getControl(Index::Oscilloscope))->curvesComponent;
    ASSERT_GT(value(Index::EqualDepths), 0.5f);
    GestureCounter gestures;
    processor().addListener(&gestures);
    const int left = host(Index::ModulationDepthLeft)->getParameterIndex();
    const int right = host(Index::ModulationDepthRight)->getParameterIndex();

    // Left to 40: the right depth follows at the processor's next tick, and its change is not
    // sent back to the left one.
    set(Index::ModulationDepthLeft, 40.0f);
    settle();
    settle();
    EXPECT_NEAR(value(Index::ModulationDepthRight), 40.0f, 1e-3f);
    EXPECT_NEAR(value(Index::ModulationDepthLeft), 40.0f, 1e-3f);
    EXPECT_EQ(gestures.begun[right], 1);
    EXPECT_EQ(gestures.begun[left], 0) << "no echo back";
    EXPECT_FALSE(e.ignoreNextLeftDepth.load());
    EXPECT_FALSE(e.ignoreNextRightDepth.load());
    EXPECT_NEAR(curves->leftDepth.load(), 0.4f, 1e-5f) << "the display shows fractions";
    EXPECT_NEAR(curves->rightDepth.load(), 0.4f, 1e-5f);

    // A state replaced while writes are refused changes only the left depth: no write, so no
    // echo can come; the next real change of the right depth is still mirrored.
    auto state = processor().getCurrentTreeState();
    for (auto child : state)
        if (child["id"].toString() == "ModulationDepthLeft")
            child.setProperty("value", 20.0f, nullptr);
    processor().replaceTreeState(state);
    settle();
    EXPECT_NEAR(value(Index::ModulationDepthLeft), 20.0f, 1e-3f);
    EXPECT_NEAR(value(Index::ModulationDepthRight), 40.0f, 1e-3f);
    set(Index::ModulationDepthRight, 55.0f);
    settle();
    EXPECT_NEAR(value(Index::ModulationDepthLeft), 55.0f, 1e-3f) << "mirrored, not swallowed as an echo";

    // Switched off: each depth on its own; the display still follows.
    set(Index::EqualDepths, 0.0f);
    settle();
    set(Index::ModulationDepthLeft, 70.0f);
    settle();
    EXPECT_NEAR(value(Index::ModulationDepthRight), 55.0f, 1e-3f);
    EXPECT_NEAR(curves->leftDepth.load(), 0.7f, 1e-5f);
    EXPECT_FALSE(curves->equalDepth.load());

    // Switched on: the left depth is copied into the right one, and that copy is not echoed.
    gestures.begun.clear();
    set(Index::EqualDepths, 1.0f);
    settle();
    settle();
    EXPECT_NEAR(value(Index::ModulationDepthRight), 70.0f, 1e-3f);
    EXPECT_NEAR(value(Index::ModulationDepthLeft), 70.0f, 1e-3f);
    EXPECT_EQ(gestures.begun[left], 0);
    EXPECT_TRUE(curves->equalDepth.load());
    processor().removeListener(&gestures);
}

TEST_F(ChorusEditorTest, ADragOfOneDepthGivesTheDepthFollowingItOneGestureOverTheWholeDrag)
{
    auto& e = open();
    ASSERT_GT(value(Index::EqualDepths), 0.5f);
    auto* knob = dynamic_cast<SliderContainer*>(e.getControl(Index::ModulationDepthLeft));
    ASSERT_NE(knob, nullptr);
    auto& slider = *knob->slider;
    slider.setBounds(0, 0, 60, 60);
    const int left = host(Index::ModulationDepthLeft)->getParameterIndex();
    const int right = host(Index::ModulationDepthRight)->getParameterIndex();

    struct Row
    {
        const char* what;
        /** The drag's steps after which the host plays a value of the right depth. */
        std::vector<int> hostWriteSteps;
    };
    // Writes at two steps in a row and steps without one after them: the held depth is looked
    // at after each write and after each later step.
    const Row rows[] = { { "the drag alone", {} },
                         { "the host's automation of the right depth during the drag", { 4, 6, 7 } } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        GestureCounter gestures;
        processor().addListener(&gestures);
        const float before = value(Index::ModulationDepthLeft);
        const auto drag = [&](int firstStep, int steps, const std::vector<int>& hostWriteSteps)
        {
            // Over several of the processor's ticks, the mirrored depth following each step.
            slider.mouseDown(UITest::mouseAt(slider, 30.0f, 30.0f, UITest::leftButton()));
            bool hostHasWritten = false;
            for (int step = 1; step <= steps; ++step)
            {
                const float y = 30.0f + 4.0f * static_cast<float>(firstStep > 0 ? step : -step);
                slider.mouseDrag(UITest::mouseAt(slider, 30.0f, y, UITest::leftButton()));
                const float dragged = value(Index::ModulationDepthLeft);
                settle();
                if (std::find(hostWriteSteps.begin(), hostWriteSteps.end(), step) != hostWriteSteps.end())
                {
                    set(Index::ModulationDepthRight, value(Index::ModulationDepthRight) > 50.0f ? 5.0f : 95.0f);
                    settle();
                    hostHasWritten = true;
                }
                if (hostHasWritten)
                {
                    // The host's value never reaches the held depth; the right one goes back to it.
                    EXPECT_EQ(value(Index::ModulationDepthLeft), dragged) << "step " << step << ": where the user holds it";
                    EXPECT_NEAR(value(Index::ModulationDepthRight), dragged, 1e-3f) << "step " << step;
                }
                EXPECT_EQ(gestures.begun[right] - gestures.ended[right], 1) << "step " << step;
                EXPECT_EQ(gestures.begun[left] - gestures.ended[left], 1) << "step " << step << ": nothing nested";
            }
            const float letGo = value(Index::ModulationDepthLeft);
            slider.mouseUp(UITest::mouseAt(slider, 30.0f, 62.0f, {}));
            settle();
            settle();
            return letGo;
        };

        const float letGo = drag(1, 8, row.hostWriteSteps);
        EXPECT_NE(letGo, before);
        EXPECT_EQ(value(Index::ModulationDepthLeft), letGo) << "where the user let go";
        EXPECT_NEAR(value(Index::ModulationDepthRight), letGo, 1e-3f);
        EXPECT_EQ(gestures.begun[left], 1);
        EXPECT_EQ(gestures.ended[left], 1);
        EXPECT_EQ(gestures.begun[right], 1) << "one gesture over the drag";
        EXPECT_EQ(gestures.ended[right], 1);

        if (row.hostWriteSteps.empty())
        {
            // The drag with its mirror is one undo step.
            EXPECT_TRUE(processor().undo());
            settle();
            EXPECT_NEAR(value(Index::ModulationDepthLeft), before, 1e-4f);
            EXPECT_NEAR(value(Index::ModulationDepthRight), before, 1e-4f);
        }
        else
        {
            // Nothing was left open: a second drag has gestures of its own, and they end.
            const float again = drag(-1, 3, {});
            EXPECT_EQ(value(Index::ModulationDepthLeft), again);
            EXPECT_NEAR(value(Index::ModulationDepthRight), again, 1e-3f);
            EXPECT_EQ(gestures.begun[left], 2);
            EXPECT_EQ(gestures.ended[left], 2);
            EXPECT_EQ(gestures.begun[right], 2);
            EXPECT_EQ(gestures.ended[right], 2);
        }
        processor().removeListener(&gestures);
    }
}

TEST_F(ChorusEditorTest, ARightClickOpensTheValueEditor)
{
    auto& e = open();
    auto* valueEditor = e.getValueEditor();
    const auto rightClick = [&](int index)
    {
        auto* control = e.getControl(index);
        control->mouseDown(UITest::mouseAt(*control, 2.0f, 2.0f, UITest::rightButton()));
    };

    rightClick(Index::DelayTime);
    ASSERT_TRUE(valueEditor->isVisible());
    auto& row = valueEditor->getRow(0);
    EXPECT_EQ(valueEditor->getNumParameters(), 1u);
    EXPECT_NEAR(row.valueField.getText().getFloatValue(), value(Index::DelayTime), 1e-4f);
    EXPECT_EQ(row.unitLabel.getText(), "ms");
    row.valueField.setText("20", true);
    row.valueField.onReturnKey();
    EXPECT_FALSE(valueEditor->isVisible());
    EXPECT_NEAR(value(Index::DelayTime), 20.0f, 1e-3f);
    tick();
    EXPECT_TRUE(e.getHeader()->undoButton.isEnabled()) << "the typed value is an undo step";

    // The on/off and radio controls have bool host parameters.
    for (int index : { static_cast<int>(Index::EqualDepths), static_cast<int>(Index::InputFilterType) })
    {
        SCOPED_TRACE(index);
        rightClick(index);
        ASSERT_TRUE(valueEditor->isVisible());
        auto& r = valueEditor->getRow(0);
        EXPECT_EQ(r.valueField.getText().getFloatValue(), std::round(value(index)));
        r.defaultButton.triggerClick();
        UITest::pumpMessages(5);
        EXPECT_FALSE(valueEditor->isVisible());
    }
    EXPECT_EQ(value(Index::EqualDepths), 1.0f);
    EXPECT_EQ(value(Index::InputFilterType), 0.0f);

    // Filter view: frequency and resonance, side by side.
    rightClick(Index::InputFilterFrequency);
    EXPECT_EQ(valueEditor->getNumParameters(), 2u);
    EXPECT_EQ(valueEditor->getRow(1).unitLabel.getText(), "dB");
    valueEditor->setVisible(false);

    // The display has no host parameter; an entry without a parameter is skipped.
    rightClick(Index::Oscilloscope);
    EXPECT_FALSE(valueEditor->isVisible());
    auto* time = dynamic_cast<Parameter*>(processor().kernel->getParameters()->parameters.at(Index::DelayTime));
    e.onRightClickOnControl({ ControlParameter("NONE", nullptr), ControlParameter("TIME", time) });
    EXPECT_TRUE(valueEditor->isVisible());
    EXPECT_EQ(valueEditor->getNumParameters(), 1u);
}

TEST_F(ChorusEditorTest, TheHeaderShowsThePresetAndApplies)
{
    auto& e = open();
    auto* header = e.getHeader();
    tick();
    EXPECT_EQ(header->getPresetNameText(), "RAINBOW");
    EXPECT_GT(header->getPresetBrowser()->presetModel.getNumRows(), 1);

    set(Index::Feedback, 0.5f);
    tick();
    EXPECT_EQ(header->getPresetNameText(), "*RAINBOW");

    // The next arrow applies the next preset of the list.
    const auto listed = library().filterPresets();
    const auto at = std::find(listed.begin(), listed.end(), library().currentPreset.load());
    ASSERT_NE(at, listed.end());
    Preset* next = std::next(at) != listed.end() ? *std::next(at) : listed.front();
    header->nextButton.triggerClick();
    UITest::pumpMessages(5);
    tick();
    EXPECT_EQ(library().currentPreset.load(), next);
    EXPECT_EQ(header->getPresetNameText(), next->name);

    // A refused save changes neither the list nor the current preset.
    auto& browser = header->asBrowserDelegate();
    const auto rowsBefore = header->getPresetBrowser()->presetModel.getNumRows();
    EXPECT_FALSE(browser.onSavePresetAs("Default", {}));
    EXPECT_EQ(library().currentPreset.load(), next);
    EXPECT_EQ(header->getPresetBrowser()->presetModel.getNumRows(), rowsBefore);

    // Save as: the file is written, listed and current.
    ASSERT_TRUE(browser.onSavePresetAs("My Sound", {}));
    EXPECT_TRUE(home.presetsFolder().getChildFile("My Sound.chprs").existsAsFile());
    tick();
    EXPECT_EQ(header->getPresetNameText(), "MY SOUND");
    auto* mine = library().currentPreset.load();
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->isUser());
    EXPECT_TRUE(browser.onDeletePreset(mine));
    EXPECT_FALSE(home.presetsFolder().getChildFile("My Sound.chprs").existsAsFile());

    // The about box and the browser take turns over the page.
    header->appNameButton.triggerClick();
    UITest::pumpMessages(5);
    EXPECT_TRUE(header->getOverlaysManager().getAboutOverlay()->isVisible());
    header->presetNameButton.triggerClick();
    UITest::pumpMessages(5);
    EXPECT_FALSE(header->getOverlaysManager().getAboutOverlay()->isVisible());
    EXPECT_TRUE(header->getPresetBrowser()->isVisible());
}

// A user preset that cannot be read, picked in the browser: nothing is applied, the bar keeps
// the current preset, and the alert says so. Picking it again tries again (a repaired file
// applies). The next arrow onto it tries it the same way and leaves the selection where it was,
// so that the next press tries it again.
TEST_F(ChorusEditorTest, ADamagedPresetIsNotAppliedAndTheAlertSaysSo)
{
    const juce::String good = presettest::presetText({ { "DryWet", 5 } });
    home.presetsFolder().createDirectory();
    const auto file = home.presetsFolder().getChildFile("Broken.chprs");
    file.replaceWithText(good.substring(0, good.length() / 2));
    library().retrieveUserPresets();

    auto& e = open();
    auto* header = e.getHeader();
    auto* browser = header->getPresetBrowser();
    auto* alert = header->getOverlaysManager().getAlertOverlay();
    set(Index::Feedback, 0.5f);
    tick();
    auto* rainbow = library().currentPreset.load();
    ASSERT_NE(rainbow, nullptr);
    const auto rowOf = [&](const juce::String& name) {
        for (int row = 0; row < browser->presetModel.getNumRows(); ++row)
            if (browser->presetModel.getElement(row)->name == name)
                return row;
        return -1;
    };
    // A click on a row of the list, as the framework delivers it to the row.
    const auto pick = [&](const juce::String& name) {
        const int row = rowOf(name);
        ASSERT_GE(row, 0) << name;
        browser->presetList.scrollToEnsureRowIsOnscreen(row);
        auto* item = browser->presetList.getComponentForRowNumber(row);
        ASSERT_NE(item, nullptr) << name;
        auto& rowComponent = *item->getParentComponent();
        rowComponent.mouseDown(UITest::mouseAt(rowComponent, 5.0f, 5.0f, UITest::leftButton()));
        rowComponent.mouseUp(UITest::mouseAt(rowComponent, 5.0f, 5.0f, juce::ModifierKeys()));
        UITest::pumpMessages(5);
        tick();
    };
    const auto expectNothingApplied = [&] {
        EXPECT_TRUE(alert->isVisible());
        EXPECT_EQ(alert->getMessage(), "Could not load the preset.");
        EXPECT_FALSE(browser->isVisible());
        EXPECT_EQ(library().currentPreset.load(), rainbow);
        EXPECT_EQ(library().selectedPreset.load(), rainbow);
        EXPECT_EQ(header->getPresetNameText(), "*RAINBOW");
        EXPECT_NEAR(value(Index::Feedback), 0.5f, 1.0e-6f);
        EXPECT_EQ(browser->presetList.getSelectedRow(), rowOf("RAINBOW")) << "the highlight is back on RAINBOW";
    };

    header->presetNameButton.triggerClick();
    UITest::pumpMessages(5);
    ASSERT_TRUE(browser->isVisible());
    pick("BROKEN");
    expectNothingApplied();

    // The alert goes with a click; the same pick tries again.
    alert->mouseDown(UITest::mouseAt(*alert, 10.0f, 10.0f, UITest::leftButton()));
    EXPECT_FALSE(alert->isVisible());
    pick("BROKEN");
    expectNothingApplied();

    // The next arrow onto it: not applied either, and the next press tries it again.
    const int before = rowOf("BROKEN") - 1;
    ASSERT_GE(before, 0);
    auto* previous = static_cast<Preset*>(browser->presetModel.getElement(before));
    ASSERT_TRUE(library().setPreset(previous));
    header->selectPreset(previous);
    tick();
    for (int press = 0; press < 2; ++press)
    {
        header->nextButton.triggerClick();
        UITest::pumpMessages(5);
        tick();
        EXPECT_TRUE(alert->isVisible()) << press;
        EXPECT_EQ(library().currentPreset.load(), previous) << press;
        EXPECT_EQ(library().selectedPreset.load(), previous) << press;
        alert->mouseDown(UITest::mouseAt(*alert, 10.0f, 10.0f, UITest::leftButton()));
    }

    // Repaired, it applies like any other preset.
    file.replaceWithText(good);
    header->nextButton.triggerClick();
    UITest::pumpMessages(5);
    tick();
    EXPECT_FALSE(alert->isVisible());
    ASSERT_NE(library().currentPreset.load(), nullptr);
    EXPECT_EQ(library().currentPreset.load()->name, "BROKEN");
    EXPECT_EQ(header->getPresetNameText(), "BROKEN");
    EXPECT_NEAR(value(Index::DryWet), 5.0f, 1.0e-4f);
}

TEST_F(ChorusEditorTest, AHostNaNInEveryParameterLeavesTheWindowResponsiveAndItsKnobsWhereTheyWere)
{
    // The framework's VST3 wrapper passes a host's NaN through to the parameter.
    auto& e = open();
    settle();
    std::map<int, double> shown;
    for (auto& [index, control] : e.controls)
        if (auto* slider = dynamic_cast<SliderContainer*>(control))
            shown[index] = slider->slider->getValue();
    ASSERT_FALSE(shown.empty());
    {
        const TestSupport::Watchdog watchdog("the editor's message loop after a host NaN", std::chrono::seconds(20));
        for (int i = 0; i < 14; ++i)
            host(i)->setValueNotifyingHost(std::nanf(""));
        settle();
        settle();
        juce::ignoreUnused(paint());
    }
    // A parameter that holds NaN is shown where it was; one whose kind keeps a number (an
    // integer) shows that number.
    for (const auto& [index, value] : shown)
    {
        SCOPED_TRACE(index);
        const float held = host(index)->convertFrom0to1(host(index)->getValue());
        const double expected = std::isfinite(held) ? static_cast<double>(held) : value;
        EXPECT_NEAR(dynamic_cast<SliderContainer*>(e.controls.at(index))->slider->getValue(), expected, 1.0e-4);
    }
}

TEST_F(ChorusEditorTest, TheWindowIsPaintedAtEverySize)
{
    for (auto [width, height] : { std::pair { 692, 330 }, std::pair { 900, 429 }, std::pair { 553, 264 } })
    {
        SCOPED_TRACE(width);
        auto& e = open();
        e.setSize(width, height);
        for (int i = 0; i < 3; ++i)
            tick();
        const auto image = paint();
        UITest::saveScreenshot(image, "editor-" + juce::String(width));

        // Every control is drawn: no control area is left the plain background.
        for (auto& [index, control] : e.controls)
        {
            SCOPED_TRACE(index);
            const auto area = e.getLocalArea(control, control->getLocalBounds());
            int differing = 0;
            for (int y = area.getY(); y < area.getBottom(); y += 2)
                for (int x = area.getX(); x < area.getRight(); x += 2)
                    differing += image.getPixelAt(x, y) != Tolven::background ? 1 : 0;
            EXPECT_GT(differing, 10);
        }
        close();
    }

    auto& e = open();
    e.setSize(692, 330);
    tick();
    e.getHeader()->onAboutClick();
    UITest::saveScreenshot(paint(), "editor-about");
    e.getHeader()->onAboutClick();
    e.onRightClickOnControl({ ControlParameter("TIME", dynamic_cast<Parameter*>(
                                                           processor().kernel->getParameters()->parameters.at(5))) });
    UITest::saveScreenshot(paint(), "editor-value");
    e.getValueEditor()->setVisible(false);
    e.getHeader()->onPresetClick();
    UITest::saveScreenshot(paint(), "editor-browser");
}

namespace
{
/** What an editor shows over its page. */
enum class Shown
{
    pages,
    browser,
    valueEditor
};

const char* nameOf(Shown shown)
{
    switch (shown)
    {
        case Shown::pages:
            return "pages";
        case Shown::browser:
            return "browser";
        case Shown::valueEditor:
            return "value editor";
    }
    return "";
}

/** Two instances of the plug-in in one process, each with its own editor, as a host shows two
    plug-in windows. Nothing here runs the message loop, so the oscilloscope stands still and
    two pictures of an unchanged editor agree to the pixel. */
class TwoEditors : public testing::Test
{
protected:
    struct Instance
    {
        ChorusEditor& open(Shown shown = Shown::pages)
        {
            editor.reset(processor->createEditor());
            auto* chorus = dynamic_cast<ChorusEditor*>(editor.get());
            EXPECT_NE(chorus, nullptr);
            if (shown == Shown::browser)
                chorus->getHeader()->onPresetClick();
            else if (shown == Shown::valueEditor)
                chorus->onRightClickOnControl({ ControlParameter("TIME", timeParameter()) });
            return *chorus;
        }

        Parameter* timeParameter()
        {
            auto& plugin = dynamic_cast<PluginProcessor&>(*processor);
            return dynamic_cast<Parameter*>(plugin.kernel->getParameters()->parameters.at(Index::DelayTime));
        }

        /** The window after three refresh ticks. */
        juce::Image paint()
        {
            auto& chorus = dynamic_cast<ChorusEditor&>(*editor);
            for (int i = 0; i < 3; ++i)
                chorus.timerCallback();
            juce::Image image(juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
            juce::Graphics g(image);
            editor->paintEntireComponent(g, true);
            return image;
        }

        std::unique_ptr<juce::AudioProcessor> processor { createPluginFilter() };
        std::unique_ptr<juce::AudioProcessorEditor> editor;
    };

    static int differingPixels(const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return a.getWidth() * a.getHeight();
        int count = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                count += a.getPixelAt(x, y) != b.getPixelAt(x, y) ? 1 : 0;
        return count;
    }

    presettest::TemporaryHome home;
};
} // namespace

TEST_F(TwoEditors, AnEditorDrawsTheSameWhateverSizeTheOtherTakes)
{
    for (auto shown : { Shown::pages, Shown::browser, Shown::valueEditor })
    {
        SCOPED_TRACE(nameOf(shown));
        Instance a;
        Instance b;
        auto& first = a.open(shown);
        const auto before = a.paint();

        // The second opens beside it and is enlarged by its corner, then shrunk.
        auto& second = b.open(shown);
        second.setSize(1038, 495);
        EXPECT_EQ(differingPixels(a.paint(), before), 0) << "beside an enlarged editor";
        second.setSize(553, 264);
        EXPECT_EQ(differingPixels(a.paint(), before), 0) << "beside a shrunk editor";

        // Its own layout, run again while the other is small, is still its own.
        first.setSize(900, 429);
        first.setSize(692, 330);
        EXPECT_EQ(differingPixels(a.paint(), before), 0) << "laid out again";
        EXPECT_EQ(first.getLayoutMetrics().currentWindowHeight, 330.0f);
        EXPECT_EQ(second.getLayoutMetrics().currentWindowHeight, 264.0f);
    }
}

TEST_F(TwoEditors, AnEditorOpenedBesideAnEnlargedOneDrawsAsIfAlone)
{
    for (auto shown : { Shown::pages, Shown::browser, Shown::valueEditor })
    {
        SCOPED_TRACE(nameOf(shown));
        // What a fresh editor looks like with no other editor open.
        juce::Image alone;
        {
            Instance c;
            c.open(shown);
            alone = c.paint();
        }

        Instance a;
        auto& first = a.open(shown);
        first.setSize(1038, 495);
        const auto enlarged = a.paint();

        Instance b;
        b.open(shown);
        EXPECT_EQ(differingPixels(b.paint(), alone), 0) << "the new editor at its first size";
        EXPECT_EQ(differingPixels(a.paint(), enlarged), 0) << "the enlarged one beside it";
        if (shown == Shown::pages)
        {
            UITest::saveScreenshot(enlarged, "two-editors-large");
            UITest::saveScreenshot(b.paint(), "two-editors-small");
        }
    }
}
