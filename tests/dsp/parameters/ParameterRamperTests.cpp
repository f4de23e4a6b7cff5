/*
 * Tests how ParameterRamper turns queued value requests into per-block sample values, and how the
 * parameter list and buffer list pass those blocks to the DSP code. Each ramper test queues
 * requests with startRamp and then reads a block through takeBlock. The expected vectors trace how
 * a ramp starts from the current position, steps linearly, and holds its goal once it ends. The
 * list tests check lookup by id and by name, that buffers are checked out only for ramped
 * parameters, and how a buffer list gives each voice its own copy of a modulated block.
 */
#include <gtest/gtest.h>

#include "dsp/kernel/TestKernel.h"

#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterBufferList.h"
#include "dsp/parameters/ParameterList.h"
#include "dsp/parameters/ParameterRamper.h"
#include "dsp/parameters/ParameterTemplates.h"
#include "dsp/parameters/ParameterUI.h"

#include <vector>

namespace
{
std::vector<float> takeBlock(ParameterRamper& ramper, unsigned long frames, bool& changed)
{
    // Reset first, so a true flag can only come from this getAndStep call.
    changed = false;
    const float* block = ramper.getAndStep(frames, changed);
    // Copied into a vector so that whole blocks can be compared with EXPECT_EQ.
    return std::vector<float>(block, block + frames);
}

std::vector<float> takeBlock(ParameterRamper& ramper, unsigned long frames)
{
    bool changed = false;
    return takeBlock(ramper, frames, changed);
}
} // namespace

TEST(ParameterRamper, RampThenConstantBlock)
{
    ParameterRamper ramper;
    bool changed = false;
    EXPECT_EQ(takeBlock(ramper, 4, changed), (std::vector<float> { 0, 0, 0, 0 })) << "idle at 0 when built";

    // A ramp from 0 to 10 over 4 frames steps by 10 / 4 = 2.5. The first frame holds the start
    // value, so the goal first appears on the fifth frame.
    ramper.startRamp(10.0f, 4, false);
    EXPECT_EQ(takeBlock(ramper, 4, changed), (std::vector<float> { 0, 2.5f, 5, 7.5f }));
    EXPECT_TRUE(changed);
    EXPECT_EQ(takeBlock(ramper, 4, changed), (std::vector<float> { 10, 10, 10, 10 }));
    EXPECT_TRUE(changed);
    EXPECT_EQ(takeBlock(ramper, 4, changed), (std::vector<float> { 10, 10, 10, 10 }));
    EXPECT_FALSE(changed) << "a constant block of the same length is not rewritten";
    EXPECT_EQ(takeBlock(ramper, 3, changed), (std::vector<float> { 10, 10, 10 }));
    EXPECT_TRUE(changed) << "a new block length refills";
}

TEST(ParameterRamper, ValuesAfterTheEndAreClippedToGoal)
{
    ParameterRamper ramper;
    ramper.startRamp(10.0f, 4, false);
    EXPECT_EQ(takeBlock(ramper, 8), (std::vector<float> { 0, 2.5f, 5, 7.5f, 10, 10, 10, 10 }));

    // The step is (-2 - 10) / 2 = -6, giving 10 and 4, then the goal -2 is held.
    ramper.startRamp(-2.0f, 2, false);
    EXPECT_EQ(takeBlock(ramper, 4), (std::vector<float> { 10, 4, -2, -2 }));
}

TEST(ParameterRamper, RequestDuringRampTurnsFromCurrentPosition)
{
    ParameterRamper ramper;
    ramper.startRamp(10.0f, 4, false);
    EXPECT_EQ(takeBlock(ramper, 2), (std::vector<float> { 0, 2.5f }));
    // After two frames the position is 5, the value the third frame would have had. The new ramp
    // runs from there to 0 in steps of -1.
    ramper.startRamp(0.0f, 5, false);
    EXPECT_EQ(takeBlock(ramper, 6), (std::vector<float> { 5, 4, 3, 2, 1, 0 }));
}

TEST(ParameterRamper, RoundingKeepsTargetUnrounded)
{
    const struct
    {
        float request;
        float goal;
    } cases[] = { { 2.5f, 3.0f }, { -2.5f, -3.0f }, { 2.4f, 2.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.request);
        ParameterRamper ramper;
        ramper.startRamp(c.request, 4, true);
        EXPECT_EQ(ramper.getTarget(), c.request);
        // With a 4-frame ramp, index 4 of a 5-frame block is the first frame that holds the goal.
        EXPECT_EQ(takeBlock(ramper, 5).back(), c.goal);
        EXPECT_EQ(ramper.getGoal(), c.goal);
    }
    ParameterRamper jumping;
    jumping.startRamp(2.5f, 0, true);
    EXPECT_EQ(jumping.getTarget(), 3.0f) << "a jump makes target and goal the same";
}

TEST(ParameterRamper, LatestRequestBeforeABlockWins)
{
    ParameterRamper ramper;
    ramper.startRamp(5.0f, 0, false);
    ramper.startRamp(7.0f, 0, false);
    EXPECT_EQ(takeBlock(ramper, 2), (std::vector<float> { 7, 7 }));

    ramper.startRamp(1.0f, 10, false);
    // jump() drops the 10-frame ramp and moves the value straight to the last request, 1.
    ramper.jump();
    EXPECT_EQ(takeBlock(ramper, 2), (std::vector<float> { 1, 1 })) << "init jumps to the last request";
}

TEST(ParameterRamper, AJumpBeforeARampInOneHandOffIsWhereTheRampStarts)
{
    struct Request
    {
        float value;
        unsigned long duration;
    };
    struct Case
    {
        const char* name;
        std::vector<Request> requests;
        std::vector<float> block;
    };
    // A ramp starts from the last zero-duration request before it, and a later jump overrides any
    // ramp. For example, a jump to 2 followed by a ramp to 4 over 2 frames gives 2, 3, 4.
    const Case cases[] = {
        { "jump then ramp", { { 5, 0 }, { 10, 4 } }, { 5, 6.25f, 7.5f, 8.75f, 10, 10 } },
        { "two jumps then ramp", { { 3, 0 }, { 5, 0 }, { 10, 4 } }, { 5, 6.25f, 7.5f, 8.75f, 10, 10 } },
        { "jump then two ramps", { { 5, 0 }, { 20, 8 }, { 10, 4 } }, { 5, 6.25f, 7.5f, 8.75f, 10, 10 } },
        { "ramp then jump", { { 10, 4 }, { 5, 0 } }, { 5, 5, 5, 5, 5, 5 } },
        { "jump, ramp, jump", { { 5, 0 }, { 10, 4 }, { 2, 0 } }, { 2, 2, 2, 2, 2, 2 } },
        { "jump, ramp, jump, ramp", { { 5, 0 }, { 10, 4 }, { 2, 0 }, { 4, 2 } }, { 2, 3, 4, 4, 4, 4 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParameterRamper ramper;
        for (const auto& r : c.requests)
            ramper.startRamp(r.value, r.duration, false);
        EXPECT_EQ(takeBlock(ramper, 6), c.block);
        // In every case getTarget reports the value of the last request, whether it was a jump or
        // a ramp.
        EXPECT_EQ(ramper.getTarget(), c.requests.back().value);
    }

    // A jump taken by a block leaves nothing behind for a later ramp.
    ParameterRamper ramper;
    ramper.startRamp(5.0f, 0, false);
    EXPECT_EQ(takeBlock(ramper, 2), (std::vector<float> { 5, 5 }));
    // The new ramp starts from 5, where the taken jump left the value, and steps by 5 / 4 = 1.25.
    ramper.startRamp(10.0f, 4, false);
    EXPECT_EQ(takeBlock(ramper, 2), (std::vector<float> { 5, 6.25f }));
    // After two frames the position is 7.5, so the 2-frame ramp to 0 steps by -3.75.
    ramper.startRamp(0.0f, 2, false);
    EXPECT_EQ(takeBlock(ramper, 3), (std::vector<float> { 7.5f, 3.75f, 0 }));
}

TEST(ParameterRamper, ChangeCounterRestartsTowardsTarget)
{
    ParameterRamper ramper;
    ramper.startRamp(8.0f, 0, false);
    // With the counters unchanged, prepare leaves the finished jump to 8 as it is.
    ramper.prepare(4);
    EXPECT_EQ(takeBlock(ramper, 4), (std::vector<float> { 8, 8, 8, 8 })) << "an unchanged counter leaves the ramp alone";

    ramper.startRamp(9.0f, 0, false);
    takeBlock(ramper, 1);
    // Bumping the change counter makes prepare restart a 4-frame ramp towards the target, which is
    // why 4 frames remain.
    ramper.bumpChangeCounter();
    ramper.prepare(4);
    EXPECT_EQ(ramper.getRemaining(), 4u);
    takeBlock(ramper, 4);
    ramper.resetCounters();
    ramper.prepare(4);
    EXPECT_EQ(ramper.getRemaining(), 0u) << "after a reset the counters agree again";
}

TEST(ParameterList, LookupsAndOrderOfAddition)
{
    // The list has four slots with ids 0 to 3, so an id of 4 or more throws out_of_range.
    PlainParameterList list(4);
    const ParameterTemplates templates;
    list.addTemplate(2, "Second", templates.percent, 50);
    // Slot 3 gets a UI-only entry, which can be found by name but not as a DSP parameter.
    list.setEntry(new ParameterUI(3, "Scope", 2));
    list.addTemplate(0, "First", templates.onOff, 0);

    ASSERT_EQ(list.dspParameters.size(), 2u);
    EXPECT_EQ(list.dspParameters[0]->name, "Second") << "the order of addition, not the ids";
    EXPECT_EQ(list.dspParameters[1]->name, "First");
    EXPECT_EQ(list.getDSPParameter(3), nullptr) << "a UI-only entry is no DSP parameter";
    EXPECT_EQ(list.getDSPParameter(1), nullptr) << "an empty slot";
    EXPECT_THROW(list.getDSPParameter(4), std::out_of_range);
    EXPECT_EQ(list.getParameter("Scope")->id, 3);
    // Lookup by name is case-sensitive.
    EXPECT_EQ(list.getParameter("scope"), nullptr);
    EXPECT_TRUE(list.getUnrandomizable().empty());
    EXPECT_TRUE(list.displayModulations());
    EXPECT_THROW(list.addTemplate(9, "Beyond", templates.onOff, 0), std::out_of_range);
}

TEST(ParameterListDeathTest, NameWithColonStops)
{
    PlainParameterList list(1);
    // A colon in a name aborts with this message instead of throwing.
    EXPECT_DEATH(list.addTemplate(0, "Bad:Name", ParameterTemplates().onOff, 0), "must not contain ':'");
}

TEST(ParameterList, CheckOutBuffersSkipsImmediateParameters)
{
    PlainParameterList list(2);
    const ParameterTemplates templates;
    Parameter* ramped = list.addTemplate(0, "Ramped", templates.percent, 0);
    list.addTemplate(1, "Switch", templates.onOffImmediate, 0);
    // Only the ramped parameter gets a value; the immediate switch keeps its default of 0.
    ramped->setValue(20.0f, 0);

    ParameterBufferList buffers;
    buffers.checkSize(1);
    list.prepareParameters();
    // This checks out 8-frame blocks. The ramped parameter's block holds 20 by frame 7, and the
    // immediate parameter gets no block.
    list.checkOutBuffers(8, &buffers);
    ASSERT_NE(buffers[0], nullptr);
    EXPECT_EQ(buffers[0][7], 20.0f);
    EXPECT_EQ(buffers[1], nullptr) << "an immediate parameter has no block";
    EXPECT_EQ(buffers.getFrames(), 8u);
}

TEST(ParameterBufferList, VoiceCopies)
{
    ParameterBufferList list;
    // Parameter 2 is modulated per voice and parameter 0 is not. The reads below use copies for
    // voices 0 and 1.
    list.setModulatedParameters({ { 2, true }, { 0, false } }, 2);
    EXPECT_TRUE(list.isParameterModulatedPerVoice(2));
    EXPECT_FALSE(list.isParameterModulatedPerVoice(0));
    EXPECT_FALSE(list.isParameterModulatedPerVoice(7));

    float block[4] = { 1, 2, 3, 4 };
    // Voices read from copies of block rather than from block itself, and each voice has its own
    // copy.
    list.writeAt(2, block, true, 4);
    float* copy0 = list.getBuffer(0, 2);
    float* copy1 = list.getBuffer(1, 2);
    EXPECT_NE(copy0, block);
    EXPECT_NE(copy0, copy1);
    EXPECT_EQ(copy1[3], 4.0f);
    EXPECT_EQ(list.getBuffer(3, 2), copy0) << "a voice beyond the copies reads copy 0";

    // A change to copy 0 lasts until the next writeAt, which gives fresh copies of block.
    copy0[0] = 99.0f;
    EXPECT_EQ(list.getBuffer(0, 2)[0], 99.0f) << "copied once per block";
    list.writeAt(2, block, false, 4);
    EXPECT_EQ(list.getBuffer(0, 2)[0], 1.0f) << "the next block copies again";

    list.setLastPlayedVoice(1);
    // With voice 1 as the last played voice, this reads 3, the value at index 2 of the block
    // written for parameter 2.
    EXPECT_EQ(list.getModulatedValue({ 2, true }, 2), 3.0f);
    EXPECT_THROW(list.writeAt(9, block, false, 4), std::out_of_range);
}
