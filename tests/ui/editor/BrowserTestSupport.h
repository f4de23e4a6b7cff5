#pragma once

// Helpers for the preset browser's tests: clicks and typing delivered as the framework
// delivers them (posted, then dispatched), a browser delegate that records what reaches it,
// small preset fixtures and image probes.

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

#include "presets/PackInfo.h"
#include "presets/Preset.h"
#include "presets/PresetDirectory.h"
#include "support/JuceTestHelpers.h"
#include "ui/editor/PresetBrowser.h"
#include "ui/editor/PresetBrowserDelegate.h"
#include "ui/kit/CommonLookAndFeel.h"
#include "ui/support/ControlTestSupport.h"
#include "ui/support/ViewTestSupport.h"

namespace BrowserTest
{
/** Runs the message loop briefly: button clicks and text changes arrive as posted messages. */
inline void pump(int milliseconds = 5)
{
    TestSupport::pumpMessages(milliseconds);
}

/** A click as the framework delivers it (ignored while the button is disabled). */
inline void click(juce::Button& button)
{
    button.triggerClick();
    pump();
}

/** Replaces an editor's text as typing does, with its change callback. */
inline void type(juce::TextEditor& editor, const juce::String& text)
{
    editor.setText(text, true);
    pump();
}

/** The metrics of a 692 x 330 editor, as the editor window sets them. */
using EditorMetrics = UITest::ScopedMetrics;

/** The area the editor gives its overlays: below the header of a 692 x 330 window. */
inline const juce::Rectangle<int> overlayArea { 0, 0, 692, 295 };

/** A directory of each kind and presets in them, factory and user. */
struct Presets
{
    PresetDirectory all { PackInfo::DirectoryType::All, "ALL" };
    PresetDirectory user { PackInfo::DirectoryType::User, "USER" };
    PresetDirectory favourites { PackInfo::DirectoryType::Favourites, "FAVOURITES" };
    PresetDirectory factory { PackInfo::DirectoryType::Folder, "FACTORY" };
    std::vector<std::unique_ptr<Preset>> owned;

    Preset* addFactory(const juce::String& name, std::vector<juce::String> categories = {})
    {
        owned.push_back(std::make_unique<Preset>(name, &factory, std::vector<juce::String> { "FACTORY" },
                                                 std::move(categories)));
        return owned.back().get();
    }

    Preset* addUser(const juce::String& name, std::vector<juce::String> categories = {})
    {
        owned.emplace_back(Preset::MakeUserPreset(juce::File(), name, &user, std::move(categories)));
        return owned.back().get();
    }

    /** Destroys a preset as the library's rebuild does. */
    void destroy(Preset* preset)
    {
        for (auto it = owned.begin(); it != owned.end(); ++it)
            if (it->get() == preset)
            {
                owned.erase(it);
                return;
            }
    }

    std::vector<PresetDirectory*> directories() { return { &all, &user, &favourites, &factory }; }
};

/** Records every request of the browser, with the preset list's selection at that moment. */
class RecordingDelegate : public PresetBrowserDelegate
{
public:
    struct Call
    {
        std::string what;
        juce::String text;
        PresetObject* object = nullptr;
        std::vector<juce::String> categories;
        int selectedRows = -1;
    };

    void onPresetDirectorySelected(PresetDirectory* directory) override { record("directory", {}, directory); }
    void onPresetSelected(Preset* preset) override { record("select", {}, preset); }
    bool onSavePreset(Preset* preset) override
    {
        record("save", {}, preset);
        return saveResult;
    }
    bool onSavePresetAs(juce::String name, std::vector<juce::String> categories) override
    {
        record("saveAs", name, nullptr, categories);
        return saveResult;
    }
    bool onDeletePreset(Preset* preset) override
    {
        record("delete", {}, preset);
        return deleteResult;
    }
    void onSelectedCategoriesChanged(std::vector<juce::String> categories) override
    {
        record("categories", {}, nullptr, categories);
    }
    void onSearchStringChanged(juce::String text) override { record("search", text); }
    void onPresetFav(Preset* preset) override { record("fav", {}, preset); }

    bool userPresetExists(juce::String name) override
    {
        for (const auto& existing : userNames)
            if (existing == name.toUpperCase())
                return true;
        return false;
    }
    std::vector<juce::String> getPresetCategories(Preset* preset) override { return preset->categories; }

    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const auto& call : calls)
            result.push_back(call.what);
        return result;
    }

    PresetBrowser* browser = nullptr;
    std::vector<Call> calls;
    std::vector<juce::String> userNames;
    bool saveResult = true;
    bool deleteResult = true;

private:
    void record(std::string what, juce::String text = {}, PresetObject* object = nullptr,
                std::vector<juce::String> categories = {})
    {
        const int selected = browser != nullptr ? browser->presetList.getNumSelectedRows() : -1;
        calls.push_back({ std::move(what), std::move(text), object, std::move(categories), selected });
    }
};

/** The colour of a pixel of a component painted into an image. */
inline juce::Colour pixelOf(juce::Component& component, int x, int y)
{
    const auto image = component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
    return image.getPixelAt(x, y);
}

/** Colours compared channel by channel within a tolerance. */
inline bool near(juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs(a.getRed() - b.getRed()) <= tolerance && std::abs(a.getGreen() - b.getGreen()) <= tolerance
           && std::abs(a.getBlue() - b.getBlue()) <= tolerance && std::abs(a.getAlpha() - b.getAlpha()) <= tolerance;
}

using UITest::saveScreenshot;
} // namespace BrowserTest
