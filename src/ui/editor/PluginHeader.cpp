/*
 * Builds and runs the editor's top strip. The constructor creates the overlays manager (and takes
 * the preset browser from it), loads the button images, adds the children, wires each click to a
 * handler and sets component IDs. The preset-bar methods forward lists and selections to the
 * browser and keep the shown name in step with the preset manager. The browser-delegate overrides
 * check each request against the manager's preset list before passing it to the
 * PluginHeaderDelegate. Until setPresetManager and setDelegate are called, those paths return
 * early. updateUI, polled each tick, only ever reveals the help and update buttons.
 */
#include "ui/editor/PluginHeader.h"

#include <algorithm>
#include <cmath>

#include "presets/Preset.h"
#include "presets/PresetManager.h"
#include "presets/TextCase.h"
#include "ui/editor/AboutOverlay.h"
#include "ui/editor/PluginHeaderDelegate.h"
#include "ui/editor/PresetBrowser.h"
#include "ui/editor/ProductInfo.h"
#include "ui/editor/VersionHelper.h"
#include "ui/editor/WebAddress.h"
#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/FontData.h"
#include "ui/kit/IconPath.h"
#include "ui/kit/Tolven.h"

namespace
{
// Parses size bytes of UTF-8 SVG text. If the parse fails the result is null, and the caller then
// leaves that button without images.
std::unique_ptr<juce::Drawable> drawableFromSvgText(const char* text, int size)
{
    const auto document = juce::XmlDocument::parse(juce::String::fromUTF8(text, size));
    return document != nullptr ? juce::Drawable::createFromSVG(*document) : nullptr;
}

juce::String getTolvenWebsiteUrlString()
{
    return ProductInfo::website;
}
} // namespace

// overlaysManager must exist before presetBrowser is read from it. This relies on the class
// declaring overlaysManager before presetBrowser, since members are initialised in declaration
// order. The cast selects the privately inherited PresetBrowserDelegate base.
PluginHeader::PluginHeader(juce::XmlElement* appLogo, juce::Image smallLogo, juce::Image transparentLogo,
                           std::vector<juce::String> categories, bool showPresetPackInfo, std::string productIdIn)
    : overlaysManager(std::make_unique<OverlaysManager>(static_cast<PresetBrowserDelegate*>(this), appLogo, transparentLogo, showPresetPackInfo,
                                                        std::move(categories))),
      presetBrowser(overlaysManager->getPresetBrowser()),
      productId(std::move(productIdIn)),
      makerLogoButton(ProductInfo::makerName, juce::DrawableButton::ImageStretched)
{
    // DrawableButton::setImages keeps its own copies of the drawables, so the temporary unique_ptr
    // may be destroyed at the end of the statement.
    if (auto help = drawableFromSvgText(FontData::HELP_svg, FontData::HELP_svgSize))
        helpButton.setImages(help.get());
    if (auto maker = drawableFromSvgText(FontData::TOLVEN_svg, FontData::TOLVEN_svgSize))
        makerLogoButton.setImages(maker.get());

    std::unique_ptr<juce::Drawable> logo;
    // Only one of the two logo buttons becomes a child. The SVG button is used when appLogo
    // converts to a drawable; otherwise the image button shows smallLogo, which may be a null
    // image.
    if (appLogo != nullptr)
        logo = juce::Drawable::createFromSVG(*appLogo);
    if (logo != nullptr)
    {
        appLogoButton.setImages(logo.get());
        addAndMakeVisible(appLogoButton);
    }
    else
    {
        // The same image serves the normal, hover and pressed states at opacity 1, 0.9 and 0.6.
        // The final 0.0f alpha threshold lets the whole button area take clicks, including
        // transparent pixels.
        appLogoImageButton.setImages(false, true, true, smallLogo, 1.0f, juce::Colours::transparentBlack, smallLogo,
                                     0.9f, juce::Colours::transparentBlack, smallLogo, 0.6f,
                                     juce::Colours::transparentBlack, 0.0f);
        addAndMakeVisible(appLogoImageButton);
    }

    DicePath dice;
    UndoPath undo;
    const auto undoPath = undo.path(0.0f, 0.0f, 100.0f, 100.0f);
    // Redo is undo mirrored. scale(-1, 1) about (50, 50) maps x to 100 - x inside the 100 x 100
    // box, so x 10 becomes 90.
    auto redoPath = undoPath;
    redoPath.applyTransform(juce::AffineTransform::scale(-1.0f, 1.0f, 50.0f, 50.0f));
    setIconImage(randomizeButton, drawImage(dice.path(0.0f, 0.0f, 100.0f, 100.0f), 100.0f, 1.0f));
    setIconImage(undoButton, drawImage(undoPath, 100.0f, 1.5f));
    setIconImage(redoButton, drawImage(redoPath, 100.0f, 1.5f));

    // These are children of the header itself. Help and update start hidden until updateUI accepts
    // an address or finds a newer version, and undo and redo stay disabled until canUndo or
    // canRedo enables them.
    for (juce::Component* child : std::initializer_list<juce::Component*> {
             &appNameButton, &helpButton, &makerLogoButton, &updateButton, &randomizeButton, &undoButton,
             &redoButton })
        addAndMakeVisible(child);
    helpButton.setVisible(false);
    updateButton.setVisible(false);
    undoButton.setEnabled(false);
    redoButton.setEnabled(false);

    addAndMakeVisible(presetBar);
    // The arrows and the name button are children of presetBar, so the bounds resized gives them
    // are relative to the bar, not to the header.
    presetBar.addAndMakeVisible(previousButton);
    presetBar.addAndMakeVisible(presetNameButton);
    presetBar.addAndMakeVisible(nextButton);

    // The look-and-feel objects are members of the header; the destructor detaches them again.
    appNameButton.setLookAndFeel(&appNameLookAndFeel);
    appNameButton.setColour(juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    appNameButton.setColour(juce::TextButton::textColourOnId, juce::Colours::transparentBlack);
    appNameButton.setColour(juce::TextButton::buttonOnColourId, Tolven::background);
    updateButton.setLookAndFeel(&presetButtonLookAndFeel);
    updateButton.setColour(juce::TextButton::buttonColourId, Tolven::red);
    updateButton.setColour(juce::TextButton::textColourOnId, Tolven::red);
    updateButton.setColour(juce::TextButton::buttonOnColourId, Tolven::background);
    updateButton.setButtonText("UPDATE AVAILABLE");
    presetNameButton.setLookAndFeel(&presetButtonLookAndFeel);
    presetNameButton.setColour(juce::TextButton::buttonColourId, Tolven::background);
    presetNameButton.setColour(juce::TextButton::textColourOnId, juce::Colours::grey);
    presetNameButton.setColour(juce::TextButton::buttonOnColourId, Tolven::background);

    previousButton.onClick = [this] { onChangePresetClick(false); };
    nextButton.onClick = [this] { onChangePresetClick(true); };
    presetNameButton.onClick = [this] { onPresetClick(); };
    appLogoImageButton.onClick = [this] { onAboutClick(); };
    appLogoButton.onClick = [this] { onAboutClick(); };
    appNameButton.onClick = [this] { onAboutClick(); };
    // Captures nothing, since the maker's website address is fixed.
    makerLogoButton.onClick = [] { WebAddress::open(getTolvenWebsiteUrlString()); };
    randomizeButton.onClick = [this] { onRandomizeClick(); };
    undoButton.onClick = [this] { onUndoClick(); };
    redoButton.onClick = [this] { onRedoClick(); };
    // The update page is the website, then the update path, then the productId passed in from
    // build.
    updateButton.onClick = [this] {
        WebAddress::open(getTolvenWebsiteUrlString() + ProductInfo::updatePagePath + juce::String(productId));
    };
    // openedHelpUrl is read at click time, so the button opens the address updateUI accepted,
    // never the raw helpUrl.
    helpButton.onClick = [this] { WebAddress::open(openedHelpUrl); };

    // Both logo buttons carry "app-logo". Only the one added as a child can be found in the
    // component tree.
    appLogoImageButton.setComponentID("app-logo");
    appLogoButton.setComponentID("app-logo");
    appNameButton.setComponentID("app-name");
    updateButton.setComponentID("update");
    previousButton.setComponentID("preset-previous");
    presetNameButton.setComponentID("preset-name");
    nextButton.setComponentID("preset-next");
    randomizeButton.setComponentID("randomize");
    undoButton.setComponentID("undo");
    redoButton.setComponentID("redo");
    helpButton.setComponentID("help");
    makerLogoButton.setComponentID("maker-logo");
    setComponentID("header");
}

PluginHeader::~PluginHeader()
{
    // The destructor body runs before the members are destroyed. The look-and-feel members are
    // declared after the buttons, so they are destroyed first; without detaching here, each button
    // would point at a destroyed look-and-feel.
    presetNameButton.setLookAndFeel(nullptr);
    appNameButton.setLookAndFeel(nullptr);
    updateButton.setLookAndFeel(nullptr);
}

void PluginHeader::setIconImage(juce::ImageButton& button, const juce::Image& image)
{
    const auto none = juce::Colours::transparentBlack;
    // The first true resizes the button to the image straight away; resized later gives it its
    // real bounds, and the images rescale with it.
    button.setImages(true, true, true, image, 1.0f, none, image, 0.9f, none, image, 0.6f, none, 0.0f);
}

juce::Image PluginHeader::drawImage(juce::Path path, float size, float strokeFactor)
{
    // The last argument clears the image to transparent, so only the stroke shows. size is
    // truncated to int, so 100.0f gives 100 x 100.
    juce::Image image(juce::Image::ARGB, static_cast<int>(size), static_cast<int>(size), true);
    juce::Graphics g(image);
    g.setColour(juce::Colours::white);
    // The stroke width scales with the box. At size 100 it is about 3.3 pixels with factor 1 (the
    // dice) and 5 with factor 1.5 (undo and redo).
    g.strokePath(path, juce::PathStrokeType(size / 30.0f * strokeFactor, juce::PathStrokeType::mitered,
                                            juce::PathStrokeType::butt));
    return image;
}

// --- preset bar ----------------------------------------------------------------------------

void PluginHeader::setPresetManager(PresetManager* manager)
{
    // The pointer is kept without ownership and the name is redrawn at once. With a null manager,
    // showLibraryPreset returns early and the old text stays.
    presetManager = manager;
    showLibraryPreset();
}

void PluginHeader::showLibraryPreset()
{
    if (presetManager == nullptr)
        return;

    // The choice goes in order: the current preset's name, then a restored name that is not blank
    // after trimming (shown upper-cased), then "DEFAULT".
    if (auto* current = presetManager->currentPreset.load())
        checkPresetName(current->name);
    else if (const auto restored = presetManager->getRestoredPresetName(); restored.trim().isNotEmpty())
        checkPresetName(TextCase::toUpper(restored));
    else
        checkPresetName("DEFAULT");
}

void PluginHeader::checkPresetName(juce::String name)
{
    // shownName keeps the bare name so updateUI can redraw it with or without the mark. For
    // example, BASS while modified shows "*BASS".
    shownName = name;
    const bool modified = presetManager != nullptr && presetManager->presetModified.load();
    presetNameButton.setButtonText(modified ? "*" + name : name);
}

void PluginHeader::setPresetName(juce::String name)
{
    // Unlike checkPresetName, this also records presetName, the name onSavePreset uses when it is
    // given no preset.
    checkPresetName(name);
    presetName = name;
}

void PluginHeader::setPresets(std::vector<Preset*> newPresets)
{
    // The vector goes to the browser before it is moved into presets, so the browser never sees a
    // moved-from vector. presets is the list onPresetDirectorySelected searches.
    presetBrowser->setPresets(newPresets);
    presets = std::move(newPresets);
}

void PluginHeader::setDirectories(std::vector<PresetDirectory*> directories)
{
    presetBrowser->setDirectories(std::move(directories));
}

void PluginHeader::selectDirectory(PresetDirectory* directory)
{
    presetBrowser->setSelectedDirectory(directory);
}

void PluginHeader::selectPreset(Preset* preset)
{
    presetBrowser->setSelectedPreset(preset);
}

void PluginHeader::updatePresetsContent()
{
    presetBrowser->updatePresetsContent();
}

void PluginHeader::canUndo(bool can)
{
    undoButton.setEnabled(can);
}

void PluginHeader::canRedo(bool can)
{
    redoButton.setEnabled(can);
}

void PluginHeader::onChangePresetClick(bool next)
{
    if (presetManager == nullptr)
        return;
    // The manager's selected preset, possibly null, is the point the browser steps from.
    auto* selected = presetManager->selectedPreset.load();
    if (next)
        presetBrowser->nextPreset(selected);
    else
        presetBrowser->previousPreset(selected);
}

void PluginHeader::onPresetClick()
{
    const bool visible = overlaysManager->toggle(OverlaysManager::Presets);
    if (!visible && delegate != nullptr)
        delegate->onPresetBrowserOpened();
}

void PluginHeader::onAboutClick()
{
    overlaysManager->toggle(OverlaysManager::About);
}

void PluginHeader::onRandomizeClick()
{
    // Randomize, undo and redo do nothing until setDelegate has been called.
    if (delegate != nullptr)
        delegate->onRandomize();
}

void PluginHeader::onUndoClick()
{
    if (delegate != nullptr)
        delegate->onUndo();
}

void PluginHeader::onRedoClick()
{
    if (delegate != nullptr)
        delegate->onRedo();
}

void PluginHeader::updateUI()
{
    // Cleared before it is acted on: a change flagged meanwhile on another thread is seen at
    // the next tick instead of being lost.
    if (presetManager != nullptr && presetManager->headerNeedsUpdate.exchange(false))
    {
        if (auto* current = presetManager->currentPreset.load())
            checkPresetName(current->name);
        else
            checkPresetName(shownName); // the name stays; the modified mark follows
    }

    // The check runs only while the button is hidden. Once shown, the accepted address is fixed
    // and later changes to helpUrl are ignored.
    if (!helpButton.isVisible())
    {
        // The address comes from the network: only a plain http or https address is offered.
        if (const auto address = WebAddress::sanitise(helpUrl); address.isNotEmpty())
        {
            openedHelpUrl = address;
            helpButton.setVisible(true);
        }
    }

    // The same once-only rule applies. An empty latestVersion skips the comparison, and once
    // visible the notice stays.
    if (latestVersion.isNotEmpty() && !updateButton.isVisible()
        && VersionHelper::lessThanVersion(ProductInfo::version, latestVersion.toStdString()))
        updateButton.setVisible(true);
}

// --- the browser's requests ------------------------------------------------------------------

bool PluginHeader::libraryHolds(const Preset* preset) const
{
    // The match is by pointer identity against the manager's current list. A pointer to a preset
    // that has since been rebuilt compares unequal without ever being dereferenced.
    if (preset == nullptr || presetManager == nullptr)
        return false;
    const auto& all = presetManager->presets;
    return std::find(all.begin(), all.end(), preset) != all.end();
}

void PluginHeader::onPresetDirectorySelected(PresetDirectory* directory)
{
    if (delegate == nullptr)
        return;
    // The delegate handles the directory change first. After that, the manager's selection is
    // re-applied to the browser only if presets (the list last given to setPresets) holds a preset
    // with the same name.
    delegate->onPresetDirectorySelected(directory);

    auto* selected = presetManager != nullptr ? presetManager->selectedPreset.load() : nullptr;
    if (selected == nullptr)
        return;
    const bool listed = std::any_of(presets.begin(), presets.end(),
                                    [selected](const Preset* p) { return p != nullptr && p->name == selected->name; });
    if (listed)
        presetBrowser->setSelectedPreset(selected);
}

void PluginHeader::onPresetSelected(Preset* preset)
{
    // A preset the library no longer holds is dropped without telling the delegate.
    if (delegate != nullptr && libraryHolds(preset))
        delegate->onPresetSelected(preset);
}

bool PluginHeader::onSavePreset(Preset* preset)
{
    if (delegate == nullptr)
        return false;
    if (preset == nullptr)
    {
        // Nothing selected to write over: the state goes under the last name given.
        if (presetManager == nullptr)
            return false;
        return delegate->savePresetAs(presetName, presetManager->selectedCategories);
    }
    // The browser's selection may outlive the preset (another save or delete rebuilt the user
    // presets): only a user preset that the library still holds is written over.
    if (!libraryHolds(preset) || !preset->isUser())
        return false;
    return delegate->savePreset(preset);
}

bool PluginHeader::onSavePresetAs(juce::String name, std::vector<juce::String> categories)
{
    if (delegate == nullptr)
        return false;
    // The name is recorded before the save, so it stays even if the save fails, and a later plain
    // save with no preset uses it.
    presetName = name;
    return delegate->savePresetAs(name, std::move(categories));
}

bool PluginHeader::onDeletePreset(Preset* preset)
{
    // libraryHolds runs first, so a null pointer, or one not in the list, fails before isUser
    // would dereference it.
    if (delegate == nullptr || !libraryHolds(preset) || !preset->isUser())
        return false;
    return delegate->deletePreset(preset);
}

void PluginHeader::onSelectedCategoriesChanged(std::vector<juce::String> categories)
{
    if (delegate != nullptr)
        delegate->onSelectedCategoriesChanged(std::move(categories));
}

void PluginHeader::onSearchStringChanged(juce::String text)
{
    if (delegate != nullptr)
        delegate->onSearchStringChanged(text);
}

void PluginHeader::onPresetFav(Preset* preset)
{
    // The browser has already flipped the flag; only presets the library still holds are reported.
    if (delegate != nullptr && libraryHolds(preset))
        delegate->onPresetFav(preset);
}

bool PluginHeader::userPresetExists(juce::String name)
{
    if (presetManager == nullptr)
        return false;
    // The name is upper-cased and compared only among user presets. For example, "pad" matches a
    // user preset named PAD but not a non-user preset named PAD.
    const auto upper = TextCase::toUpper(name);
    const auto& all = presetManager->presets;
    return std::any_of(all.begin(), all.end(),
                       [&upper](const Preset* p) { return p != nullptr && p->isUser() && p->name == upper; });
}

std::vector<juce::String> PluginHeader::getPresetCategories(Preset* preset)
{
    // Returns empty for a preset the library no longer holds, without asking the manager.
    if (presetManager == nullptr || !libraryHolds(preset))
        return {};
    return presetManager->getPresetCategories(preset);
}

// --- layout ------------------------------------------------------------------------------------

void PluginHeader::resized()
{
    // Worked layout for width 692, height 40 and both margins 4: cw is 684 and s is 32. The bar is
    // then 171 wide at x 260, and the arrows are 19 square.
    const float margin = CommonLookAndFeel::getHorizontalMargin(*this);
    const int hm = static_cast<int>(margin);
    const int vm = static_cast<int>(CommonLookAndFeel::getVerticalMargin(*this));
    const int x0 = hm;
    const int y0 = vm;
    // Clamping at 0 means a header smaller than its margins gets empty boxes rather than negative
    // sizes.
    const int cw = std::max(0, getWidth() - 2 * hm);
    const int s = std::max(0, getHeight() - 2 * vm);
    const auto fs = static_cast<float>(s);
    const auto fcw = static_cast<float>(cw);

    // The logo is an s x s square starting at 2 * margin + x0, that is three margins from the left
    // edge.
    const juce::Rectangle<int> logo(static_cast<int>(2.0f * margin + static_cast<float>(x0)), y0, s, s);
    appLogoButton.setBounds(logo);
    appLogoImageButton.setBounds(logo);

    const int helpSide = static_cast<int>(0.5f * fs);
    // Help is a half-size square placed two squares in from the right and centred vertically. The
    // top gap is (fs - 0.5 * fs) / 2, so s 32 gives a 16-pixel box 8 below y0.
    helpButton.setBounds(static_cast<int>(fcw - 2.0f * fs - static_cast<float>(x0)),
                         static_cast<int>((fs - 0.5f * fs) * 0.5f + static_cast<float>(y0)), helpSide, helpSide);
    // The maker's logo is a full square, one square in from the right of the content width, less
    // x0.
    makerLogoButton.setBounds(static_cast<int>(fcw - fs - static_cast<float>(x0)), y0, s, s);

    const int bw = static_cast<int>(0.25f * fcw);
    const int bx = static_cast<int>(static_cast<float>(cw - bw) * 0.5f + static_cast<float>(x0));
    presetBar.setBounds(bx, y0, bw, s);

    const int a = static_cast<int>(fs * 0.6f);
    previousButton.setBounds(0, (s - a) / 2 + y0, a, a);
    nextButton.setBounds(bw - a, (s - a) / 2 + y0, a, a);
    // min and abs keep the name button's width non-negative when the bar is narrower than two
    // arrows. For example, bw 30 and a 19 give left = min(21, 7) = 7 and width |7 - 21| = 14; with
    // bw 171 they give left 21 and width 127.
    const int left = std::min(a + 2, bw - a - 4);
    presetNameButton.setBounds(left, 0, std::abs((bw - a - 4) - (a + 2)), s);

    const int nameX = static_cast<int>(2.0f * margin + static_cast<float>(x0) + fs + 4.0f);
    // The name runs from just after the logo to 4 pixels before the bar. The update notice takes
    // exactly the same box, so once visible it covers the name.
    appNameButton.setBounds(nameX, y0, std::max(0, bx - nameX - 4), s);
    updateButton.setBounds(appNameButton.getBounds());

    // Randomize starts one arrow width to the right of the bar, undo one arrow width after
    // randomize, and redo directly against undo.
    randomizeButton.setBounds(bx + bw + a, y0, s, s);
    undoButton.setBounds(randomizeButton.getRight() + a, y0, s, s);
    redoButton.setBounds(undoButton.getRight(), y0, s, s);
}
