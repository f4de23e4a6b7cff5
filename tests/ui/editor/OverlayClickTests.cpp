// The overlays' click rule in a real window, with clicks arriving through the window's peer:
// the alert closes on a click on its text, the about box stays open wherever it is clicked,
// and the value editor closes on a click beside its panel without writing anything.
#include <gtest/gtest.h>

#include "ui/editor/AboutOverlay.h"
#include "ui/editor/AlertOverlay.h"
#include "ui/editor/ControlEditorOverlay.h"
#include "ui/editor/EditableParameter.h"
#include "ui/support/DesktopTestSupport.h"
#include "ui/support/UITestProcessor.h"

namespace
{
using Button = UITest::PeerMouse::Button;

/** The three overlays stacked over one page area; one is shown at a time. */
struct Stage : juce::Component
{
    Stage()
    {
        for (juce::Component* overlay : std::initializer_list<juce::Component*> { &valueEditor, &about, &alert })
        {
            addChildComponent(overlay);
            overlay->setBounds(0, 0, 692, 295);
        }
        setSize(692, 295);
    }

    ControlEditorOverlay valueEditor;
    AboutOverlay about { nullptr, {} };
    AlertOverlay alert;
};
} // namespace

TEST(OverlayClicks, EachOverlayClosesOnlyAsItShould)
{
    UITest::Processor processor;
    Stage stage;
    UITest::DesktopWindow window(stage);
    UITest::PeerMouse mouse(stage);

    stage.alert.setMessage("Could not write the preset.");
    mouse.click(stage.alert.messageLabel, UITest::PeerMouse::centreOf(stage.alert.messageLabel), Button::left);
    EXPECT_FALSE(stage.alert.isVisible()) << "a click on the text closes the alert";

    stage.about.setVisible(true);
    for (auto point : { juce::Point<float>(2.0f, 2.0f), juce::Point<float>(346.0f, 200.0f),
                        juce::Point<float>(690.0f, 150.0f) })
    {
        mouse.click(stage.about, point, Button::left);
        EXPECT_TRUE(stage.about.isVisible());
    }
    stage.about.setVisible(false);

    auto* mix = processor.host(UITest::Mix);
    const float before = processor.plain(UITest::Mix);
    stage.valueEditor.setControls(
        { EditableParameter(mix, ControlParameter("Mix", processor.parameter(UITest::Mix)),
                            &processor.treeState) });
    stage.valueEditor.setVisible(true);
    stage.valueEditor.toFront(true);
    stage.valueEditor.getRow(0).valueField.setText("10", true);

    const auto panel = stage.valueEditor.getPanelBounds();
    mouse.click(stage.valueEditor.getRow(0).nameLabel, { 3.0f, 3.0f }, Button::left);
    EXPECT_TRUE(stage.valueEditor.isVisible()) << "inside the panel";
    mouse.click(stage.valueEditor, { static_cast<float>(panel.getRight()) + 2.0f, static_cast<float>(panel.getY()) },
                Button::left);
    EXPECT_FALSE(stage.valueEditor.isVisible()) << "beside the panel";
    EXPECT_EQ(processor.plain(UITest::Mix), before) << "closing writes nothing";
}
