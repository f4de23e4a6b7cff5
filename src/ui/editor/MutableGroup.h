#pragma once

#include <atomic>
#include <vector>

/**
    A rule that shows one of several lists of controls standing in one place: the value of
    the parameter at parameterIndex chooses the list.

    Threads: current and dirty are written by the editor's parameter listener on whichever
    thread changed the parameter (current first, then dirty with release); the editor's tick
    takes dirty (acquire) and reads current on the message thread. The rest is set up once.
*/
struct MutableGroup
{
    MutableGroup() = default;
    MutableGroup(int parameterIndex, std::vector<std::vector<int>> options);

    /** The list at current, or an empty one when current names no list. [message thread] */
    std::vector<int> currentOption() const;

    int parameterIndex = -1;
    std::vector<std::vector<int>> options;
    std::atomic<bool> dirty { false };
    /** The last value seen, truncated; an index into options. */
    std::atomic<int> current { 0 };
};
