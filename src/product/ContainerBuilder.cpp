/*
 * Turns one control description (an entry, label, kind number, related entries, strings and
 * colours) into a UI control. build guards create, which switches on the kind and casts the entry
 * and its related entries to the classes that control's constructor takes. Related entries that
 * the description does not give become null pointers, not reads past the vector. The result is
 * null for an unknown kind or a constructor that throws.
 */
#include "product/ContainerBuilder.h"

#include <exception>
#include <memory>
#include <utility>

#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterUI.h"
#include "dsp/parameters/ParameterUnit.h"
#include "ui/kit/BitFlagsGroupContainer.h"
#include "ui/kit/DoubleSliderContainer.h"
#include "ui/kit/DropdownListContainer.h"
#include "ui/kit/KnobContainer.h"
#include "ui/kit/LEDContainer.h"
#include "ui/kit/MutableContainer.h"
#include "ui/kit/OnOffContainer.h"
#include "ui/kit/OnOffGroupContainer.h"
#include "ui/kit/PeakMeterContainer.h"
#include "ui/kit/RadioContainer.h"
#include "ui/kit/SimpleButtonContainer.h"
#include "ui/kit/SliderContainer.h"
#include "ui/kit/WaveformKnobContainer.h"
#include "ui/views/ADSRContainer.h"
#include "ui/views/CompressorViewContainer.h"
#include "ui/views/CurveSequencerContainer.h"
#include "ui/views/DoubleFilterContainer.h"
#include "ui/views/FilterContainer.h"
#include "ui/views/FireflyViewContainer.h"
#include "ui/views/GranulizerViewContainer.h"
#include "ui/views/MultiOscilloscopeContainer.h"
#include "ui/views/MultibandCompressorContainer.h"
#include "ui/views/PhaserViewContainer.h"
#include "ui/views/SampleViewContainer.h"
#include "ui/views/SimpleCurveContainer.h"
#include "ui/views/StepSequencerContainer.h"
#include "ui/views/TimeStopXYControlContainer.h"
#include "ui/views/WaveshaperViewContainer.h"
#include "ui/views/WavetableViewContainer.h"
#include "ui/views/XYControlContainer.h"
#include "ui/views/XYControlView.h"
#include "ui/views/XYMidiContainer.h"

namespace
{
/** The entry as the class a constructor takes; null for a null entry or one of the other
    class. */
template <typename T>
T* as(ParameterBase* entry)
{
    return dynamic_cast<T*>(entry);
}

/** Related entry i, or null when the description gave fewer. */
ParameterBase* relatedAt(const std::vector<ParameterBase*>& related, std::size_t i)
{
    // With one related entry, i = 0 gives it and i = 1 gives null.
    return i < related.size() ? related[i] : nullptr;
}

/** Every related entry as a Parameter (null where it is none). */
std::vector<Parameter*> asParameters(const std::vector<ParameterBase*>& related)
{
    // Each result slot keeps the position of its source entry, so an entry that is not a Parameter
    // leaves a null in its place and the indices still line up.
    std::vector<Parameter*> result;
    result.reserve(related.size());
    for (auto* entry : related)
        result.push_back(as<Parameter>(entry));
    return result;
}

/** The two bands of a double filter sorted out of p and the related entries by unit: the
    first of each role goes to band A, every later one to band B. */
std::pair<FilterParameterGroup, FilterParameterGroup> filterBands(ParameterBase* p,
                                                                  const std::vector<ParameterBase*>& related)
{
    FilterParameterGroup a;
    FilterParameterGroup b;
    const auto assign = [&a, &b](Parameter* FilterParameterGroup::*role, Parameter* candidate)
    {
        // With three entries of one role, A keeps the first and B ends with the third, because the
        // third overwrites the second.
        if (a.*role == nullptr)
            a.*role = candidate;
        else
            b.*role = candidate;
    };
    // p goes first, so its role is filled in band A before any related entry.
    std::vector<ParameterBase*> candidates { p };
    candidates.insert(candidates.end(), related.begin(), related.end());
    for (auto* entry : candidates)
    {
        auto* candidate = as<Parameter>(entry);
        if (candidate == nullptr)
            continue;
        switch (candidate->unit)
        {
            case ParameterUnit::OnOff:
                assign(&FilterParameterGroup::enabled, candidate);
                break;
            case ParameterUnit::Frequency:
                assign(&FilterParameterGroup::frequency, candidate);
                break;
            case ParameterUnit::Decibels:
                // Decibels entries are split by a case-sensitive substring: "InputFilterResonance"
                // becomes resonance, and a name without "Res" becomes gain.
                if (candidate->name.find("Res") != std::string::npos)
                    assign(&FilterParameterGroup::resonance, candidate);
                else
                    assign(&FilterParameterGroup::gain, candidate);
                break;
            // Entries of any other unit belong to neither band.
            default:
                break;
        }
    }
    return { a, b };
}

/** The entry as a Parameter in front of the related ones. */
std::vector<Parameter*> all(ParameterBase* p, const std::vector<ParameterBase*>& related)
{
    auto parameters = asParameters(related);
    // The entry is placed at the front even when it is not a Parameter, in which case the first
    // slot is null.
    parameters.insert(parameters.begin(), as<Parameter>(p));
    return parameters;
}

/** The new control; the allocation is given back when the constructor throws. */
template <typename T, typename... Args>
UIContainer* make(Args&&... args)
{
    // release gives up ownership, so the caller holds the only pointer to the new control.
    return std::make_unique<T>(std::forward<Args>(args)...).release();
}
} // namespace

UIContainer* ContainerBuilder::build(ParameterBase* p, std::string label, int kind, std::vector<ParameterBase*> related,
                                     std::vector<std::string> strings, std::vector<juce::Colour> colours)
{
    // A control that cannot be built (its constructor throws) is missing from the window
    // like a kind that is not built; the exception never reaches the host.
    try
    {
        return create(p, std::move(label), kind, std::move(related), std::move(strings), std::move(colours));
    }
    catch (const std::exception&)
    {
        // Gives the same null as an unknown kind gets from create.
        return nullptr;
    }
}

UIContainer* ContainerBuilder::create(ParameterBase* p, std::string label, int kind, std::vector<ParameterBase*> related,
                                      std::vector<std::string> strings, std::vector<juce::Colour> colours)
{
    // Kinds 0 to 32 are built; any other number gives null.
    switch (kind)
    {
        case 0:
            return make<SliderContainer>(as<Parameter>(p), std::move(label), false, std::move(strings));
        case 1:
            return make<DoubleSliderContainer>(as<Parameter>(p), as<Parameter>(relatedAt(related, 0)), std::move(label),
                                               std::move(colours));
        case 2:
            // related[0] is read only after the empty check, so the indexing stays in range.
            if (related.empty())
                return make<KnobContainer>(as<Parameter>(p), std::move(label), false, std::move(strings));
            // The related entry is passed as a ParameterUI, so a related entry of another class
            // arrives as null.
            return make<KnobContainer>(as<Parameter>(p), as<ParameterUI>(related[0]), std::move(label), false,
                                       std::move(strings));
        case 3:
            // Only the first string is used, and it is empty when the description gave none.
            return make<WaveformKnobContainer>(as<Parameter>(p), std::move(label), false,
                                               strings.empty() ? std::string() : strings[0]);
        case 4:
            return make<OnOffContainer>(as<Parameter>(p), std::move(label), std::move(strings));
        case 5:
            // The group receives p followed by every related entry, each as a Parameter.
            return make<OnOffGroupContainer>(all(p, related), std::move(label), std::move(strings));
        case 6:
            return make<BitFlagsGroupContainer>(as<Parameter>(p), std::move(label), std::move(strings));
        case 7:
            return make<SimpleButtonContainer>(as<Parameter>(p), std::move(label));
        case 8:
            return make<XYControlContainer<XYControlView>>(as<Parameter>(p), as<Parameter>(relatedAt(related, 0)),
                                                           std::move(label));
        case 9:
            return make<TimeStopXYControlContainer>(as<Parameter>(p), as<Parameter>(relatedAt(related, 0)),
                                                    as<Parameter>(relatedAt(related, 1)), std::move(label));
        case 10:
            // Two or more related entries use the three-parameter constructor; fewer use the
            // two-parameter one, whose second entry is null when none is given.
            if (related.size() >= 2)
                return make<XYMidiContainer>(as<Parameter>(p), as<Parameter>(related[0]), as<Parameter>(related[1]),
                                             std::move(label));
            return make<XYMidiContainer>(as<Parameter>(p), as<Parameter>(relatedAt(related, 0)), std::move(label));
        case 11:
            return make<FilterContainer>(as<Parameter>(p), as<Parameter>(relatedAt(related, 0)), std::move(label));
        case 12:
        {
            // Bands are sorted by unit, not by their position in related.
            const auto bands = filterBands(p, related);
            return make<DoubleFilterContainer>(bands.first, bands.second, std::move(label));
        }
        case 13:
            return make<RadioContainer>(as<Parameter>(p), std::move(label), std::move(strings));
        case 14:
            // Display kinds such as this one take the entry as a ParameterUI, not as a Parameter.
            return make<PeakMeterContainer>(as<ParameterUI>(p), std::move(label));
        case 15:
            return make<LEDContainer>(as<ParameterUI>(p), std::move(label));
        case 16:
            // The entry is passed uncast, as the plain ParameterBase.
            return make<DropdownListContainer>(p, std::move(label), std::move(strings), std::move(colours));
        case 17:
            return make<MultiOscilloscopeContainer>(as<ParameterUI>(p), std::move(label));
        case 18:
            return make<GranulizerViewContainer>(as<ParameterUI>(p), std::move(label));
        case 19:
            return make<StepSequencerContainer>(as<Parameter>(p), asParameters(related), std::move(label));
        case 20:
            return make<CurveSequencerContainer>(as<Parameter>(p), asParameters(related), std::move(label));
        case 21:
            // With no related entries, the one-parameter constructor is used; otherwise the second
            // extra entry is null when only one is given.
            if (related.empty())
                return make<WaveshaperViewContainer>(as<Parameter>(p), std::move(label));
            return make<WaveshaperViewContainer>(as<Parameter>(p), as<Parameter>(related[0]),
                                                 as<Parameter>(relatedAt(related, 1)), std::move(label));
        case 22:
            return make<PhaserViewContainer>(as<Parameter>(p), as<Parameter>(relatedAt(related, 0)), std::move(label));
        case 23:
            return make<MutableContainer>(all(p, related), std::move(label));
        case 24:
            return make<ADSRContainer>(as<Parameter>(p), asParameters(related), std::move(label));
        case 25:
            return make<FireflyViewContainer>(as<ParameterUI>(p), std::move(label));
        case 26:
            return make<WavetableViewContainer>(as<Parameter>(p), as<Parameter>(relatedAt(related, 0)),
                                                std::move(label));
        case 27:
            return make<TableWaveshaperViewContainer>(as<Parameter>(p), as<Parameter>(relatedAt(related, 0)),
                                                      as<Parameter>(relatedAt(related, 1)), std::move(label));
        case 28:
            // Unlike the others, this constructor takes the label second and the related entries
            // after it.
            return make<SimpleCurveContainer>(as<Parameter>(p), std::move(label), as<ParameterUI>(relatedAt(related, 0)),
                                              as<Parameter>(relatedAt(related, 1)));
        case 29:
            return make<CompressorViewContainer>(as<ParameterUI>(p), as<Parameter>(relatedAt(related, 0)),
                                                 as<Parameter>(relatedAt(related, 1)), std::move(label));
        case 30:
            return make<MultibandCompressorContainer>(as<ParameterUI>(p), asParameters(related), std::move(label));
        case 31:
            return make<DoubleCompressorViewContainer>(as<ParameterUI>(p), as<Parameter>(relatedAt(related, 0)),
                                                       as<Parameter>(relatedAt(related, 1)), std::move(label));
        case 32:
            return make<SampleViewContainer>(as<ParameterUI>(p), asParameters(related), std::move(label));
        // Returns null here, the same as a failed construction in build.
        default:
            return nullptr;
    }
}
