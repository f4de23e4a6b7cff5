// The sequencers and the dynamics displays as the factory builds them from a description:
// attached, laid out, ticked, painted, and driven once with the mouse.
#include <gtest/gtest.h>

#include <memory>

#include "product/ContainerBuilder.h"
#include "ui/support/GraphicViewTestSupport.h"
#include "ui/support/ViewTestSupport.h"
#include "ui/views/CompressorViewContainer.h"
#include "ui/views/CurveSequencerContainer.h"
#include "ui/views/MultibandCompressorContainer.h"
#include "ui/views/StepSequencerContainer.h"

namespace
{
using namespace GraphicViews;
using UITest::leftButton;
using UITest::mouseAt;

class GraphicViewFactory : public testing::Test, public Fixture
{
protected:
    // Collects count consecutive processor entries starting at id first, e.g. first 5 and count 3
    // give entries 5, 6 and 7; count 0 gives an empty list.
    std::vector<ParameterBase*> entries(unsigned long first, unsigned long count)
    {
        std::vector<ParameterBase*> result;
        for (unsigned long id = first; id < first + count; ++id)
            result.push_back(processor.entry(id));
        return result;
    }

    /** Presses at (x, y) of target, drags to (x, toY) and releases. */
    static void drive(juce::Component& target, float x, float y, float toY)
    {
        // The press gets an event of its own; the drag below is built from a second one at the
        // same spot, so it shares its source and time and records (x, y) as where the press began.
        target.mouseDown(mouseAt(target, x, y, leftButton()));
        const auto down = mouseAt(target, x, y, leftButton());
        juce::MouseEvent drag(down.source, { x, toY }, leftButton(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target,
                              down.eventTime, { x, y }, down.eventTime, 1, false);
        target.mouseDrag(drag);
        // The release reuses the drag event, so it lands at (x, toY) where the drag ended.
        target.mouseUp(drag);
    }
};

TEST_F(GraphicViewFactory, EachKindIsBuiltPaintedAndDrivenWithTheMouse)
{
    // Each row holds the parameter the control is built on (p), the extra entries handed to the
    // builder and the parameter the mouse drag must change (driven).
    const struct
    {
        const char* name;
        int kind;
        unsigned long p;
        std::vector<ParameterBase*> related;
        const std::type_info& type;
        unsigned long driven;
    } cases[] = {
        { "19 step sequencer", 19, Step0, entries(Step0 + 1, 7), typeid(StepSequencerContainer), Step0 + 1 },
        { "20 curve sequencer", 20, Level0, entries(Level0 + 1, 31), typeid(CurveSequencerContainer), Level0 + 1 },
        { "29 compressor", 29, CompressorLive, entries(Threshold, 2), typeid(CompressorViewContainer), Threshold },
        { "30 multiband", 30, BandLive, entries(Band0, 12), typeid(MultibandCompressorContainer), Band0 + 4 },
        { "31 double compressor", 31, PeakLive, entries(Upper, 2), typeid(DoubleCompressorViewContainer), Upper },
    };
    ContainerBuilder builder;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The builder hands back ownership; ASSERT_NE ends the whole test on a null result instead
        // of going on to the later rows.
        std::unique_ptr<UIContainer> control(builder.build(processor.entry(c.p), "View", c.kind, c.related, {}, {}));
        ASSERT_NE(control, nullptr);
        const UIContainer& built = *control;
        // typeid on a reference to a polymorphic object gives its dynamic type, so this checks
        // which container the kind number produced.
        EXPECT_EQ(typeid(built), c.type);
        EXPECT_EQ(control->parameter, processor.entry(c.p));
        RecordingDelegate delegate;
        control->delegate = &delegate;
        control->attach(processor.treeState);
        control->setMainColor(Tolven::orange);
        // The bounds must be set before the target's width and height are read below, or the press
        // positions would be computed from an unlaid-out component.
        control->setBounds(0, 0, 360, 200);
        control->checkState();
        control->update();

        // The first inner component that takes the mouse (a step, the grid, a window, a band's view).
        juce::Component* target = nullptr;
        if (auto* steps = dynamic_cast<StepSequencerContainer*>(control.get()))
            target = steps->steps[1];
        else if (auto* curves = dynamic_cast<CurveSequencerContainer*>(control.get()))
            target = curves->grid;
        else if (auto* single = dynamic_cast<CompressorViewContainer*>(control.get()))
            target = single->window;
        else if (auto* bands = dynamic_cast<MultibandCompressorContainer*>(control.get()))
            target = bands->bands[1]->view;
        else if (auto* twin = dynamic_cast<DoubleCompressorViewContainer*>(control.get()))
            target = twin->window;
        ASSERT_NE(target, nullptr);
        const float before = processor.plain(c.driven);
        // For the curve grid, x is the centre of the second of sixteen equal slices of its width
        // (320 wide gives 30); every other target is pressed at its horizontal middle.
        const float x = c.kind == 20 ? 1.5f * static_cast<float>(target->getWidth()) / 16.0f
                                     : static_cast<float>(target->getWidth()) / 2.0f;
        // The drag goes up from half the height to a fifth of it, e.g. from 100 to 40 on a
        // 200-high target.
        drive(*target, x, 0.5f * static_cast<float>(target->getHeight()), 0.2f * static_cast<float>(target->getHeight()));
        EXPECT_NE(processor.plain(c.driven), before);
        control->update();
        // As the framework delivers it: to the component under the pointer, then to the
        // control listening to its children.
        const auto right = mouseAt(*target, x, 5.0f, UITest::rightButton());
        target->mouseDown(right);
        control->mouseDown(right);
        // The right click delivered to both components must reach the delegate exactly once.
        EXPECT_EQ(delegate.calls.size(), 1u);
        control->setIsGrey(true);
        control->checkState();
        control->update();
        // Only the painting while grey is exercised; the picture itself is discarded.
        juce::ignoreUnused(UITest::paintToImage(*control));
        control->setIsGrey(false);
        control->checkState();
        saveShot(*control, juce::String("factory-") + juce::String(c.kind));
        // The delegate is declared after control, so it is destroyed first; clearing the pointer
        // keeps the control from holding a dangling one while it is destroyed.
        control->delegate = nullptr;
    }
}
} // namespace
