/*
 * Builds a parameter whose value table is the quotient of each integer fraction, and keeps the
 * fractions themselves so that fractionAt can turn a UI value back into numerator divided by
 * denominator.
 */
#include "dsp/parameters/SyncRateParameter.h"

#include "dsp/maths/DSPMath.h"

namespace
{
// Replaces the template's value table with one quotient per fraction, in the given order. For
// example, (1, 4) and (3, 8) give 0.25 and 0.375.
ParameterTemplate withQuotients(ParameterTemplate tpl, const std::vector<std::pair<int, int>>& fractions)
{
    tpl.values.clear();
    for (const auto& [numerator, denominator] : fractions)
        tpl.values.push_back(static_cast<float>(numerator) / static_cast<float>(denominator));
    return tpl;
}
} // namespace

// The base class is initialised before the member, so withQuotients reads musicalFractions before
// the member initialiser moves it into fractions.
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
    const auto& [numerator, denominator] = fractions[DSPMath::nearestEntry(uiValue, fractions.size())];
    return static_cast<float>(numerator) / static_cast<float>(denominator);
}
