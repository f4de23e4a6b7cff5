#pragma once

#include <juce_graphics/juce_graphics.h>

/** What the two sequencers share: the colour grouping of their steps and the fading flash of a
    step. [message thread] */
namespace SequencerLook
{
/** Steps per colour group at a resolution: floor(r), else floor(4 r), else floor(16 r), else
    16. A resolution that is not a positive number gives 16. */
int groupSize(float resolution);

/** The colour of step index: first for the first group, then alternating every group. */
juce::Colour colourOf(int index, float resolution, juce::Colour first, juce::Colour second);

/** The flash laid over a step: alpha fades linearly from 0.8 to 0 over length frames and the
    flash ends one frame later. */
struct Blink
{
    /** Starts (or continues: the counter is not reset) a flash of frames frames. */
    void start(float frames);
    /** One editor frame; true while the step needs a repaint for the flash. */
    bool tick();

    bool isBlinking = false;
    int count = 0;
    float alpha = 0.0f;
    float length = 0.0f;
};
} // namespace SequencerLook
