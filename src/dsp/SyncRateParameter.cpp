/*
 * Turns a list of musical fractions into a parameter and maps a UI value back to one of those
 * fractions. The constructor gives the base Parameter one float quotient per fraction and also
 * keeps the numerator/denominator pairs. fractionAt rounds the UI value to an index into those
 * pairs.
 */
#include "dsp/SyncRateParameter.h"

#include "dsp/DSPMath.h"

#include <algorithm>

namespace
{
ParameterTemplate withQuotients(ParameterTemplate tpl, const std::vector<std::pair<int, int>>& fractions)
{
    // Any values already in the template are replaced, so the list holds one entry per fraction,
    // in the given order; for example {1,4},{3,8} give 0.25 and 0.375.
    tpl.values.clear();
    for (const auto& [numerator, denominator] : fractions)
        tpl.values.push_back(static_cast<float>(numerator) / static_cast<float>(denominator));
    return tpl;
}
} // namespace

SyncRateParameter::SyncRateParameter(int parameterId, std::string parameterName, ParameterTemplate tpl,
                                     float defaultUIValue, std::vector<std::pair<int, int>> musicalFractions,
                                     unsigned long entryBufferSize)
    : Parameter(parameterId, std::move(parameterName), withQuotients(std::move(tpl), musicalFractions), defaultUIValue,
                entryBufferSize),
      fractions(std::move(musicalFractions))
{
}

SyncRateParameter::~SyncRateParameter() = default;

float SyncRateParameter::fractionAt(float uiValue) const
{
    if (fractions.empty())
        return 0.0f;
    const int last = static_cast<int>(fractions.size()) - 1;
    // Rounds half away from zero, then clamps to the list: 2.5 picks index 3, -0.7 rounds to -1
    // and clamps to 0, and any value past the end picks the last fraction.
    const int index = std::clamp(DSPMath::roundHalfAwayToInt(uiValue), 0, last);
    const auto& [numerator, denominator] = fractions[static_cast<std::size_t>(index)];
    return static_cast<float>(numerator) / static_cast<float>(denominator);
}
