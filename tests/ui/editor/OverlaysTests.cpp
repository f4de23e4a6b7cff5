// The header's overlays: at most one of the about box, the alert and the preset browser is
// visible after any operation of their manager, and what the about box and the alert show.
#include <gtest/gtest.h>

#include "ui/editor/AboutOverlay.h"
#include "ui/editor/AlertOverlay.h"
#include "ui/editor/BrowserTestSupport.h"
#include "ui/editor/OverlaysManager.h"
#include "ui/editor/PresetBrowser.h"
#include "ui/editor/ProductInfo.h"
#include "ui/support/ViewTestSupport.h"

using namespace BrowserTest;

namespace
{
// One value for each operation of the manager; each value maps to one case of run.
enum class Op
{
    toggleAbout,
    toggleAlert,
    togglePresets,
    showAbout,
    showPresets,
    hideAll,
    alert,
    // Toggles an overlay number outside the known ones.
    toggleUnknown,
};

/** Which of about, alert and browser are visible. */
struct Shown
{
    bool about, alert, presets;
    // The defaulted comparison lets EXPECT_EQ compare all three flags at once.
    bool operator==(const Shown&) const = default;
};

Shown shown(OverlaysManager& manager)
{
    // Reads each overlay's visibility through toOverlay, the same lookup that the manager exposes.
    return { manager.toOverlay(OverlaysManager::About)->isVisible(),
             manager.toOverlay(OverlaysManager::Alert)->isVisible(),
             manager.toOverlay(OverlaysManager::Presets)->isVisible() };
}

/** Runs op; the result of a toggle, else whether anything is visible. */
bool run(OverlaysManager& manager, Op op)
{
    // Toggles return the manager's own answer at once. The other operations break out of the
    // switch and report afterwards whether anything is visible.
    switch (op)
    {
        case Op::toggleAbout:
            return manager.toggle(OverlaysManager::About);
        case Op::toggleAlert:
            return manager.toggle(OverlaysManager::Alert);
        case Op::togglePresets:
            return manager.toggle(OverlaysManager::Presets);
        case Op::showAbout:
            manager.show(OverlaysManager::About);
            break;
        case Op::showPresets:
            manager.show(OverlaysManager::Presets);
            break;
        case Op::hideAll:
            manager.hideAll();
            break;
        case Op::alert:
            manager.displayAlert("Could not write the preset.");
            break;
        case Op::toggleUnknown:
            // 7 names no overlay. The case table expects this toggle to return false and to leave
            // every overlay hidden.
            return manager.toggle(static_cast<OverlaysManager::EOverlay>(7));
    }
    const auto s = shown(manager);
    return s.about || s.alert || s.presets;
}
} // namespace

TEST(OverlaysManager, AtMostOneOverlayIsVisible)
{
    struct Case
    {
        const char* trace;
        std::vector<Op> before;
        Op op;
        bool result;
        Shown expected;
    };
    // The before operations set up a state, then op is checked for its result and for the flags it
    // leaves. Toggling the open overlay closes it and returns false. Opening an overlay hides
    // whichever one was open. Showing an overlay that is already open keeps it open and returns
    // true. An alert replaces the browser.
    const Case cases[] = {
        { "about from none", {}, Op::toggleAbout, true, { true, false, false } },
        { "about twice", { Op::toggleAbout }, Op::toggleAbout, false, { false, false, false } },
        { "presets over about", { Op::toggleAbout }, Op::togglePresets, true, { false, false, true } },
        { "about over presets", { Op::togglePresets }, Op::toggleAbout, true, { true, false, false } },
        { "presets closed", { Op::togglePresets }, Op::togglePresets, false, { false, false, false } },
        { "alert over presets", { Op::togglePresets }, Op::alert, true, { false, true, false } },
        { "alert toggled", { Op::alert }, Op::toggleAlert, false, { false, false, false } },
        { "show about twice", { Op::showAbout }, Op::showAbout, true, { true, false, false } },
        { "show presets over about", { Op::showAbout }, Op::showPresets, true, { false, false, true } },
        { "hide all", { Op::showAbout }, Op::hideAll, false, { false, false, false } },
        { "unknown overlay hides the others", { Op::togglePresets }, Op::toggleUnknown, false, { false, false, false } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.trace);
        // A fresh manager for each case, built from null and empty arguments, so no case inherits
        // another case's overlays.
        OverlaysManager manager(nullptr, nullptr, {}, false, {});
        EXPECT_EQ(shown(manager), (Shown { false, false, false })) << "created hidden";
        for (auto op : c.before)
            run(manager, op);
        EXPECT_EQ(run(manager, c.op), c.result);
        EXPECT_EQ(shown(manager), c.expected);
    }

    OverlaysManager manager(nullptr, nullptr, {}, false, {});
    // 3 is outside the known overlays, so toOverlay gives null.
    EXPECT_EQ(manager.toOverlay(static_cast<OverlaysManager::EOverlay>(3)), nullptr);
    // The Presets overlay and the preset browser are the same object.
    EXPECT_EQ(manager.toOverlay(OverlaysManager::Presets), manager.getPresetBrowser());
}

TEST(OverlaysManager, TheAlertShowsItsMessageAndAnyClickHidesIt)
{
    OverlaysManager manager(nullptr, nullptr, {}, false, {});
    auto* alert = manager.getAlertOverlay();
    // The alert gets its area before the message is set, so the label's bounds can be compared
    // with the overlay's own.
    alert->setBounds(overlayArea);
    manager.displayAlert("Could not write the preset.");
    EXPECT_EQ(alert->getMessage(), "Could not write the preset.");
    // The message label fills the whole overlay.
    EXPECT_EQ(alert->messageLabel.getBounds(), alert->getLocalBounds());

    alert->mouseDown(UITest::mouseAt(*alert, 10.0f, 10.0f, UITest::leftButton()));
    EXPECT_FALSE(alert->isVisible()) << "the alert's panel is the whole overlay, yet a click closes it";
}

TEST(AboutOverlay, ShowsTheProductAndStaysOpenWhereverItIsClicked)
{
    EditorMetrics metrics;
    const auto logo = juce::XmlDocument::parse(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 400 400\">"
        "<circle cx=\"200\" cy=\"200\" r=\"150\" fill=\"none\" stroke=\"#00b8f8\" stroke-width=\"30\"/></svg>");
    ASSERT_NE(logo, nullptr);

    AboutOverlay about(logo.get(), {});
    metrics.hold(about);
    about.setBounds(overlayArea);
    about.setVisible(true);
    EXPECT_EQ(about.nameLabel.getText(), "TOLVEN Chorus");
    EXPECT_TRUE(about.versionLabel.getText().endsWith("1.6.0"));
    EXPECT_EQ(about.logoButton.getParentComponent(), &about.content) << "the SVG logo is the one shown";
    EXPECT_EQ(about.logoImage.getParentComponent(), nullptr);
    EXPECT_EQ(about.webLink.getURL().toString(false), juce::String(ProductInfo::website));

    // The logo, centred at the top of the upper half; the link near the bottom.
    const int side = static_cast<int>(0.18f * 295.0f);
    // The logo is centred on x 346: 346 − 0.5 × 0.18 × 295 = 346 − 26.55 = 319.45, which truncates
    // to 319, with its top at 0.
    EXPECT_EQ(about.logoButton.getBounds(), juce::Rectangle<int>(static_cast<int>(692 / 2 - 0.5f * 0.18f * 295.0f), 0,
                                                                  side, side));
    // 295 / 9 is integer division and gives 32; 0.8 × 32 = 25.6, and 295 − 25.6 = 269.4 truncates
    // to 269.
    EXPECT_EQ(about.webLink.getY(), static_cast<int>(295.0f - 0.8f * static_cast<float>(295 / 9)));

    const auto image = UITest::paintToImage(about);
    UITest::saveScreenshot(image, "about");
    int ring = 0;
    // Scans rows 0 to 12 of the centre column (side / 4 is 13 rows) for the brightest blue, where
    // the ring's top stroke lies.
    for (int y = 0; y < side / 4; ++y)
        ring = std::max(ring, static_cast<int>(image.getPixelAt(346, y).getBlue()));
    EXPECT_GT(ring, 150) << "the logo's ring is drawn";
    // Row 26, the middle of the logo, must stay low in blue.
    EXPECT_LT(image.getPixelAt(346, side / 2).getBlue(), 60) << "inside the ring the panel shows";

    // Two corners and the middle are clicked; none of these clicks closes the about box.
    for (auto point : { juce::Point<float>(1.0f, 1.0f), juce::Point<float>(691.0f, 294.0f), juce::Point<float>(346.0f, 150.0f) })
    {
        about.mouseDown(UITest::mouseAt(about, point.x, point.y, UITest::leftButton()));
        EXPECT_TRUE(about.isVisible());
    }

    // Without an SVG logo the picture is shown instead.
    juce::Image picture(juce::Image::ARGB, 40, 40, true);
    // With a null logo and a picture, the image view is added to the content and the SVG button is
    // not.
    AboutOverlay plain(nullptr, picture);
    EXPECT_EQ(plain.logoImage.getParentComponent(), &plain.content);
    EXPECT_EQ(plain.logoButton.getParentComponent(), nullptr);
}
