#pragma once

#include "dsp/parameters/Parameter.h"

#include <string>
#include <utility>
#include <vector>

/**
    A tempo-synchronised rate: its UI value is an index into a table of musical fractions
    (numerator, denominator), whose quotients form the value table. An immediate one hands
    the kernel's updateParameter the fraction at the chosen index instead of the index.

    Threads: as Parameter; the fraction table is constant after construction.
*/
class SyncRateParameter : public Parameter
{
public:
    /** The template's range, unit, flags, scale, names, curves and formatter; the value table
        is the quotients of fractions. */
    SyncRateParameter(int id, std::string name, ParameterTemplate tpl, float defaultValue,
                      std::vector<std::pair<int, int>> fractions, unsigned long bufferSize = 0);
    ~SyncRateParameter() override;

    /** [any thread] numerator / denominator of the fraction at value rounded half away from
        zero; an index outside the table reads its nearest end, an empty table gives 0. */
    float fractionAt(float value) const;

    /** The musical fractions, constant after construction. */
    const std::vector<std::pair<int, int>> fractions;
};
