/*
 * Provides a parameter list with no favourites and a FilterDSPKernel subclass whose parameter
 * layout exercises the parameter core, recording its clear, update and randomise callbacks for
 * tests to inspect. The constructor fills a List of Count slots, hands it with the buffer list to
 * allocParameters and then runs initParameters unless told not to. process runs the base kernel
 * and then checks the live-value blocks out into buffers, which block() reads.
 */
#pragma once

#include "dsp/kernel/FilterDSPKernel.h"
#include "dsp/parameters/ModulationDestination.h"
#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterBufferList.h"
#include "dsp/parameters/ParameterFlags.h"
#include "dsp/parameters/ParameterList.h"
#include "dsp/parameters/ParameterTemplates.h"
#include "dsp/parameters/ParameterUI.h"

#include <atomic>
#include <map>
#include <utility>
#include <vector>

/** A parameter table that lists no favourites and keeps the base's other answers. */
class PlainParameterList : public ParameterList
{
public:
    using ParameterList::ParameterList;
    std::vector<unsigned long> getFavourites() override { return {}; }
};

/** A small product kernel over the parameter core, shaped like the chorus: templates added
    out of id order, a UI-only entry, immediate switches, a frequency, a value table, a
    parameter with a live-value buffer and a modulation-target selector. */
class TestKernel : public FilterDSPKernel
{
public:
    enum Id : unsigned long
    {
        DryWet = 0,
        InputGain = 1,
        Frequency = 2,
        Type = 3,
        Lines = 4,
        Scope = 5,
        Table = 6,
        Rate = 7,
        Modulated = 8,
        Selector = 9,
        Count = 10
    };

    /* Makes DryWet the one favourite and keeps InputGain out of randomisation. */
    class List : public ParameterList
    {
    public:
        using ParameterList::ParameterList;
        std::vector<unsigned long> getFavourites() override { return { DryWet }; }
        std::vector<unsigned long> getUnrandomizable() override { return { InputGain }; }
    };

    TestKernel() : TestKernel(false, false) {}

    /* leaveSlotEmpty leaves the Modulated and Selector slots unfilled; skipInitParameters lets a
       test call initParameters itself. */
    TestKernel(bool leaveSlotEmpty, bool skipInitParameters)
    {
        auto* list = new List(Count);
        const ParameterTemplates t;
        list->addTemplate(InputGain, "InputGain", t.inputGain, 0);
        list->addTemplate(Frequency, "InputFilterFrequency", t.frequency, 400);
        list->addTemplate(Type, "InputFilterType", t.onOffImmediate, 0);
        list->addTemplate(Lines, "DelayLineCount", t.countOneToFour, 4);
        /* The oscilloscope entry is placed straight into its slot instead of being built from a
           template. */
        list->parameters.at(Scope) = new ParameterUI(Scope, "Oscilloscope", 2);
        list->addTemplate(DryWet, "DryWet", t.percent, 50);

        ParameterTemplate table;
        /* max 3 matches the last index of the four table values. */
        table.max = 3;
        table.values = { 0.25f, 0.5f, 1.0f, 2.0f };
        list->addTemplate(Table, "Table", table, 1);
        list->addTemplate(Rate, "ModulationRate", t.modulationRate, 1);

        if (!leaveSlotEmpty)
        {
            ParameterTemplate shown = t.percent;
            shown.flags |= ParameterFlags::ShowModulation;
            /* Built with its own constructor so the ShowModulation flag can be added; it starts at
               25. */
            list->setEntry(new Parameter(Modulated, "Modulated", shown, 25, 1));

            ParameterTemplate selector = t.bipolarIntegerTwo;
            selector.min = 0;
            selector.max = 1;
            /* destinations is a member, initialised before this body runs, so the pointer refers
               to its two filled entries. */
            selector.modulationDestinations = &destinations;
            list->addTemplate(Selector, "Selector", selector, 0);
        }

        allocParameters(list, &buffers);
        if (!skipInitParameters)
            initParameters();
    }

    void clear() override { clears.fetch_add(1); }

    void updateParameter(unsigned long id, float value) override { updates.emplace_back(id, value); }

    float getFineTunedRandomize(std::map<int, float> chosen, int id, float value) override
    {
        /* Records how many values were already chosen when id came up, so a test can check the
           randomisation order. */
        chosenBefore[id] = chosen.size();
        /* DryWet maps v to 20 + 0.8v (50 gives 60); every other id keeps the proposed value. */
        return id == DryWet ? 20.0f + value * 0.8f : value;
    }

    void process(unsigned long frames, unsigned long offset, long bus) override
    {
        FilterDSPKernel::process(frames, offset, bus);
        /* Runs after the base call so that buffers hold this call's blocks when block() reads
           them. */
        getParameters()->checkOutBuffers(frames, &buffers);
    }

    /** The block of id from the last process() call. */
    const float* block(unsigned long id) { return buffers[id]; }

    ParameterBufferList buffers;
    std::vector<ModulationDestination> destinations { { "DryWet", nullptr }, { "Missing", nullptr } };
    /* Each (id, value) passed to updateParameter, in call order. */
    std::vector<std::pair<unsigned long, float>> updates;
    std::map<int, std::size_t> chosenBefore;
    /* Counts clear calls; atomic so it can be read from another thread. */
    std::atomic<int> clears { 0 };
};
