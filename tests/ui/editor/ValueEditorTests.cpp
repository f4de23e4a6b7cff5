// The right-click value editor on a test processor whose table holds the kinds of parameter a
// control may hand over (a rate shown as its period, a percentage, an on/off and an integer
// host parameter, a plain 0..1 value for a control's own displayed range, a rate in hertz):
// what each row shows, what typed text writes, what is refused, the default, two rows, and
// that every write is one undo step inside a change gesture.
#include <gtest/gtest.h>

#include <optional>

#include "ui/editor/BrowserTestSupport.h"
#include "ui/editor/ControlEditorOverlay.h"
#include "ui/kit/UndoStep.h"
#include "ui/support/UITestProcessor.h"
#include "ui/support/ViewTestSupport.h"

using namespace BrowserTest;

namespace
{
enum Id : unsigned long
{
    Period = 0,
    Mix = 1,
    Enabled = 2,
    Voices = 3,
    Amount = 4,
    Hertz = 5,
};

std::vector<UITest::Entry> table()
{
    const ParameterTemplates t;
    // A linear rate shown as its period, reaching down to 0 Hz.
    ParameterTemplate period;
    period.min = 0.0f;
    period.max = 40.0f;
    period.unit = ParameterUnit::Rate;
    return {
        { "Period", period, 2.0f },    { "DryWet", t.percent, 50.0f },          { "Enabled", t.onOff, 0.0f },
        { "Voices", t.countOneToFour, 2.0f }, { "Amount", t.unipolar, 0.25f }, { "Rate", t.modulationRate, 1.0f },
    };
}

struct ValueEditorFixture : testing::Test
{
    ValueEditorFixture()
    {
        metrics.hold(overlay);
        overlay.setBounds(overlayArea);
    }

    Parameter* parameter(Id id) { return static_cast<Parameter*>(processor.entry(id)); }

    void set(Id id, float plain) { processor.setPlain(id, plain); }

    EditableParameter row(Id id, std::optional<ControlParameter> control = std::nullopt)
    {
        auto record = control.value_or(ControlParameter(juce::String(parameter(id)->name), parameter(id)));
        return { processor.host(id), record, &processor.treeState };
    }

    /** A displayed range of the control's own over a 0..1 parameter. */
    ControlParameter ranged(float min, float max, juce::String unit = "x", float defaultValue = 0.3f)
    {
        return { "Amount", parameter(Amount), defaultValue, unit, min, max, nullptr, nullptr };
    }

    void open(std::vector<EditableParameter> rows)
    {
        overlay.setControls(std::move(rows));
        overlay.setVisible(true);
    }

    float shown(size_t r) { return overlay.getRow(r).valueField.getText().getFloatValue(); }

    /** Types text into row r and presses Return. */
    void enter(size_t r, const juce::String& text)
    {
        overlay.getRow(r).valueField.setText(text, true);
        overlay.getRow(r).valueField.onReturnKey();
    }

    EditorMetrics metrics;
    UITest::Processor processor { table() };
    ControlEditorOverlay overlay;
};
} // namespace

TEST_F(ValueEditorFixture, RowsShowTheValueInTheControlsUnitAndWriteWhatIsTyped)
{
    struct Case
    {
        const char* trace;
        Id id;
        std::optional<ControlParameter> control;
        float start;
        const char* shownText; // "" for an empty field
        const char* unit;
        const char* typed;
        std::optional<float> written; // empty: refused, nothing written, the row stays open
    };
    const Case cases[] = {
        { "2 Hz as a period", Period, {}, 2.0f, "500", "ms", "250", 4.0f },
        { "a tiny period is clamped", Period, {}, 2.0f, "500", "ms", "0.0001", 40.0f },
        { "percent, trailing text", Mix, {}, 50.0f, "50", "%", "75abc", 75.0f },
        { "percent clamped high", Mix, {}, 50.0f, "50", "%", "1e3", 100.0f },
        { "percent clamped low", Mix, {}, 50.0f, "50", "%", " -20", 0.0f },
        { "custom range", Amount, ranged(0.0f, 10.0f), 0.25f, "2.5", "x", "5", 0.5f },
        { "custom range without unit", Amount, ranged(0.0f, 10.0f, ""), 0.25f, "2.5", "", "10", 1.0f },
        { "bool host parameter", Enabled, {}, 0.0f, "0", "", "1", 1.0f },
        { "bool takes a whole value", Enabled, {}, 1.0f, "1", "", "0.3", 0.0f },
        { "int host parameter", Voices, {}, 2.0f, "2", "", "3.4", 3.0f },
        { "int clamped", Voices, {}, 2.0f, "2", "", "9", 4.0f },
        { "rate in hertz", Hertz, {}, 1.0f, "1", "Hz", "2", 2.0f },
        { "a rate of 0 has no period", Period, {}, 0.0f, "", "ms", "0", std::nullopt },
        { "a period of 0", Period, {}, 2.0f, "500", "ms", "0", std::nullopt },
        { "no number", Mix, {}, 50.0f, "50", "%", "abc", std::nullopt },
        { "nothing typed", Mix, {}, 50.0f, "50", "%", "", std::nullopt },
        { "a lone sign and point", Mix, {}, 50.0f, "50", "%", "-.", std::nullopt },
        { "a range without width", Amount, ranged(3.0f, 3.0f), 0.25f, "3", "x", "3", std::nullopt },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.trace);
        set(c.id, c.start);
        const float before = processor.plain(c.id);
        open({ row(c.id, c.control) });

        EXPECT_EQ(overlay.getRow(0).valueField.getText().isEmpty(), juce::String(c.shownText).isEmpty());
        // The rate in hertz lies on its parameter's 0.001 grid of the normalised value.
        EXPECT_NEAR(shown(0), juce::String(c.shownText).getFloatValue(), 3e-3f);
        EXPECT_EQ(overlay.getRow(0).unitLabel.getText(), c.unit);
        EXPECT_EQ(overlay.getRow(0).nameLabel.getText(), c.control ? "Amount" : parameter(c.id)->name.c_str());

        enter(0, c.typed);
        if (c.written.has_value())
        {
            EXPECT_NEAR(processor.plain(c.id), *c.written, 2e-3f * std::max(1.0f, *c.written));
            EXPECT_FALSE(overlay.isVisible()) << "confirming closes the editor";
        }
        else
        {
            EXPECT_EQ(processor.plain(c.id), before) << "nothing reaches the host parameter";
            EXPECT_TRUE(std::isfinite(processor.plain(c.id)));
            EXPECT_TRUE(overlay.isVisible()) << "the row stays open for another try";
        }
    }
}

TEST_F(ValueEditorFixture, SetToDefaultWritesTheDefaultInTheParametersOwnUnits)
{
    const std::tuple<const char*, Id, std::optional<ControlParameter>, float, float> cases[] = {
        { "a rate shown as a period", Period, std::nullopt, 10.0f, 2.0f },
        { "percent", Mix, std::nullopt, 80.0f, 50.0f },
        { "int", Voices, std::nullopt, 4.0f, 2.0f },
        { "the control's own default", Amount, ranged(0.0f, 10.0f, "x", 0.3f), 0.9f, 0.3f },
    };
    for (const auto& [trace, id, control, start, expected] : cases)
    {
        SCOPED_TRACE(trace);
        set(id, start);
        open({ row(id, control) });
        click(overlay.getRow(0).defaultButton);
        EXPECT_NEAR(processor.plain(id), expected, 1e-4f);
        EXPECT_FALSE(overlay.isVisible());
    }
}

TEST_F(ValueEditorFixture, TwoRowsSideBySideAndConfirmingOneWritesOnlyIt)
{
    // Before any right click the editor lays out without rows.
    ControlEditorOverlay fresh;
    fresh.setBounds(overlayArea);
    EXPECT_EQ(fresh.getPanelBounds(), juce::Rectangle<int>(276, 103, 140, 89));

    // More records than rows: the first two are shown.
    open({ row(Mix), row(Period), row(Voices) });
    EXPECT_EQ(overlay.getNumParameters(), 2u);
    const auto panel = overlay.getPanelBounds();
    EXPECT_EQ(panel, juce::Rectangle<int>(138, 103, 416, 89)) << "0.6 of the width, 0.3 of the height, centred";
    EXPECT_EQ(overlay.getRow(0).getBounds(), juce::Rectangle<int>(138, 103, 208, 89));
    EXPECT_EQ(overlay.getRow(1).getBounds(), juce::Rectangle<int>(346, 103, 208, 89));
    EXPECT_TRUE(overlay.getRow(1).isVisible());
    UITest::saveScreenshot(UITest::paintToImage(overlay), "value-editor");

    enter(1, "100");
    EXPECT_NEAR(processor.plain(Period), 10.0f, 1e-4f);
    EXPECT_NEAR(processor.plain(Mix), 50.0f, 1e-4f);
    EXPECT_FALSE(overlay.isVisible());

    // One record again: the second row goes, the panel narrows.
    open({ row(Voices) });
    EXPECT_FALSE(overlay.getRow(1).isVisible());
    EXPECT_EQ(overlay.getPanelBounds().getWidth(), 692 - 2 * static_cast<int>(692.0f * 0.4f));

    // A click beside the panel closes without writing; inside it does nothing.
    overlay.mouseDown(UITest::mouseAt(overlay, 346.0f, 147.0f, UITest::leftButton()));
    EXPECT_TRUE(overlay.isVisible());
    overlay.mouseDown(UITest::mouseAt(overlay, 10.0f, 10.0f, UITest::leftButton()));
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_NEAR(processor.plain(Voices), 2.0f, 1e-4f);
}

TEST_F(ValueEditorFixture, EachWriteIsItsOwnUndoStepInsideAGesture)
{
    struct GestureRecorder : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override
        {
            events.push_back("begin " + juce::String(index));
        }
        void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override
        {
            events.push_back("end " + juce::String(index));
        }
        std::vector<juce::String> events;
    } gestures;

    {
        const juce::ScopedLock lock(processor.getUndoLock());
        processor.treeState.copyState();
        processor.undoManager.clearUndoHistory();
    }
    processor.addListener(&gestures);

    // A control's edit, not yet taken into the tree, then a typed value.
    beginUndoStep(processor.treeState);
    set(Mix, 60.0f);
    open({ row(Mix) });
    enter(0, "75");
    EXPECT_NEAR(processor.plain(Mix), 75.0f, 1e-4f);
    const auto index = processor.host(Mix)->getParameterIndex();
    EXPECT_EQ(gestures.events, (std::vector<juce::String> { "begin " + juce::String(index), "end " + juce::String(index) }));

    ASSERT_TRUE(processor.undo());
    EXPECT_NEAR(processor.plain(Mix), 60.0f, 1e-4f) << "the typed value was a step of its own";
    ASSERT_TRUE(processor.undo());
    EXPECT_NEAR(processor.plain(Mix), 50.0f, 1e-4f);
    ASSERT_TRUE(processor.redo());
    ASSERT_TRUE(processor.redo());
    EXPECT_NEAR(processor.plain(Mix), 75.0f, 1e-4f);

    // The value it already has writes nothing: no gesture, no step.
    gestures.events.clear();
    open({ row(Mix) });
    enter(0, "75");
    EXPECT_TRUE(gestures.events.empty());
    EXPECT_FALSE(overlay.isVisible());
    processor.removeListener(&gestures);
}
