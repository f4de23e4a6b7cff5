#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <string>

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
    really lies in, also when that was reached through a linked folder; at most 40 links
    in a row). file itself when it is no link; the path a link to nothing names. Empty
    when the system could not open the end of the chain as a file: a loop, a link whose
    text ends in a folder's name ("x/", ".", ".."), one whose folder cannot be reached (a
    missing folder before ".."), and a path the framework's strings cannot hold exactly. */
juce::File followLinks(juce::File file);

/** The canonical path of file (every link on the way resolved), as bytes; empty when file
    does not exist. Two files are the same file exactly when their real paths are equal
    and not empty. */
std::string realPath(const juce::File& file);

/** Replaces target with size bytes from data: they are written completely to a hidden
    temporary file beside target, which then takes target's place in one step, so a failed
    write (a full disk, a file-size limit) leaves any earlier file as it was. A target that
    exists keeps its mode; a new one gets the usual mode. Only a regular file is replaced:
    a target that is a folder, a FIFO or a device is refused and left as it is (a link
    given here is replaced itself). The temporary name is short (a
    name that fits as a file must not fail for a longer temporary one) and has no
    extension of the plug-in's (one left behind by a crash is never listed). False when
    target is not completely written. */
bool replaceFile(const juce::File& target, const void* data, size_t size);
} // namespace SafeWrite
