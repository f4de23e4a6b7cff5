#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    The filled picture of a filter response that the filter views share: the live (modulated)
    response darker behind it, the response filled with a gradient of the main colour (fainter
    when dimmed, and then without the live fill), and the live response's outline. The caller
    strokes the response itself. [message thread]
*/
void paintFilterResponse(juce::Graphics& g, const juce::Path& response, const juce::Path& live, bool showLive,
                         bool dimmed, juce::Colour mainColor, float height, float lineWidth);
