#pragma once

#include "dsp/parameters/ParameterList.h"

/**
    The chorus's parameter table: fourteen DSP parameters (the host parameters) and the
    UI-only "Oscilloscope" entry. The order of addition, which is the host's parameter order,
    is InputGain, InputFilterFrequency, InputFilterResonance, InputFilterType, DelayTime,
    DelayLineCount, DelayLinesOffset, StereoWidth, Feedback, ModulationRate, EqualDepths,
    ModulationDepthLeft, ModulationDepthRight, DryWet.

    [set-up] built by the kernel's constructor; read-only afterwards.
*/
class ChorusParameterList : public ParameterList
{
public:
    /** Table ids. */
    enum Id : unsigned long
    {
        DryWet = 0,
        InputGain = 1,
        InputFilterResonance = 2,
        InputFilterFrequency = 3,
        InputFilterType = 4,
        DelayTime = 5,
        DelayLineCount = 6,
        DelayLinesOffset = 7,
        StereoWidth = 8,
        Feedback = 9,
        ModulationRate = 10,
        EqualDepths = 11,
        ModulationDepthLeft = 12,
        ModulationDepthRight = 13,
        Oscilloscope = 14,
        count = 15
    };

    /** Builds the fifteen entries. */
    ChorusParameterList();

    std::vector<unsigned long> getFavourites() override;
    std::vector<unsigned long> getUnrandomizable() override;
};
