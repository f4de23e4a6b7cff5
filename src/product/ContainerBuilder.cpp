#include "product/ContainerBuilder.h"

#include <exception>
#include <memory>
#include <utility>

#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterUI.h"
#include "ui/kit/KnobContainer.h"
#include "ui/kit/OnOffContainer.h"
#include "ui/kit/RadioContainer.h"
#include "ui/kit/SimpleButtonContainer.h"
#include "ui/kit/SliderContainer.h"
#include "ui/kit/WaveformKnobContainer.h"
#include "ui/views/FilterContainer.h"
#include "ui/views/FireflyViewContainer.h"
#include "ui/views/GranulizerViewContainer.h"
#include "ui/views/MultiOscilloscopeContainer.h"
#include "ui/views/PhaserViewContainer.h"
#include "ui/views/SampleViewContainer.h"
#include "ui/views/WavetableViewContainer.h"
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
    juce::ignoreUnused(colours);
    switch (kind)
    {
        case 0:
            return make<SliderContainer>(as<Parameter>(p), std::move(label), false, std::move(strings));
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
        case 7:
            return make<SimpleButtonContainer>(as<Parameter>(p), std::move(label));
        case 8:
            return make<XYControlContainer<XYControlView>>(as<Parameter>(p), as<Parameter>(relatedAt(related, 0)),
                                                           std::move(label));
        case 11:
            return make<FilterContainer>(as<Parameter>(p), as<Parameter>(relatedAt(related, 0)), std::move(label));
        case 13:
            return make<RadioContainer>(as<Parameter>(p), std::move(label), std::move(strings));
        case 17:
            return make<MultiOscilloscopeContainer>(as<ParameterUI>(p), std::move(label));
        case 18:
            return make<GranulizerViewContainer>(as<ParameterUI>(p), std::move(label));
        case 22:
            return make<PhaserViewContainer>(as<Parameter>(p), as<Parameter>(relatedAt(related, 0)), std::move(label));
        case 25:
            return make<FireflyViewContainer>(as<ParameterUI>(p), std::move(label));
        case 26:
            return make<WavetableViewContainer>(as<Parameter>(p), as<Parameter>(relatedAt(related, 0)),
                                                std::move(label));
        case 27:
            return make<TableWaveshaperViewContainer>(as<Parameter>(p), as<Parameter>(relatedAt(related, 0)),
                                                      as<Parameter>(relatedAt(related, 1)), std::move(label));
        case 32:
        {
            std::vector<Parameter*> playback;
            for (auto* entry : related)
                playback.push_back(as<Parameter>(entry));
            return make<SampleViewContainer>(as<ParameterUI>(p), std::move(playback), std::move(label));
        }

        // Kinds whose controls the library does not hold: 1 double slider, 5 on/off group,
        // 6 bit flags, 9 time-stop pad, 10 MIDI pad, 12 double filter, 14 peak meter, 15 LED,
        // 16 dropdown list, 19 step sequencer, 20 curve sequencer, 21 waveshaper,
        // 23 mutable control, 24 envelope, 28 simple curve, 29 compressor, 30 multiband
        // compressor, 31 double compressor.
        case 1:
        case 5:
        case 6:
        case 9:
        case 10:
        case 12:
        case 14:
        case 15:
        case 16:
        case 19:
        case 20:
        case 21:
        case 23:
        case 24:
        case 28:
        case 29:
        case 30:
        case 31:
        default:
            return nullptr;
    }
}
