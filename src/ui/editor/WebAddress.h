#pragma once

#include <juce_core/juce_core.h>

/**
    Web addresses that the editor opens in the default browser. The help address arrives from
    the network, so nothing is opened unless it is a plain http or https address: any other
    scheme (file, javascript, a custom handler) could make the browser or the desktop run
    something. [message thread]
*/
namespace WebAddress
{
/** The address without surrounding white space (a web service's answer often ends in a
    line break) when it is an absolute http or https address with a host and no blank or
    control character inside; empty otherwise. */
juce::String sanitise(const juce::String& text);

/** Opens text in the default web browser when sanitise accepts it. True when it was handed
    to the browser. */
bool open(const juce::String& text);
} // namespace WebAddress
