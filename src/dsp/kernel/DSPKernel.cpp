/*
 * Implements the base kernel's parameter plumbing. allocParameters builds per-id tables
 * (live-value buffers, flags, pending slots and a DSP-parameter lookup) and resolves modulation
 * destinations by name, initParameters applies the defaults, and init derives the Nyquist values
 * and ramp length from the rate. Requests from any thread enter through setParameter/startRamp,
 * which either start a ramp on the parameter or publish an immediate value into a per-id atomic
 * slot. process() on the audio thread drains those slots into updateParameter, consumes the clear
 * flag and prepares ramps for bus 0. randomize and fillModulationFeedbacks read the same tables to
 * draw UI values and feed the views.
 */
#include "dsp/kernel/DSPKernel.h"

#include "dsp/kernel/LiveValues.h"
#include "dsp/maths/DSPCheck.h"
#include "dsp/maths/DSPMath.h"
#include "dsp/parameters/ModulationDestination.h"
#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterBufferList.h"
#include "dsp/parameters/ParameterList.h"
#include "dsp/parameters/ParameterRamper.h"
#include "dsp/maths/SignalProcessing.h"
#include "dsp/parameters/SyncRateParameter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

namespace
{
// Marks a pendingUpdates slot as holding an undelivered value. The low 32 bits carry the float's
// bit pattern, so the flag never overlaps the payload.
constexpr std::uint64_t pendingBit = 1ull << 63;
} // namespace

DSPKernel::DSPKernel() = default;

// Releases what allocParameters created: calloc buffers go back with free, flags with delete, and
// the owned parameter list with delete.
DSPKernel::~DSPKernel()
{
    for (float* buffer : feedbackBuffers)
        std::free(buffer);
    for (bool* flag : feedbackFlags)
        delete flag;
    delete parameters;
}

float DSPKernel::getFineTunedRandomize(std::map<int, float>, int, float value)
{
    return value;
}

std::string DSPKernel::destinationNameToParameter(std::string name)
{
    return name;
}

void DSPKernel::setup() {}

void DSPKernel::midiPanic() {}

void DSPKernel::handleMIDIEvent(unsigned char*, long long, long long) {}

int DSPKernel::getLatency()
{
    return 0;
}

void DSPKernel::allocParameters(ParameterList* list, ParameterBufferList* bufferList)
{
    // On a second call the first list and its tables stay, and the list passed then is not stored.
    if (parametersAlloc)
        return;
    parameters = list;

    const auto count = static_cast<std::size_t>(list->size());
    // Both vectors hold one entry per table slot, indexed by id. Every slot gets a heap flag, even
    // when it gets no buffer.
    feedbackBuffers.assign(count, nullptr);
    feedbackFlags.assign(count, nullptr);
    for (bool*& flag : feedbackFlags)
        flag = new bool(false);

    for (std::size_t id = 0; id < count; ++id)
    {
        ParameterBase* parameter = list->parameters[id];
        TOLVEN_DSP_CHECK(parameter != nullptr && "Parameter not setted.");

        // Only entries with a positive bufferSize get a zero-filled buffer. The others keep null,
        // which fillModulationFeedbacks treats as no feedback.
        if (parameter->bufferSize > 0)
            feedbackBuffers[id] = static_cast<float*>(std::calloc(static_cast<std::size_t>(parameter->bufferSize),
                                                                  sizeof(float)));

        // Only Parameter objects carry modulation destinations. Other entries skip resolution but
        // keep their buffer and flag.
        auto* dspParameter = dynamic_cast<Parameter*>(parameter);
        if (dspParameter == nullptr || dspParameter->modulationDestinations == nullptr)
            continue;
        for (ModulationDestination& destination : *dspParameter->modulationDestinations)
        {
            // Each destination is reset, then matched by exact name against the DSP parameters.
            // The first match wins, and an unmatched name stays null, which
            // fillModulationFeedbacks skips.
            const std::string targetName = destinationNameToParameter(destination.name);
            destination.parameter = nullptr;
            for (Parameter* candidate : list->dspParameters)
            {
                if (candidate->name == targetName)
                {
                    destination.parameter = candidate;
                    break;
                }
            }
        }
    }

    // Each slot starts without the pending bit, and the slot count stays equal to the table size.
    pendingUpdates = std::vector<std::atomic<std::uint64_t>>(count);
    dspParametersById.assign(count, nullptr);
    for (std::size_t id = 0; id < count; ++id)
        dspParametersById[id] = dynamic_cast<Parameter*>(list->parameters[id]);

    // The buffer list gets its entries now, at set-up: creating them on the first process()
    // call would allocate on the audio thread.
    if (bufferList != nullptr && count > 0)
        bufferList->checkSize(count - 1);

    parametersAlloc = true;
}

void DSPKernel::initParameters()
{
    // Needs allocParameters first: without it there is no list, and the call returns silently.
    if (parametersInit || !parametersAlloc)
        return;
    for (Parameter* parameter : parameters->dspParameters)
    {
        // parametersInit is still false here, so startRamp hands immediate parameters straight to
        // updateParameter. Ramped ones get their default over rampSamples, which is still 0
        // because init() has not run yet.
        startRamp(static_cast<unsigned long>(parameter->id), parameter->defaultValue, rampSamples.load());
        parameter->init();
    }
    parametersInit = true;
}

void DSPKernel::init(int channelCount, double rate)
{
    TOLVEN_DSP_CHECK((parametersAlloc && parametersInit) && "You should call allocParameters() at the beginning of child constructor and initParameters() at the end of child constructor.");

    SignalProcessing::init();
    channels = channelCount;
    // The rate is narrowed to float first, so sampleRate, the Nyquist values and the ramp length
    // all come from the same single-precision value.
    const auto rateAsFloat = static_cast<float>(rate);
    sampleRate = static_cast<double>(rateAsFloat);

    const float half = rateAsFloat * 0.5f;
    // inverseNyquist is recomputed only when the half rate changes. At a rate of 0, half equals
    // the initial nyquist of 0, so the division is skipped and both stay 0.
    if (half != nyquist)
    {
        nyquist = half;
        inverseNyquist = 1.0f / nyquist;
    }

    // floor(rate x 0.02) with the single-precision factor and a double product: 881 samples
    // at 44.1 kHz, 959 at 48 kHz. A nonsensical rate gives no ramp rather than a wrapped
    // unsigned length.
    const double samples = std::floor(static_cast<double>(rateAsFloat) * static_cast<double>(0.02f));
    unsigned long length = 0;
    // A NaN product also fails this test and gives 0. Lengths at or beyond maxDuration are capped
    // to it.
    if (samples >= 0.0)
        length = samples < static_cast<double>(ParameterRamper::maxDuration)
                     ? static_cast<unsigned long>(samples)
                     : ParameterRamper::maxDuration;
    rampSamples.store(length);
    // The length is mirrored into the parameter list.
    parameters->rampSamples = length;
}

void DSPKernel::setParameter(unsigned long id, float value)
{
    startRamp(id, value, rampSamples.load(std::memory_order_relaxed));
}

void DSPKernel::requestClear()
{
    // The release pairs with the acquire in isClearRequested. process() consumes the flag with an
    // exchange, so one request runs clear() once.
    clearRequested.store(true, std::memory_order_release);
}

void DSPKernel::startRamp(unsigned long id, float value, unsigned long duration)
{
    // A UI-only entry, an empty slot or an unknown id has no value to ramp: nothing to do.
    Parameter* parameter = findParameter(id);
    if (parameter == nullptr)
        return;

    // min and max are scaled before ordering, so a negative scale still gives a valid range: min
    // 0, max 10 and scale -1 give -10..0.
    const float scale = parameter->scale;
    const float scaledMin = std::min(parameter->min * scale, parameter->max * scale);
    const float scaledMax = std::max(parameter->min * scale, parameter->max * scale);

    if (parameter->isImmediate())
    {
        // Set with zero ramp length, so the audio side takes the value at once. value stays
        // unscaled for updateParameter, except in the sync-rate case.
        parameter->setValue(DSPMath::clampNaNToMax(value * scale, scaledMin, scaledMax), 0);
        // A synchronised rate hands the product its musical fraction, not the table index.
        if (const auto* syncRate = dynamic_cast<const SyncRateParameter*>(parameter))
            value = syncRate->fractionAt(parameter->getDSPValue());
        // After construction each store overwrites the slot. Two requests before one block
        // therefore give a single updateParameter call with the later value.
        if (!parametersInit)
        {
            // Construction: the product applies its defaults at once.
            updateParameter(id, value);
        }
        else
        {
            // Delivered to updateParameter on the audio thread at the start of the next block.
            pendingUpdates[id].store(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value)) | pendingBit,
                                     std::memory_order_release);
        }
        return;
    }

    // The kernel ramp length is a floor: a shorter duration, including 0, is raised to
    // rampSamples.
    const unsigned long length = std::max(duration, rampSamples.load(std::memory_order_relaxed));
    float goal = 0.0f;
    // For a table parameter the request is a table index. It is stored unrounded for getParameter,
    // and the entry at the rounded index becomes the goal: 2.5 rounds away to 3, giving values[3].
    if (!parameter->values.empty())
    {
        const float index = DSPMath::clampNaNToMax(value, 0.0f, parameter->max);
        parameter->tableIndex.store(index, std::memory_order_release);
        // The rounded index never leaves the range, nor the table when max exceeds it.
        const int lastEntry = static_cast<int>(parameter->values.size()) - 1;
        // top is max limited to the last entry, and never below 0 for an empty range.
        const int top = std::max(0, std::min(static_cast<int>(parameter->max), lastEntry));
        const int k = std::clamp(DSPMath::roundHalfAwayToInt(index), 0, top);
        goal = parameter->values[static_cast<std::size_t>(k)];
    }
    else if (parameter->rampsInNoteNumbers())
    {
        // Unscaled. NaN has no note; it gives the top.
        const float noteMax = DSPMath::noteFromFrequency(parameter->max);
        goal = std::isnan(value) ? noteMax
                                 : std::clamp(DSPMath::noteFromFrequency(value),
                                              DSPMath::noteFromFrequency(parameter->min), noteMax);
    }
    else
    {
        goal = DSPMath::clampNaNToMax(value * scale, scaledMin, scaledMax);
    }
    parameter->setValue(goal, length);
}

float DSPKernel::getParameter(unsigned long id)
{
    // Like startRamp: nothing to read for a UI-only entry, an empty slot or an unknown id.
    Parameter* parameter = findParameter(id);
    if (parameter == nullptr)
        return 0.0f;

    // Each branch inverts its branch in startRamp: the stored index, the note back to Hz, or the
    // DSP value divided by scale (scale 0.01 and DSP value 0.5 read back as 50).
    if (!parameter->values.empty())
        return parameter->tableIndex.load(std::memory_order_acquire);
    if (parameter->rampsInNoteNumbers())
        return DSPMath::frequencyFromNoteLimited(parameter->getDSPValue());
    return parameter->getDSPValue() / parameter->scale;
}

Parameter* DSPKernel::findParameter(unsigned long id) const
{
    // Ids past the table and non-Parameter entries give null. The vector is only read after
    // allocParameters.
    return id < dspParametersById.size() ? dspParametersById[id] : nullptr;
}

void DSPKernel::process(unsigned long, unsigned long, long bus)
{
    // Immediate values requested before this call reach the product before the clear runs,
    // in the order they would have had if delivered on the requesting thread.
    deliverPendingUpdates();
    // The relaxed load skips the read-modify-write when no clear is pending. The exchange then
    // claims the request, so it triggers one clear().
    if (clearRequested.load(std::memory_order_relaxed) && clearRequested.exchange(false, std::memory_order_acq_rel))
        clear();
    // Only the bus-0 call prepares the parameters, so this happens once per set of bus calls.
    if (bus == 0 && parameters != nullptr)
        parameters->prepareParameters();
}

void DSPKernel::deliverPendingUpdates()
{
    for (std::size_t id = 0; id < pendingUpdates.size(); ++id)
    {
        std::atomic<std::uint64_t>& slot = pendingUpdates[id];
        // The relaxed check avoids a read-modify-write on idle slots. fetch_and clears only the
        // pending bit and returns the newest word, so a value stored after the check is delivered
        // rather than lost.
        if ((slot.load(std::memory_order_relaxed) & pendingBit) == 0)
            continue;
        const std::uint64_t word = slot.fetch_and(~pendingBit, std::memory_order_acq_rel);
        if ((word & pendingBit) != 0)
            updateParameter(id, std::bit_cast<float>(static_cast<std::uint32_t>(word)));
    }
}

std::vector<std::pair<Parameter*, float>> DSPKernel::randomize()
{
    // The clear is requested before anything is drawn, so it stays pending even when there is no
    // list.
    requestClear();
    std::vector<std::pair<Parameter*, float>> result;
    if (parameters == nullptr)
        return result;

    const std::vector<unsigned long> unrandomizable = parameters->getUnrandomizable();
    std::map<int, float> chosen;
    for (Parameter* parameter : parameters->dspParameters)
    {
        const auto id = static_cast<unsigned long>(parameter->id);
        if (std::find(unrandomizable.begin(), unrandomizable.end(), id) != unrandomizable.end())
            continue;

        float value = 0.0f;
        // rand() % 1000 >= 501 gives On for 499 of the 1000 outcomes.
        if (parameter->unit == ParameterUnit::OnOff)
        {
            // Slightly weighted towards Off.
            value = (std::rand() % 1000 >= 501) ? 1.0f : 0.0f;
        }
        else
        {
            value = DSPMath::randomUnit();
            // The parameter's own mapping turns the unit draw into UI units. Otherwise the draw is
            // spread linearly: 0.25 over min 20, max 100 gives 40.
            if (parameter->fromNormalised != nullptr)
                parameter->fromNormalised(parameter->min, parameter->max, &value, 1);
            else
                value = value * (parameter->max - parameter->min) + parameter->min;
        }
        // Rounding comes after the mapping, so the product's fine-tuning sees the rounded value.
        if (parameter->unit == ParameterUnit::Integer)
            value = DSPMath::roundHalfAway(value);

        // chosen holds only ids drawn earlier in this loop, so a product can relate a value to
        // parameters added before it.
        value = getFineTunedRandomize(chosen, parameter->id, value);
        chosen[parameter->id] = value;
        result.emplace_back(parameter, value);
    }
    return result;
}

void DSPKernel::reset()
{
    if (parameters == nullptr)
        return;
    for (Parameter* parameter : parameters->dspParameters)
        parameter->reset();
}

void DSPKernel::fillModulationFeedbacks(ParameterBufferList* list, const std::vector<ParameterElement>& modulated)
{
    // With feedback disabled, no buffer or flag is written, and views keep their last values.
    if (!uiFeedbackEnabled.load(std::memory_order_relaxed) || parameters == nullptr)
        return;

    for (const ParameterElement& element : modulated)
    {
        Parameter* parameter = findParameter(element.id);
        // findParameter has bounded the id by the table size, which is also the size of
        // feedbackBuffers and feedbackFlags.
        if (parameter == nullptr || feedbackBuffers[element.id] == nullptr)
            continue;

        LiveValues::store(feedbackFlags[element.id], parameter->hasFlag(ParameterFlags::ShowModulation));
        // The element's first modulated sample is converted to UI units. Unless PlainFeedback is
        // set, it is then normalised to 0..1 (min 20, max 100 and 60 give 0.5).
        float value = parameter->convertValueForUI(list->getModulatedValue(element, 0));
        if (!parameter->hasFlag(ParameterFlags::PlainFeedback))
        {
            if (parameter->toNormalised != nullptr)
                parameter->toNormalised(parameter->min, parameter->max, &value, 1);
            else
                value = (value - parameter->min) / (parameter->max - parameter->min);
        }
        LiveValues::store(feedbackBuffers[element.id], value);
    }

    // A second pass marks the selected destination's flag true. It runs after the first pass, so
    // it overrides a false ShowModulation stored there.
    for (Parameter* parameter : parameters->dspParameters)
    {
        if (parameter->modulationDestinations == nullptr)
            continue;
        // The value is used as an index into the destination list, and a fraction truncates (1.7
        // picks entry 1). NaN fails the >= 0 test and is skipped.
        const float selected = getParameter(static_cast<unsigned long>(parameter->id));
        // An index outside the list is skipped: no exception on the audio thread.
        if (!(selected >= 0.0f) || selected >= static_cast<float>(parameter->modulationDestinations->size()))
            continue;
        const ModulationDestination& destination =
            (*parameter->modulationDestinations)[static_cast<std::size_t>(selected)];
        // The target can be any Parameter in the list, so its id is bounds-checked before indexing
        // the flags.
        if (destination.parameter != nullptr && destination.parameter->id >= 0
            && static_cast<std::size_t>(destination.parameter->id) < feedbackFlags.size())
            LiveValues::store(feedbackFlags[static_cast<std::size_t>(destination.parameter->id)], true);
    }
}
