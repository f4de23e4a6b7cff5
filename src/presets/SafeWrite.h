#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

/**
    The one way out for the files the plug-in keeps for the user (preset files and the
    settings file): a save never leaves a half-written file, writes through a symbolic link
    rather than replacing it, and keeps the mode of the file it replaces.

    [message thread] Touches the disk. No state.
*/
namespace SafeWrite
{
/** The file that file stands for: a symbolic link is followed to the end of a chain of
    links, as the system follows it (a relative link is read from the folder the link
    really lies in, also when that was reached through a linked folder). file itself when
    it is no link; the path a link to nothing names; empty for a loop of links. */
juce::File followLinks(juce::File file);

/** The canonical path of file (every link on the way resolved); empty when file does
    not exist. Two files are the same file exactly when their real paths hold the same
    bytes (SafeXml::sameBytes) and are not empty. */
juce::String realPath(const juce::File& file);

/** Replaces target with size bytes from data: they are written completely to a hidden
    temporary file beside target, which then takes target's place in one step, so a failed
    write (a full disk, a file-size limit) leaves any earlier file as it was. A target that
    exists keeps its mode; a new one gets the usual mode. The temporary name is short (a
    name that fits as a file must not fail for a longer temporary one) and has no
    extension of the plug-in's (one left behind by a crash is never listed). False when
    target is not completely written. */
bool replaceFile(const juce::File& target, const void* data, size_t size);
} // namespace SafeWrite
