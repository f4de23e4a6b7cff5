#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

/**
    The axes the filter views draw on: frequency logarithmic across the width, from a lowest
    frequency over a number of octaves; level linear in decibels down the height, from +range
    at the top to -range at the bottom. The responses are computed at a fixed rate. [any thread]
*/
namespace FilterAxis
{
/** The rate the responses are computed at. */
constexpr float displaySampleRate = 44100.0f;
/** The highest frequency drawn: a little below that rate's Nyquist frequency. */
constexpr float maxFrequency = 44100.0f / 2.01f;

/** The frequency at x = px of a view width wide. */
float frequencyAt(float px, float width, float minFrequency, std::size_t octaves);
/** Where frequency lies across a view width wide. */
float locationOf(float frequency, float width, float minFrequency, std::size_t octaves);
/** Where a level of db decibels lies down a view height high. */
float locationOfDb(float db, float height, float dbRange);
/** The frequency each column of a response path stands for, within the drawn range. */
float columnFrequency(int column, float width, float minFrequency, std::size_t octaves);
} // namespace FilterAxis

/**
    The filled picture of a filter response that the filter views share: the live (modulated)
    response darker behind it, the response filled with a gradient of the main colour (fainter
    when dimmed, and then without the live fill), and the live response's outline. The caller
    strokes the response itself. [message thread]
*/
void paintFilterResponse(juce::Graphics& g, const juce::Path& response, const juce::Path& live, bool showLive,
                         bool dimmed, juce::Colour mainColor, float height, float lineWidth);
