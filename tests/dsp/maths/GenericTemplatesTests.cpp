/*
 * Checks the curve functions that map a normalised 0..1 value onto a parameter range and back,
 * each transforming a buffer in place from (min, max, values, count), and the ParameterTemplates
 * catalogue that pairs them. The tests trace known points, clamping outside the range, round trips
 * over buffers longer than one internal array, and agreement between one-value calls and passes
 * over many values.
 */
#include <gtest/gtest.h>

#include "dsp/maths/GenericTemplates.h"
#include "dsp/parameters/ParameterFlags.h"
#include "dsp/parameters/ParameterTemplates.h"

#include <cmath>
#include <vector>

TEST(GenericTemplates, CubicCurve)
{
    float values[] = { 0.0f, 0.5f, 1.0f, -0.5f, 1.5f };
    // The cubic curve is min + (max − min) x³: 0.5 gives 0.025 + 9.975 × 0.125 = 1.271875.
    GenericTemplates::powThree(0.025f, 10.0f, values, 5);
    EXPECT_FLOAT_EQ(values[0], 0.025f);
    EXPECT_FLOAT_EQ(values[1], 1.271875f);
    EXPECT_FLOAT_EQ(values[2], 10.0f);
    EXPECT_FLOAT_EQ(values[3], 0.025f) << "below 0 gives the lower bound";
    EXPECT_FLOAT_EQ(values[4], 10.0f) << "above 1 gives the upper bound";

    float back[] = { 10.0f, 1.271875f, 0.0f };
    // The inverse takes the cube root of the position in the range, so 1.271875 returns to 0.5.
    GenericTemplates::invertPowThree(0.025f, 10.0f, back, 3);
    EXPECT_NEAR(back[0], 1.0f, 1e-6f);
    EXPECT_NEAR(back[1], 0.5f, 1e-6f);
    EXPECT_EQ(back[2], 0.0f) << "below min clips to min";
}

TEST(GenericTemplates, NoteCurve)
{
    float values[] = { 0.0f, 1.0f, 0.5f };
    // The note curve is min × (max / min)^x, so 0.5 gives 20 × √1000 ≈ 632.455, the geometric mean
    // of the ends.
    GenericTemplates::ratioToFrequencies(20.0f, 20000.0f, values, 3);
    EXPECT_NEAR(values[0], 20.0f, 20.0f * 1e-5f);
    EXPECT_NEAR(values[1], 20000.0f, 20000.0f * 1e-5f);
    EXPECT_NEAR(values[2], 632.455f, 632.455f * 1e-5f) << "the geometric mean";

    float back[] = { 632.455f, 10.0f, 30000.0f };
    GenericTemplates::frequenciesToRatio(20.0f, 20000.0f, back, 3);
    EXPECT_NEAR(back[0], 0.5f, 1e-5f);
    EXPECT_NEAR(back[1], 0.0f, 1e-5f) << "below min";
    EXPECT_NEAR(back[2], 1.0f, 1e-5f) << "above max";
}

// Every curve pair of the catalogue maps 0..1 onto the range and back. Tolerance 2e-5 of
// the normalised domain (single precision through pow/exp/log) from 0.05 up; below that the
// cubic curve is too flat for a float range value to hold the normalised input.
TEST(GenericTemplates, CurvesRoundTripOverLongBuffers)
{
    const ParameterTemplates templates;
    const ParameterTemplate* curved[] = { &templates.frequencyCubic, &templates.ratePeriod, &templates.frequency,
                                          &templates.longTime, &templates.modulationRate };
    const unsigned long n = 5000; // more than one 4096-value exponent array
    for (const ParameterTemplate* tpl : curved)
    {
        SCOPED_TRACE(tpl->max);
        ASSERT_NE(tpl->fromNormalised, nullptr);
        ASSERT_NE(tpl->toNormalised, nullptr);
        std::vector<float> values(n);
        for (unsigned long i = 0; i < n; ++i)
            values[i] = static_cast<float>(i) / static_cast<float>(n - 1);
        const std::vector<float> original = values;
        tpl->fromNormalised(tpl->min, tpl->max, values.data(), n);
        for (unsigned long i = 0; i < n; ++i)
        {
            // A relative slack of 1e-6 allows single-precision rounding at the range ends.
            ASSERT_GE(values[i], tpl->min * (1.0f - 1e-6f));
            ASSERT_LE(values[i], tpl->max * (1.0f + 1e-6f));
        }
        tpl->toNormalised(tpl->min, tpl->max, values.data(), n);
        for (unsigned long i = 0; i < n; ++i)
        {
            ASSERT_GE(values[i], 0.0f);
            ASSERT_LE(values[i], 1.0f);
            if (original[i] >= 0.05f)
            {
                ASSERT_NEAR(values[i], original[i], 2e-5f) << "at " << i;
            }
        }
    }
}

// One value at a time (the host's and the randomiser's use) takes a scalar path: it must give
// what a pass over many values gives, in range, below and above it, and keep NaN as NaN.
TEST(GenericTemplates, OneValueAgreesWithAPassOverMany)
{
    const ParameterTemplates templates;
    const ParameterTemplate* curved[] = { &templates.frequency, &templates.modulationRate };
    // −0.5 and 1.5 test the clamping of both paths, and 0.001 and 0.999 sit just inside the ends.
    const std::vector<float> normalised { -0.5f, 0.0f, 0.001f, 0.25f, 0.5f, 0.999f, 1.0f, 1.5f };
    for (const ParameterTemplate* tpl : curved)
    {
        SCOPED_TRACE(tpl->max);
        // Half the minimum and twice the maximum lie outside the range; the midpoint lies inside.
        const std::vector<float> plain { tpl->min * 0.5f, tpl->min, (tpl->min + tpl->max) * 0.5f, tpl->max, tpl->max * 2.0f };
        const std::pair<ParameterCurve, const std::vector<float>*> passes[] = { { tpl->fromNormalised, &normalised },
                                                                                 { tpl->toNormalised, &plain } };
        for (const auto& [curve, inputs] : passes)
        {
            std::vector<float> many = *inputs;
            curve(tpl->min, tpl->max, many.data(), many.size());
            for (std::size_t i = 0; i < inputs->size(); ++i)
            {
                float one = (*inputs)[i];
                curve(tpl->min, tpl->max, &one, 1);
                // The tolerance is relative, so a zero from the pass over many values must also
                // come out exactly zero one value at a time.
                EXPECT_NEAR(one, many[i], std::fabs(many[i]) * 2e-6f) << "input " << (*inputs)[i];
            }
            float nan = std::nanf("");
            curve(tpl->min, tpl->max, &nan, 1);
            EXPECT_TRUE(std::isnan(nan));
        }
    }
}

TEST(ParameterTemplates, Catalogue)
{
    const ParameterTemplates t;
    // Spot checks of the flags, curves and ranges the catalogue assigns; inputGain has no curve at
    // all.
    EXPECT_EQ(t.countOneToFour.unit, ParameterUnit::Integer);
    EXPECT_EQ(t.countOneToFour.flags, ParameterFlags::Immediate);
    EXPECT_EQ(t.frequency.flags, ParameterFlags::PlainFeedback);
    EXPECT_EQ(t.frequency.fromNormalised, &GenericTemplates::ratioToFrequencies);
    EXPECT_EQ(t.frequencyCubic.flags, ParameterFlags::LinearFrequencyRamp);
    EXPECT_EQ(t.frequencyCubic.fromNormalised, &GenericTemplates::powThree);
    EXPECT_EQ(t.modulationRate.flags, ParameterFlags::RateInHertz);
    EXPECT_EQ(t.modulationRate.toNormalised, &GenericTemplates::invertPowThree);
    EXPECT_FLOAT_EQ(t.percentScaled.scale, 0.01f);
    EXPECT_FLOAT_EQ(t.feedback.max, 0.98f);
    EXPECT_EQ(t.inputGain.min, -30.0f);
    EXPECT_EQ(t.inputGain.fromNormalised, nullptr);
    EXPECT_TRUE(t.percent.values.empty());
}
