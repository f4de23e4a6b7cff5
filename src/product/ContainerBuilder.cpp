#include "product/ContainerBuilder.h"

#include <exception>
#include <memory>
#include <utility>

#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterUI.h"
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
#include "ui/views/FilterContainer.h"
#include "ui/views/MultiOscilloscopeContainer.h"
#include "ui/views/XYControlContainer.h"
#include "ui/views/XYControlView.h"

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
    return i < related.size() ? related[i] : nullptr;
}

/** Every related entry as a Parameter (null for one of the other class), in order. */
std::vector<Parameter*> rest(const std::vector<ParameterBase*>& related)
{
    std::vector<Parameter*> parameters;
    for (auto* entry : related)
        parameters.push_back(as<Parameter>(entry));
    return parameters;
}

/** The entry as a Parameter in front of the related ones. */
std::vector<Parameter*> all(ParameterBase* p, const std::vector<ParameterBase*>& related)
{
    auto parameters = rest(related);
    parameters.insert(parameters.begin(), as<Parameter>(p));
    return parameters;
}

/** The new control; the allocation is given back when the constructor throws. */
template <typename T, typename... Args>
UIContainer* make(Args&&... args)
{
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
        return nullptr;
    }
}

UIContainer* ContainerBuilder::create(ParameterBase* p, std::string label, int kind, std::vector<ParameterBase*> related,
                                      std::vector<std::string> strings, std::vector<juce::Colour> colours)
{
    switch (kind)
    {
        case 0:
            return make<SliderContainer>(as<Parameter>(p), std::move(label), false, std::move(strings));
        case 1:
            return make<DoubleSliderContainer>(as<Parameter>(p), as<Parameter>(relatedAt(related, 0)), std::move(label),
                                               std::move(colours));
        case 2:
            if (related.empty())
                return make<KnobContainer>(as<Parameter>(p), std::move(label), false, std::move(strings));
            return make<KnobContainer>(as<Parameter>(p), as<ParameterUI>(related[0]), std::move(label), false,
                                       std::move(strings));
        case 3:
            return make<WaveformKnobContainer>(as<Parameter>(p), std::move(label), false,
                                               strings.empty() ? std::string() : strings[0]);
        case 4:
            return make<OnOffContainer>(as<Parameter>(p), std::move(label), std::move(strings));
        case 5:
            return make<OnOffGroupContainer>(all(p, related), std::move(label), std::move(strings));
        case 6:
            return make<BitFlagsGroupContainer>(as<Parameter>(p), std::move(label), std::move(strings));
        case 7:
            return make<SimpleButtonContainer>(as<Parameter>(p), std::move(label));
        case 8:
            return make<XYControlContainer<XYControlView>>(as<Parameter>(p), as<Parameter>(relatedAt(related, 0)),
                                                           std::move(label));
        case 11:
            return make<FilterContainer>(as<Parameter>(p), as<Parameter>(relatedAt(related, 0)), std::move(label));
        case 13:
            return make<RadioContainer>(as<Parameter>(p), std::move(label), std::move(strings));
        case 14:
            return make<PeakMeterContainer>(as<ParameterUI>(p), std::move(label));
        case 15:
            return make<LEDContainer>(as<ParameterUI>(p), std::move(label));
        case 16:
            return make<DropdownListContainer>(p, std::move(label), std::move(strings), std::move(colours));
        case 17:
            return make<MultiOscilloscopeContainer>(as<ParameterUI>(p), std::move(label));
        case 23:
            return make<MutableContainer>(all(p, related), std::move(label));

        // Kinds whose controls the library does not hold: 9 time-stop pad, 10 MIDI pad,
        // 12 double filter, 18 granulizer, 19 step sequencer, 20 curve sequencer,
        // 21 waveshaper, 22 phaser, 24 envelope, 25 firefly, 26 wavetable, 27 table
        // waveshaper, 28 simple curve, 29 compressor, 30 multiband compressor, 31 double
        // compressor, 32 sample editor.
        case 9:
        case 10:
        case 12:
        case 18:
        case 19:
        case 20:
        case 21:
        case 22:
        case 24:
        case 25:
        case 26:
        case 27:
        case 28:
        case 29:
        case 30:
        case 31:
        case 32:
        default:
            return nullptr;
    }
}
