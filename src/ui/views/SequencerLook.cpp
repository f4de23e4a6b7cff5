/*
 * Groups sequencer steps into alternating colour blocks and fades a step flash; a Blink is
 * started, then ticked once per editor frame until its counter passes length.
 */
#include "ui/views/SequencerLook.h"

#include <algorithm>
#include <cmath>

namespace SequencerLook
{
int groupSize(float resolution)
{
    if (!(resolution > 0.0f))
        return 16;
    // Resolution 0.5: floor 0.5 = 0, then floor 2 = 2, so groups of 2; 0.01 never reaches 1 at any
    // multiplier and gives 16.
    for (float multiplier : { 1.0f, 4.0f, 16.0f })
    {
        // Capped so that a huge resolution stays a valid int: one group then spans every step.
        const float size = std::floor(std::min(multiplier * resolution, 65536.0f));
        if (size >= 1.0f)
            return static_cast<int>(size);
    }
    return 16;
}

juce::Colour colourOf(int index, float resolution, juce::Colour first, juce::Colour second)
{
    return (index / groupSize(resolution)) % 2 == 0 ? first : second;
}

void Blink::start(float frames)
{
    length = std::isfinite(frames) ? std::max(frames, 1.0f) : 1.0f;
    isBlinking = true;
}

bool Blink::tick()
{
    if (!isBlinking)
        return false;
    const float remaining = length - static_cast<float>(count);
    alpha = std::min(std::max(0.8f * remaining / length, 0.0f), 0.8f);
    // Length 3 yields alphas 0.8, 0.53, 0.27, 0; the fifth tick ends the flash yet still returns
    // true so its cleared alpha gets painted.
    if (remaining < 0.0f)
    {
        alpha = 0.0f;
        isBlinking = false;
        count = 0;
    }
    else
    {
        ++count;
    }
    return true;
}
} // namespace SequencerLook
