// The confirmation and save-as dialogs on their own: the action table, the delegate's answer,
// the name checks and the pre-fill from a selected preset.
#include <gtest/gtest.h>

#include "ui/editor/BrowserTestSupport.h"
#include "ui/editor/ConfirmDialog.h"
#include "ui/editor/SaveAsDialog.h"
#include "ui/kit/Tolven.h"

using namespace BrowserTest;

namespace
{
// Keeps each action it is asked to confirm as an int, so the cases can be compared with the
// table's plain numbers, and answers with result, which is true unless a test changes it.
struct ConfirmRecorder : ConfirmDialogDelegate
{
    bool onConfirm(ConfirmDialog::Action action) override
    {
        actions.push_back(static_cast<int>(action));
        return result;
    }
    std::vector<int> actions;
    bool result = true;
};

// Keeps each name and category list it is sent, in order, and answers with result; a test clears
// requests to count what a single case sent.
struct SaveAsRecorder : SaveAsDialogDelegate
{
    bool onSavePresetAs(juce::String name, std::vector<juce::String> categories) override
    {
        requests.push_back({ name, categories });
        return result;
    }
    std::vector<std::pair<juce::String, std::vector<juce::String>>> requests;
    bool result = true;
};
} // namespace

// Each case casts a plain number to the action type and checks the button text, its text colour
// and the message; 7 is cast the same way and the dialog answers it with an empty text, a
// transparent colour and no message.
TEST(ConfirmDialog, ActionTable)
{
    struct Case
    {
        int action;
        const char* button;
        juce::Colour outline;
        const char* message;
    };
    const Case cases[] = {
        { 0, "DELETE", Tolven::red, "Are you sure you want to delete this preset?" },
        { 1, "SAVE", Tolven::blue, "Are your sure you want to overwrite this preset?" },
        { 7, "", juce::Colours::transparentBlack, "" },
    };
    for (const auto& c : cases)
    {
        // Tags any failure inside the loop with the action number of the case that failed.
        SCOPED_TRACE(c.action);
        ConfirmRecorder recorder;
        ConfirmDialog dialog(&recorder);
        dialog.setBounds(overlayArea);
        dialog.setActionButton(static_cast<ConfirmDialog::Action>(c.action));
        EXPECT_EQ(dialog.actionButton.getButtonText(), c.button);
        EXPECT_EQ(dialog.actionButton.findColour(juce::TextButton::textColourOnId), c.outline);
        EXPECT_EQ(dialog.messageLabel.getText(), c.message);

        // Whatever the action, the button reports it and the dialog closes.
        dialog.setVisible(true);
        click(dialog.actionButton);
        // A one-element vector also proves that one click gives exactly one call, whatever the
        // action.
        EXPECT_EQ(recorder.actions, std::vector<int> { c.action });
        EXPECT_FALSE(dialog.isVisible());
    }
}

// With a 600 x 300 dialog the 240 x 60 box is centred: (600 - 240) / 2 = 180 and (300 - 60) / 2 =
// 120. The message takes the top 28 pixels. The buttons fill the last 27, from 153 to 180. Each is
// 118 wide with a 3 pixel gap: 180 + 118 + 3 = 301.
TEST(ConfirmDialog, LayoutAndWhatHappensWithoutADelegate)
{
    ConfirmDialog dialog(nullptr);
    dialog.setBounds(0, 0, 600, 300);
    EXPECT_EQ(dialog.getBoxArea(), juce::Rectangle<float>(180.0f, 120.0f, 240.0f, 60.0f));
    EXPECT_EQ(dialog.messageLabel.getBounds(), juce::Rectangle<int>(180, 120, 240, 28));
    EXPECT_EQ(dialog.actionButton.getBounds(), juce::Rectangle<int>(180, 153, 118, 27));
    EXPECT_EQ(dialog.cancelButton.getBounds(), juce::Rectangle<int>(301, 153, 118, 27));

    dialog.setVisible(true);
    click(dialog.actionButton);
    // The action click only closes the dialog when a delegate takes it; cancel closes it even
    // without one.
    EXPECT_TRUE(dialog.isVisible()) << "nobody to confirm to: stays open";
    click(dialog.cancelButton);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(SaveAsDialog, SaveNeedsANameThatIsMoreThanBlanks)
{
    SaveAsRecorder recorder;
    SaveAsDialog dialog(&recorder);
    dialog.setBounds(overlayArea);
    dialog.setVisible(true);
    EXPECT_FALSE(dialog.saveButton.isEnabled());

    struct Case
    {
        const char* name;
        bool usable;
    };
    const Case cases[] = { { "", false }, { "   ", false }, { "\t \n", false }, { " Pad ", true }, { "x", true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        recorder.requests.clear();
        type(dialog.nameEditor, c.name);
        EXPECT_EQ(dialog.saveButton.isEnabled(), c.usable);

        // Return saves exactly as SAVE does, and does nothing for an unusable name.
        dialog.nameEditor.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        // The key press posts its work, so the message loop must run before the request can be
        // seen.
        pump();
        if (c.usable)
        {
            ASSERT_EQ(recorder.requests.size(), 1u);
            EXPECT_EQ(recorder.requests[0].first, c.name) << "passed on as typed";
            EXPECT_FALSE(dialog.isVisible());
            // Reopened so that the next case starts visible, which the unusable branch checks.
            dialog.setVisible(true);
        }
        else
        {
            EXPECT_TRUE(recorder.requests.empty());
            EXPECT_TRUE(dialog.isVisible());
        }
    }
}

TEST(SaveAsDialog, APresetFillsNameAndCategoriesButTheDefaultPresetDoesNot)
{
    Presets presets;
    Preset* const pad = presets.addUser("PAD", { "warm" });
    // A preset on a bare "Parameters" tree in the ALL directory, used as the default preset.
    Preset fallback(juce::ValueTree("Parameters"), &presets.all);

    SaveAsRecorder recorder;
    SaveAsDialog dialog(&recorder);
    dialog.setBounds(overlayArea);
    dialog.setVisible(true);

    dialog.setSelectedPreset(pad, { "warm" });
    pump();
    EXPECT_EQ(dialog.nameEditor.getText(), "PAD");
    EXPECT_TRUE(dialog.saveButton.isEnabled());

    dialog.setSelectedPreset(&fallback, {});
    pump();
    // Selecting the default preset leaves the name from the earlier selection in place.
    EXPECT_EQ(dialog.nameEditor.getText(), "PAD");

    // Without tags (the chorus has no categories) the selection is still what is saved.
    click(dialog.saveButton);
    ASSERT_EQ(recorder.requests.size(), 1u);
    // The categories saved are the ones given with PAD, not the empty list that came with the
    // default preset.
    EXPECT_EQ(recorder.requests[0].second, std::vector<juce::String> { "warm" });
}
