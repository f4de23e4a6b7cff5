/*
 * Implements MousePointer with the framework's cursor and desktop calls, and hands out one shared
 * instance through system().
 */
#include "ui/views/MousePointer.h"

namespace
{
class SystemMousePointer : public MousePointer
{
public:
    void hide(juce::Component& owner) override
    {
        owner.setMouseCursor(juce::MouseCursor::NoCursor);
        // Applies the cursor now instead of waiting for the next mouse move.
        owner.updateMouseCursor();
    }

    void show(juce::Component& owner, juce::MouseCursor cursor) override
    {
        owner.setMouseCursor(cursor);
        owner.updateMouseCursor();
    }

    void moveTo(juce::Point<float> screenPosition) override
    {
        // The desktop takes whole-pixel positions, so the point is rounded.
        juce::Desktop::setMousePosition(screenPosition.roundToInt());
    }
};
} // namespace

MousePointer& MousePointer::system()
{
    // Created on the first call; every caller shares this one instance.
    static SystemMousePointer pointer;
    return pointer;
}
