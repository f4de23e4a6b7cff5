#pragma once

#include <atomic>

#include "product/ChorusParameterList.h"
#include "ui/editor/Editor.h"

class FilterContainer;
class MultiOscilloscopeContainer;
class ChorusProcessor;

/**
    The chorus's editor: the generic editor built from the chorus description, with the filter
    type buttons drawn as filter shapes, the filter view following the filter type, the
    modulation display fed with the chorus parameters, and the two modulation depths following
    each other while EqualDepths is on.

    The equal depths: a change of one depth queues the same value for the other (the
    processor's queue sends it to the host inside a gesture at its next tick) and remembers
    the echo to expect; the other depth's next change to that value is the echo and is not
    mirrored back. An echo is only expected when one can come: the queue accepts writes and
    the other depth does not have the value already (an unchanged value brings no change
    report); a newer write replaces the expectation of an older one. Switching EqualDepths on
    copies the left depth into the right one the same way. The mirrored write follows the
    gesture of the parameter it answers: over a drag of one depth, the other reaches the host
    inside one gesture. Only the user leads: while the user holds one depth, a change of the
    other that is not its echo (the host's automation) never moves the held one; the other
    is set back to it. An undo or redo is replayed as recorded: nothing is mirrored then.

    Threads: parameterChanged runs on whichever thread changed the parameter; it queues
    writes, sets the views' atomics and the echo atomics. [message thread] otherwise.
*/
class ChorusEditor : public Editor
{
public:
    explicit ChorusEditor(PluginProcessor& processor);
    ~ChorusEditor() override;

    /** [any thread] */
    void parameterChanged(const juce::String& id, float value) override;

    /** The controls are found by their parameter's index in the chorus's table. */
    using Index = ChorusParameterList::Id;

    /** Set when a left-depth change has queued its value for the right depth: the right
        depth's next change to expectedRightDepth is that echo. Written and read only in
        parameterChanged, on any thread. */
    std::atomic<bool> ignoreNextRightDepth { false };
    std::atomic<float> expectedRightDepth { 0.0f };
    /** The same for the left depth. */
    std::atomic<bool> ignoreNextLeftDepth { false };
    std::atomic<float> expectedLeftDepth { 0.0f };

    /** The controls of the display and the filter view; not owned; set before listening. */
    MultiOscilloscopeContainer* modulationDisplay = nullptr;
    FilterContainer* filterView = nullptr;

private:
    /** Mirrors a change of the depth at thisIndex into the other while EqualDepths is on;
        while the user holds the other depth, this one is set back to it instead. */
    void mirrorDepth(float value, int thisIndex, int otherIndex, std::atomic<bool>& ignoreThis,
                     std::atomic<float>& expectedThis, std::atomic<bool>& ignoreOther,
                     std::atomic<float>& expectedOther);
    /** Queues value for the depth at index, following the gesture of leaderIndex, and records
        whether its echo will come. */
    void queueMirror(int index, float value, int leaderIndex, std::atomic<bool>& ignore, std::atomic<float>& expected);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChorusEditor)
};
