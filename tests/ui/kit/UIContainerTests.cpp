// The control base: titles, right clicks handed to the delegate, margins and the grey state.
#include <gtest/gtest.h>

#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterUnit.h"
#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/UIContainer.h"
#include "ui/support/ControlTestSupport.h"
#include "ui/support/ViewTestSupport.h"

namespace
{
// A concrete UIContainer whose attach ignores the tree, so these tests can build the base directly
// and drive it by hand; the using-declaration in the public section lets the delivery test call
// isFirstDelivery itself.
class PlainContainer : public UIContainer
{
public:
    using UIContainer::UIContainer;
    using UIContainer::isFirstDelivery;
    void attach(juce::AudioProcessorValueTreeState&) override {}
};

using UITest::RecordingDelegate;

// Builds a press at (5, 5) in target's space with the given buttons and timestamp; original is
// forwarded to mouseAt for presses that a child passes up to the container.
juce::MouseEvent press(juce::Component& target, juce::ModifierKeys mods, juce::Time time,
                       juce::Component* original = nullptr)
{
    return UITest::mouseAt(target, 5.0f, 5.0f, mods, time, original);
}

// A parameter ranging 0 to 1 with default 0.5 and no unit; only its name differs between tests,
// and that name is what the display title is derived from.
Parameter makeParameter(const char* name)
{
    return Parameter(0, name, 0.0f, 1.0f, 0.5f, ParameterUnit::None, {}, 1.0f);
}
} // namespace

// Each capital after the first starts a new word and letters are raised, so "DryWet" gives "DRY
// WET" and "LFO" gives "L F O"; in "été" only the t is raised, so non-ASCII letters keep their
// case here, and an empty identifier stays empty.
TEST(UIContainer, DisplayNamesFromIdentifiers)
{
    const std::pair<const char*, const char*> cases[] = {
        { "DryWet", "DRY WET" }, { "LFO", "L F O" }, { "mix", "MIX" }, { "", "" }, { "été", "éTé" },
    };
    for (auto [identifier, expected] : cases)
        EXPECT_EQ(UIContainer::convertStringForDisplay(identifier), expected) << identifier;
}

// With an empty title the record's name comes from the parameter's identifier; with a title it
// comes from the title, raised to capitals.
TEST(UIContainer, RightClickHandsTheControlsRecordOnce)
{
    auto dryWet = makeParameter("DryWet");
    RecordingDelegate delegate;

    PlainContainer untitled(&dryWet, "");
    untitled.setBounds(0, 0, 80, 80);
    untitled.delegate = &delegate;
    const auto time = juce::Time::getCurrentTime();
    const auto right = juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier);
    // The container hears a press on its own area twice: directly and as its own listener.
    untitled.mouseDown(press(untitled, right, time));
    untitled.mouseDown(press(untitled, right, time));
    // The two identical presses make one call, and that call holds a single record, the control's
    // own parameter.
    ASSERT_EQ(delegate.calls.size(), 1u);
    ASSERT_EQ(delegate.calls[0].size(), 1u);
    EXPECT_EQ(delegate.calls[0][0].name, "DRY WET");
    EXPECT_EQ(delegate.calls[0][0].parameter, &dryWet);
    EXPECT_FALSE(delegate.calls[0][0].customRange);

    // A later click, and a click that a child passes up, each count once.
    untitled.mouseDown(press(untitled, right, time + juce::RelativeTime::milliseconds(300)));
    // This press starts on the title label, so it differs from the earlier ones in its originating
    // component as well as in its time.
    untitled.mouseDown(press(*untitled.titleLabel, right, time + juce::RelativeTime::milliseconds(600),
                             untitled.titleLabel));
    // One call each for the first press, the one 300 ms later and the one passed up from the
    // label.
    EXPECT_EQ(delegate.calls.size(), 3u);

    PlainContainer titled(&dryWet, "Mix");
    titled.delegate = &delegate;
    // The titled container is never given bounds, and its press still reaches the delegate.
    titled.mouseDown(press(titled, right, time));
    ASSERT_EQ(delegate.calls.size(), 4u);
    EXPECT_EQ(delegate.calls[3][0].name, "MIX");
}

// Every event below carries the same timestamp, so a repeat is told apart only by position,
// buttons and the component the event started on.
TEST(UIContainer, FirstDeliveryTellsARepeatFromANewEventInTheSameMillisecond)
{
    PlainContainer container("Rate");
    container.setBounds(0, 0, 80, 80);
    const auto time = juce::Time::getCurrentTime();
    const auto left = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier);
    const auto right = juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier);
    // The event component is always the container; from is the child when one is given, else the
    // container itself.
    const auto at = [&](juce::ModifierKeys mods, float x, juce::Component* original = nullptr)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        juce::Component* from = original != nullptr ? original : &container;
        return juce::MouseEvent(source, { x, 5.0f }, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &container, from, time,
                                { x, 5.0f }, time, 1, false);
    };
    // Each verdict depends on the deliveries before it, so the rows are checked in this order;
    // "the same drag again" is a repeat only because it follows the identical event.
    const struct
    {
        const char* what;
        juce::MouseEvent event;
        bool first;
    } deliveries[] = {
        { "a drag", at(left, 10.0f), true },
        { "the same drag again", at(left, 10.0f), false },
        { "the next drag in the same millisecond", at(left, 12.0f), true },
        { "another button at the same place", at(right, 12.0f), true },
        { "the same place from a child", at(right, 12.0f, container.titleLabel), true },
        { "that again", at(right, 12.0f, container.titleLabel), false },
    };
    for (const auto& d : deliveries)
        EXPECT_EQ(container.isFirstDelivery(d.event), d.first) << d.what;
}

// A left press, a container without a delegate and a container built from a name alone each leave
// the delegate uncalled.
TEST(UIContainer, OnlyARightClickWithDelegateAndParameterReachesTheDelegate)
{
    auto parameter = makeParameter("Time");
    RecordingDelegate delegate;
    const auto time = juce::Time::getCurrentTime();

    PlainContainer left(&parameter, "Time");
    left.delegate = &delegate;
    left.mouseDown(press(left, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), time));

    PlainContainer withoutDelegate(&parameter, "Time");
    withoutDelegate.mouseDown(press(withoutDelegate, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier), time));

    PlainContainer withoutParameter("Time");
    withoutParameter.delegate = &delegate;
    withoutParameter.mouseDown(
        press(withoutParameter, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier), time));

    EXPECT_TRUE(delegate.calls.empty());
}

TEST(UIContainer, TitleRowMarginsAndGreyState)
{
    UITest::ScopedMetrics metrics;
    PlainContainer container("depth");
    EXPECT_EQ(container.title, "DEPTH");
    metrics.hold(container);
    container.setBounds(0, 0, 100, 120);
    EXPECT_NEAR(container.labelHeight, 1.2f * metrics.get().getValueFont().getHeight(), 1e-4);
    EXPECT_EQ(container.titleLabel->getHeight(), static_cast<int>(container.labelHeight));

    // The top margin, when on, is twice the metrics' horizontal margin; each flag turns its margin
    // to zero independently.
    container.setUseMargins(false, true);
    EXPECT_EQ(container.getLeftMargin(), 0.0f);
    EXPECT_NEAR(container.getTopMargin(), 2.0f * metrics.get().getHorizontalMargin(), 1e-5);
    container.setUseMargins(true, false, false, true);
    EXPECT_GT(container.getLeftMargin(), 0.0f);
    EXPECT_EQ(container.getRightMargin(), 0.0f);
    EXPECT_EQ(container.getTopMargin(), 0.0f);

    // Hiding the title zeroes both the accessor and the field and hides the label, so content can
    // use the full height.
    container.setDisplayTitle(false);
    EXPECT_EQ(container.getLabelHeight(), 0.0f);
    EXPECT_EQ(container.labelHeight, 0.0f);
    EXPECT_FALSE(container.titleLabel->isVisible());

    const auto before = container.titleLabel->findColour(juce::Label::textColourId);
    // setIsGrey only flags the change; the label's colour moves to white at alpha 0.4 when
    // checkState runs, which also clears greyChanged.
    container.setIsGrey(true);
    EXPECT_EQ(container.titleLabel->findColour(juce::Label::textColourId), before);
    container.checkState();
    EXPECT_EQ(container.titleLabel->findColour(juce::Label::textColourId), juce::Colours::white.withAlpha(0.4f));
    EXPECT_FALSE(container.greyChanged);
}

// With the title hidden the content spans all 80 rows, so its middle is y 40; only the left
// connector is on, so x 59 and y 10 stay empty.
TEST(UIContainer, ConnectorLinesAreDrawnAtTheContentMiddle)
{
    UITest::ScopedMetrics metrics;
    PlainContainer container("x");
    metrics.hold(container);
    container.setBounds(0, 0, 60, 80);
    container.setDisplayTitle(false);
    container.connectorLines = { true, false };
    container.mainColor = juce::Colours::red;

    juce::Image image(juce::Image::ARGB, 60, 80, true);
    {
        juce::Graphics g(image);
        container.paint(g);
    }
    EXPECT_GT(image.getPixelAt(0, 40).getAlpha(), 100);
    EXPECT_EQ(image.getPixelAt(59, 40).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(0, 10).getAlpha(), 0);
}
