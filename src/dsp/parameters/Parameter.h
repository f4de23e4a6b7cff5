#pragma once

#include "dsp/parameters/ParameterBase.h"
#include "dsp/parameters/ParameterFlags.h"
#include "dsp/parameters/ParameterTemplate.h"
#include "dsp/parameters/ParameterUnit.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

class ParameterValue;
struct ModulationDestination;

/**
    A DSP parameter: range, unit, flags, default, optional value table and names, curves,
    formatter, and its live value.

    Values are in the parameter's own unit (UI value) everywhere; the DSP value is the UI
    value times scale, and for a parameter with a value table the UI value is an index into
    the table and the DSP value is the table entry.

    Threads: the descriptive fields are constant after construction and the text and
    conversion operations read only them, so those may run on any thread. setValue and
    getDSPValue/getUIValue may run on any thread (the ramper's hand-off makes them safe);
    checkoutValue, prepare and the in-place table conversions that use lastIndex belong to
    the audio thread; init to set-up.
*/
class Parameter : public ParameterBase
{
public:
    Parameter(int id, std::string name, float min, float max, float defaultValue, ParameterUnit unit,
              std::vector<ParameterFlags> flags, float scale);
    Parameter(int id, std::string name, ParameterTemplate tpl, float defaultValue, unsigned long bufferSize);
    ~Parameter() override;

    // --- value access --------------------------------------------------------------

    /** [any thread] With a ramper: requests a ramp towards value over duration samples
        (rounding the goal when the value is an integer); without: stores value as current.
        Returns the value given. */
    float setValue(float value, unsigned long duration);

    /** [set-up] With a ramper: jumps it to the last requested value (no ramp). */
    void init();

    /** [audio thread] With a ramper: its block of frames values, setting changed when the
        block was newly written; without a ramper: null. */
    float* checkoutValue(unsigned long frames, bool& changed);

    /** [any thread] The last requested value (the ramp's target, not its position; the
        current value of an immediate parameter). Also cached in current. */
    float getDSPValue();

    /** [any thread] getDSPValue, as a table index when the parameter has a value table. */
    float getUIValue();

    /** [audio thread] Pass-through to the ramper's change-counter hand-off. */
    void prepare(unsigned long frames);
    /** [any thread] Resets the ramper's change counters. */
    void reset();

    // --- conversions -----------------------------------------------------------------

    /** [any thread] Index of the table entry nearest to value; 0 for an empty table. */
    float valueToIndex(float value, float hint) const;
    /** In place; each search starts from lastIndex, which is updated after every value.
        Not thread-safe (lastIndex): one caller thread at a time. */
    void valueToIndex(float* values, unsigned long n);
    /** [any thread] In place: clip to the table, round half to even, read the table. */
    void indexToValue(float* values, unsigned long n) const;
    /** [any thread] DSP value to UI value (table index, or value / scale clamped to the
        range, NaN giving max). */
    float convertValueForUI(float dspValue) const;

    // --- text ------------------------------------------------------------------------

    /** [any thread] The display text of a UI value. */
    virtual std::string stringFromValue(float value);
    /** [any thread] Fixed notation with decimals; inside -1..1 ranges ".25" style. */
    std::string stringWithDecimals(float value, int decimals) const;
    /** [any thread] The first whole number from (int)min to max whose text equals text, else 0. */
    float stringToIntValue(const char* text);

    // --- descriptive fields (constant after construction) ----------------------------

    float min;
    float max;
    float defaultValue;
    ParameterUnit unit;
    int flags = 0;
    float scale = 1.0f;
    std::vector<float> values;
    std::vector<std::string> valueStrings;
    /** For a parameter with a value table: the UI index last requested (clamped to 0..max).
        Written by the thread that starts a ramp, read by any thread: atomic. */
    std::atomic<float> tableIndex { 0.0f };
    /** Not owned; null unless the parameter selects a modulation target. */
    std::vector<ModulationDestination>* modulationDestinations = nullptr;
    ParameterCurve fromNormalised = nullptr;
    ParameterCurve toNormalised = nullptr;
    std::function<float(float, float, float)> snapToLegalValue;
    ParameterFormatter formatter = nullptr;
    /** Owned; the live value. */
    ParameterValue* value = nullptr;
    /** First guess of the next in-place table search. */
    float lastIndex = 0.0f;

    bool hasFlag(ParameterFlags flag) const { return (flags & flag) != 0; }
    bool isImmediate() const { return hasFlag(ParameterFlags::Immediate); }
    /** A rampable Frequency parameter without a value table or LinearFrequencyRamp: its
        ramp, target and blocks hold note numbers, while requests and reads are in Hz. */
    bool rampsInNoteNumbers() const;
};
