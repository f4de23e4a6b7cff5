/*
 * Tests how Parameter turns values into text for each unit, maps values to and from a value
 * table's indices, clamps values for the UI, and hands values to the audio side. Parameters come
 * either from a raw range, unit and flags through makeParameter or from a ParameterTemplate. Each
 * test builds its own parameters, so no state is shared between tests. The expected strings and
 * numbers are the exact outputs the code must keep.
 */
#include <gtest/gtest.h>

#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterTemplates.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
// One row of the unit table: the range, unit and flags given to the constructor, the value to
// format, and the exact text expected; label names the row when a check fails.
struct TextCase
{
    const char* label;
    float min;
    float max;
    ParameterUnit unit;
    std::vector<ParameterFlags> flags;
    float value;
    std::string expected;
};

// The default is set to min. The last argument of 1 leaves convertValueForUI unscaled;
// ConvertValueForUI shows 0.01 turning 0.5 into 50.
Parameter makeParameter(float min, float max, ParameterUnit unit, std::vector<ParameterFlags> flags = {})
{
    return Parameter(0, "Test", min, max, min, unit, std::move(flags), 1.0f);
}
} // namespace

TEST(ParameterText, UnitRules)
{
    // Milliseconds switch to seconds from 1000, so 1500 gives "1.5s". A None range inside -1..1
    // drops the leading zero, as in 0.98 giving ".98". -0.0 prints ".00" while -0.001 keeps its
    // sign as "-.00". Rate without RateInHertz shows the period: 2 gives 1/2 s = "500ms", and 0.5
    // gives "2.0s". With RateInHertz, 0.025 rounds to "0.03Hz". OnOff reads On only above 0.5 up
    // to 1, so 2 is Off.
    const std::vector<TextCase> cases = {
        { "percent", 0, 100, ParameterUnit::Percent, {}, 50.0f, "50%" },
        { "milliseconds below 1000", 1, 30, ParameterUnit::Milliseconds, {}, 15.0f, "15ms" },
        { "milliseconds from 1000", 0, 16000, ParameterUnit::Milliseconds, {}, 1500.0f, "1.5s" },
        { "decibels", -24, 24, ParameterUnit::Decibels, {}, -3.0f, "-3dB" },
        { "decibels zero", -30, 12, ParameterUnit::Decibels, {}, 0.0f, "0dB" },
        { "frequency from 10", 20, 20000, ParameterUnit::Frequency, {}, 400.0f, "400Hz" },
        { "frequency below 10", 1, 20000, ParameterUnit::Frequency, {}, 9.5f, "9.5Hz" },
        { "degrees", -180, 180, ParameterUnit::Degrees, {}, 90.0f, "90\xC2\xB0" },
        { "seconds", 0, 10, ParameterUnit::Seconds, {}, 2.0f, "2.0s" },
        { "integer", 1, 4, ParameterUnit::Integer, {}, 4.0f, "4" },
        { "semitones", -12, 12, ParameterUnit::Semitones, {}, 7.0f, "7.0" },
        { "none, full range", 0, 1, ParameterUnit::None, {}, 1.0f, "1.0" },
        { "none, range 0..1 keeps the zero", 0, 1, ParameterUnit::None, {}, 0.5f, "0.5" },
        { "none inside -1..1, feedback default", 0, 0.98f, ParameterUnit::None, {}, 0.0f, ".00" },
        { "none inside -1..1, top", 0, 0.98f, ParameterUnit::None, {}, 0.98f, ".98" },
        { "none inside -1..1, positive", -0.5f, 0.5f, ParameterUnit::None, {}, 0.25f, ".25" },
        { "none inside -1..1, negative", -0.5f, 0.5f, ParameterUnit::None, {}, -0.25f, "-.25" },
        { "none inside -1..1, negative zero", -0.5f, 0.5f, ParameterUnit::None, {}, -0.0f, ".00" },
        { "none inside -1..1, tiny negative", -0.5f, 0.5f, ParameterUnit::None, {}, -0.001f, "-.00" },
        { "rate period", 0.0625f, 40, ParameterUnit::Rate, {}, 2.0f, "500ms" },
        { "rate period in seconds", 0.0625f, 40, ParameterUnit::Rate, {}, 0.5f, "2.0s" },
        { "rate in hertz", 0.025f, 10, ParameterUnit::Rate, { ParameterFlags::RateInHertz }, 1.0f, "1.00Hz" },
        { "rate in hertz, bottom", 0.025f, 10, ParameterUnit::Rate, { ParameterFlags::RateInHertz }, 0.025f, "0.03Hz" },
        { "on/off 0", 0, 1, ParameterUnit::OnOff, {}, 0.0f, "Off" },
        { "on/off 0.4", 0, 1, ParameterUnit::OnOff, {}, 0.4f, "Off" },
        { "on/off 0.6", 0, 1, ParameterUnit::OnOff, {}, 0.6f, "On" },
        { "on/off 1", 0, 1, ParameterUnit::OnOff, {}, 1.0f, "On" },
        { "on/off 2", 0, 1, ParameterUnit::OnOff, {}, 2.0f, "Off" },
    };
    for (const TextCase& c : cases)
    {
        // Tags any failing check with the row's label, since all rows share one loop.
        SCOPED_TRACE(c.label);
        Parameter parameter = makeParameter(c.min, c.max, c.unit, c.flags);
        EXPECT_EQ(parameter.stringFromValue(c.value), c.expected);
    }
}

// The chorus builds its table from these templates; its default texts follow from them.
TEST(ParameterText, ChorusDefaultsFromTemplates)
{
    const ParameterTemplates templates;
    const struct
    {
        const ParameterTemplate* tpl;
        float value;
        const char* expected;
    } cases[] = {
        { &templates.percent, 50, "50%" },          { &templates.inputGain, 0, "0dB" },
        { &templates.bipolarDecibels, -3, "-3dB" }, { &templates.frequency, 400, "400Hz" },
        { &templates.onOffImmediate, 0, "Off" },    { &templates.delayTime, 15, "15ms" },
        { &templates.countOneToFour, 4, "4" },      { &templates.unipolar, 1, "1.0" },
        { &templates.feedback, 0, ".00" },          { &templates.feedback, 0.5f, ".50" },
        { &templates.modulationRate, 1, "1.00Hz" }, { &templates.onOffImmediate, 1, "On" },
        { &templates.percent, 30, "30%" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expected);
        // Built from the template with the tested value as the fourth argument. Each text matches
        // the UnitRules row for the same unit, e.g. feedback 0 gives ".00" like a None range
        // inside -1..1.
        Parameter parameter(0, "Test", *c.tpl, c.value, 0);
        EXPECT_EQ(parameter.stringFromValue(c.value), c.expected);
    }
}

TEST(ParameterText, ValueTableNamesAndFormatter)
{
    ParameterTemplate tpl;
    tpl.min = 0;
    tpl.max = 3;
    // With a table, stringFromValue treats the value as an index and prints the entry in short
    // form: index 2 gives "1", not "1.0".
    tpl.values = { 0.25f, 0.5f, 1.0f, 2.0f };
    Parameter table(0, "Table", tpl, 0, 0);
    EXPECT_EQ(table.stringFromValue(0), "0.25");
    EXPECT_EQ(table.stringFromValue(1), "0.5");
    EXPECT_EQ(table.stringFromValue(2), "1");
    EXPECT_EQ(table.stringFromValue(3), "2");
    // Beyond the table reads its nearest end instead of memory past it.
    EXPECT_EQ(table.stringFromValue(7), "2");

    // Names replace the numbers: 2.4 rounds to index 2, which gives "C".
    tpl.valueStrings = { "A", "B", "C", "D" };
    Parameter named(0, "Named", tpl, 0, 0);
    EXPECT_EQ(named.stringFromValue(2.4f), "C");

    ParameterTemplate formatted;
    // The formatter receives the rounded value. 2.5 gives 3 and -2.5 gives -3, so halves round
    // away from zero here, unlike indexToValue below, which rounds them to even.
    formatted.formatter = [](int rounded, float) {
        std::string text(1, '#');
        text += std::to_string(rounded);
        return text;
    };
    Parameter withFormatter(0, "Formatted", formatted, 0, 0);
    EXPECT_EQ(withFormatter.stringFromValue(2.5f), "#3");
    EXPECT_EQ(withFormatter.stringFromValue(-2.5f), "#-3");
}

TEST(ParameterText, StringToIntValue)
{
    Parameter onOff = makeParameter(0, 1, ParameterUnit::OnOff);
    EXPECT_EQ(onOff.stringToIntValue("On"), 1.0f);
    EXPECT_EQ(onOff.stringToIntValue("Off"), 0.0f);
    // Text that is not a known word gives 0. So does "5", which lies outside the range 1..4.
    EXPECT_EQ(onOff.stringToIntValue("Maybe"), 0.0f);

    Parameter lines = makeParameter(1, 4, ParameterUnit::Integer);
    EXPECT_EQ(lines.stringToIntValue("3"), 3.0f);
    EXPECT_EQ(lines.stringToIntValue("5"), 0.0f);
}

TEST(ParameterConversion, ValueToIndex)
{
    ParameterTemplate tpl;
    tpl.max = 3;
    tpl.values = { 0.25f, 0.5f, 1.0f, 2.0f };
    Parameter table(0, "Table", tpl, 0, 0);

    // The nearest entry wins: 0.6 is 0.1 from 0.5, so index 1. 1.5 lies 0.5 from both 1.0 and 2.0,
    // so the earlier index 2 wins. NaN gives 0.
    EXPECT_EQ(table.valueToIndex(0.6f, 0), 1.0f);
    EXPECT_EQ(table.valueToIndex(1.5f, 0), 2.0f) << "equal distance takes the earlier entry";
    EXPECT_EQ(table.valueToIndex(2.0f, 0), 3.0f);
    EXPECT_EQ(table.valueToIndex(9.0f, 0), 3.0f);
    // The second argument is a starting hint. An exact match at the hint returns it, and a hint
    // outside the table falls back to the search.
    EXPECT_EQ(table.valueToIndex(1.0f, 2), 2.0f) << "exact hint";
    EXPECT_EQ(table.valueToIndex(1.0f, 99), 2.0f) << "a hint beyond the table is ignored";
    EXPECT_EQ(table.valueToIndex(std::nanf(""), 0), 0.0f);

    // The array form converts in place. lastIndex afterwards holds the index of the final element:
    // 0.25 is index 0.
    float values[] = { 0.5f, 0.5f, 2.0f, 0.25f };
    table.valueToIndex(values, 4);
    EXPECT_EQ(values[0], 1.0f);
    EXPECT_EQ(values[1], 1.0f);
    EXPECT_EQ(values[2], 3.0f);
    EXPECT_EQ(values[3], 0.0f);
    EXPECT_EQ(table.lastIndex, 0.0f);

    // Indices clamp to the table's ends, so -1 gives entry 0 and 10 gives the last entry. Other
    // indices round: 2.6 gives 3, while 0.5 gives 0 and 1.5 gives 2.
    float indices[] = { -1.0f, 0.5f, 1.5f, 2.6f, 10.0f };
    table.indexToValue(indices, 5);
    EXPECT_EQ(indices[0], 0.25f);
    EXPECT_EQ(indices[1], 0.25f) << "halves round to even";
    EXPECT_EQ(indices[2], 1.0f);
    EXPECT_EQ(indices[3], 2.0f);
    EXPECT_EQ(indices[4], 2.0f);
}

TEST(ParameterConversion, EmptyTableIsNeverRead)
{
    // Without a table, valueToIndex returns 0 whatever the hint, and indexToValue leaves the array
    // as it was.
    Parameter plain = makeParameter(0, 100, ParameterUnit::Percent);
    EXPECT_EQ(plain.valueToIndex(42.0f, 0), 0.0f);
    EXPECT_EQ(plain.valueToIndex(42.0f, 3), 0.0f);
    float values[] = { 1.0f, 2.0f };
    plain.indexToValue(values, 2);
    EXPECT_EQ(values[0], 1.0f);
    EXPECT_EQ(values[1], 2.0f);
}

TEST(ParameterConversion, ConvertValueForUI)
{
    Parameter plain = makeParameter(0, 100, ParameterUnit::Percent);
    // Values clamp into min..max. NaN comes out as max, 100.
    EXPECT_EQ(plain.convertValueForUI(150.0f), 100.0f);
    EXPECT_EQ(plain.convertValueForUI(-1.0f), 0.0f);
    EXPECT_EQ(plain.convertValueForUI(std::nanf("")), 100.0f);

    Parameter scaled(0, "Scaled", 0, 100, 0, ParameterUnit::Percent, {}, 0.01f);
    EXPECT_FLOAT_EQ(scaled.convertValueForUI(0.5f), 50.0f);

    ParameterTemplate tpl;
    tpl.max = 3;
    tpl.values = { 0.25f, 0.5f, 1.0f, 2.0f };
    Parameter table(0, "Table", tpl, 0, 0);
    // With a table the UI gets the nearest index, so 0.6 becomes 1.
    EXPECT_EQ(table.convertValueForUI(0.6f), 1.0f);
}

TEST(ParameterValueAccess, ImmediateAndRampedValues)
{
    Parameter ramped = makeParameter(0, 100, ParameterUnit::Percent);
    EXPECT_EQ(ramped.getDSPValue(), 0.0f) << "nothing applies the default but the kernel";
    EXPECT_EQ(ramped.setValue(40.0f, 100), 40.0f);
    EXPECT_EQ(ramped.getDSPValue(), 40.0f) << "the target, not the ramp's position";

    Parameter immediate = makeParameter(0, 1, ParameterUnit::OnOff, { ParameterFlags::Immediate });
    bool changed = false;
    // Before any setValue, an Immediate parameter has no block to check out: the result is nullptr
    // and changed stays false.
    EXPECT_EQ(immediate.checkoutValue(16, changed), nullptr);
    EXPECT_FALSE(changed);
    immediate.setValue(1.0f, 100);
    EXPECT_EQ(immediate.getDSPValue(), 1.0f);

    Parameter integer = makeParameter(-12, 12, ParameterUnit::Integer);
    // setValue comes before init here. The block of 4 checked out afterwards ends at 3, so the
    // Integer unit rounds 2.5 up to 3, and changed reports the new value.
    integer.setValue(2.5f, 0);
    integer.init();
    EXPECT_EQ(integer.checkoutValue(4, changed)[3], 3.0f);
    EXPECT_TRUE(changed);
}
