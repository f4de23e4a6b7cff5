/*
 * Checks the chorus kernel's parameter list against fixed expectations: default texts and values
 * per id, host order, favourites, the unrandomizable set and the limits randomize keeps. Each test
 * builds a fresh ChorusDSPKernel and reads the list through getParameters(), so results reflect
 * the kernel as constructed.
 */
#include "dsp/parameters/Parameter.h"
#include "product/ChorusDSPKernel.h"
#include "product/ChorusParameterList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using Id = ChorusParameterList::Id;

TEST(ChorusParameterList, DefaultsReadAsTheirValueTextsInIdOrder)
{
    ChorusDSPKernel kernel;
    ParameterList& list = *kernel.getParameters();
    // Entry n is the default text of parameter id n, covering ids 0 to 13.
    const std::vector<std::string> expected { "50%", "0dB", "-3dB", "400Hz", "Off", "15ms", "4",
                                              "1.0", "1.0", ".00", "1.00Hz", "On", "30%", "30%" };
    for (unsigned long id = 0; id < expected.size(); ++id)
    {
        SCOPED_TRACE(id);
        Parameter* parameter = list.getDSPParameter(static_cast<int>(id));
        ASSERT_NE(parameter, nullptr);
        EXPECT_EQ(parameter->stringFromValue(parameter->defaultValue), expected[id]);
        // The kernel's stored value must start at the default the parameter declares.
        EXPECT_FLOAT_EQ(kernel.getParameter(id), parameter->defaultValue);
    }
    // Feedback text drops the leading zero, so 0.5 reads ".50", in line with its ".00" default.
    EXPECT_EQ(list.getDSPParameter(Id::Feedback)->stringFromValue(0.5f), ".50");
    EXPECT_EQ(list.getDSPParameter(Id::Feedback)->stringFromValue(0.98f), ".98");
}

TEST(ChorusParameterList, HostOrderFavouritesAndUiEntry)
{
    ChorusDSPKernel kernel;
    ParameterList& list = *kernel.getParameters();
    std::vector<int> order;
    for (Parameter* parameter : list.dspParameters)
        order.push_back(parameter->id);
    // Host order differs from id order: InputFilterFrequency (3) precedes InputFilterResonance
    // (2), and DryWet (0) comes last.
    EXPECT_EQ(order, (std::vector<int> { 1, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0 }));
    // 15 entries: the 14 DSP parameters plus Oscilloscope, which getDSPParameter skips but
    // getParameter finds by name.
    EXPECT_EQ(list.size(), 15);
    EXPECT_EQ(list.getDSPParameter(Id::Oscilloscope), nullptr);
    ASSERT_NE(list.getParameter("Oscilloscope"), nullptr);
    EXPECT_NE(kernel.feedbackBuffers.at(Id::Oscilloscope), nullptr);
    EXPECT_EQ(list.getFavourites(), (std::vector<unsigned long> { 12, 13, 10, 0 }));
    // Only InputGain (id 1) is excluded, hence 13 values per randomize call in the next test.
    EXPECT_EQ(list.getUnrandomizable(), (std::vector<unsigned long> { 1 }));

    const std::vector<std::string> names { "DryWet", "InputGain", "InputFilterResonance", "InputFilterFrequency",
                                           "InputFilterType", "DelayTime", "DelayLineCount", "DelayLinesOffset",
                                           "StereoWidth", "Feedback", "ModulationRate", "EqualDepths",
                                           "ModulationDepthLeft", "ModulationDepthRight" };
    for (unsigned long id = 0; id < names.size(); ++id)
        EXPECT_EQ(list.getDSPParameter(static_cast<int>(id))->name, names[id]);
}

TEST(ChorusParameterList, RandomisationKeepsItsBounds)
{
    ChorusDSPKernel kernel;
    for (int round = 0; round < 300; ++round)
    {
        const auto values = kernel.randomize();
        // Each randomize call must also request a clear.
        EXPECT_TRUE(kernel.isClearRequested());
        ASSERT_EQ(values.size(), 13u);
        for (const auto& [parameter, value] : values)
        {
            SCOPED_TRACE(parameter->name);
            EXPECT_NE(parameter->id, Id::InputGain);
            EXPECT_GE(value, parameter->min);
            EXPECT_LE(value, parameter->max);
            switch (parameter->id)
            {
                // Narrower than the parameter's own range: randomised DryWet stays at 20 or above.
                case Id::DryWet: EXPECT_GE(value, 20.0f); break;
                case Id::InputFilterResonance:
                    EXPECT_GE(value, -6.0f);
                    EXPECT_LE(value, 6.0f);
                    break;
                case Id::InputFilterFrequency: EXPECT_LE(value, 2000.0f); break;
                // EqualDepths is always randomised off.
                case Id::EqualDepths: EXPECT_EQ(value, 0.0f); break;
                // DelayLineCount must come out as a whole number.
                case Id::DelayLineCount: EXPECT_EQ(value, static_cast<float>(static_cast<int>(value))); break;
                default: break;
            }
        }
    }
}
} // namespace
