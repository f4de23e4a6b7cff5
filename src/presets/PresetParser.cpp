/*
 * Translates between plist-style preset documents and the parameter ValueTree. Files are read
 * through SafeXml with a size cap and walked entry by entry with forEachEntry. Each known value
 * lands in a copy of the default state, clamped to its parameter's range. presetFromValueTree
 * writes the reverse shape: categories and the hook's extra keys first, then one key and value
 * pair per state child, as text for parameters that store text. packInfoFromPlist and
 * categoriesFromPreset reuse the same walk for pack details and category lists, and the
 * extra-state and extra-key hooks do nothing here.
 */
#include "presets/PresetParser.h"

#include "dsp/parameters/ModulationDestination.h"
#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterFlags.h"
#include "dsp/parameters/ParameterList.h"
#include "presets/NumberText.h"
#include "presets/SafeXml.h"
#include "presets/TextCase.h"

#include <cmath>
#include <optional>
#include <utility>

namespace
{
// Properties of each state child: the parameter name that preset keys are matched against, and its
// numeric value.
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };
// The dict key of the category array, used both when writing and when reading categories.
const char* const categoriesKey = "Categories";

/** The element that holds the key and value pairs: the first child element of
    the outer element, whatever the tags. */
const juce::XmlElement* entriesOf(const juce::XmlElement* outer)
{
    // A null outer element yields null, so a document that did not parse simply has no entries for
    // every caller.
    if (outer == nullptr)
        return nullptr;

    // Whitespace text nodes between tags are skipped, so for <plist><dict>…</dict></plist> the
    // dict element is returned.
    for (auto* child = outer->getFirstChildElement(); child != nullptr; child = child->getNextElement())
        if (!child->isTextElement())
            return child;

    return nullptr;
}

/**
    Walks the entries in document order, keeping a current key: a "key" element
    sets it (and is shown to seeKey, whether or not a value follows it), and
    every later element is read under it until the next "key" (so of two values
    after one key the later wins). Elements before the first key have no key
    and are skipped. visit returns false to end the walk.
*/
template <typename Visitor, typename KeyVisitor>
void forEachEntry(const juce::XmlElement* outer, Visitor&& visit, KeyVisitor&& seeKey)
{
    const auto* entries = entriesOf(outer);

    if (entries == nullptr)
        return;

    juce::String currentKey;
    bool haveKey = false;

    for (auto* child = entries->getFirstChildElement(); child != nullptr; child = child->getNextElement())
    {
        if (child->isTextElement())
            continue;

        // The key's whole text, nested text included, becomes the current key;
        // <key>Cutoff</key><real>0.5</real> visits ("Cutoff", the real element).
        if (child->getTagName() == "key")
        {
            currentKey = child->getAllSubText();
            haveKey = true;
            seeKey(currentKey);
            continue;
        }

        // Values before any key have nothing to be filed under and are dropped.
        if (!haveKey)
            continue;

        // A visitor returning false ends the walk; categoriesFromPreset does so after the first
        // category array.
        if (!visit(currentKey, *child))
            return;
    }
}

// The overload for callers that need no key callback: keys are passed to a lambda that ignores
// them.
template <typename Visitor>
void forEachEntry(const juce::XmlElement* outer, Visitor&& visit)
{
    forEachEntry(outer, std::forward<Visitor>(visit), [](const juce::String&) {});
}

// Linear search by exact, case-sensitive name over dspParameters; null entries are skipped, and a
// null list or an unmatched name gives null.
Parameter* findDSPParameter(ParameterList* parameters, const juce::String& name)
{
    if (parameters == nullptr)
        return nullptr;

    const auto key = name.toStdString();

    for (auto* parameter : parameters->dspParameters)
        if (parameter != nullptr && parameter->name == key)
            return parameter;

    return nullptr;
}

/** A float read from value text: nothing for text that is not finite as a float. */
std::optional<float> finiteValue(const juce::String& text)
{
    // A non-finite result from NumberText::leadingNumber gives nothing, so setValue resets the
    // parameter to its default.
    const auto number = NumberText::leadingNumber(text);

    if (!std::isfinite(number))
        return std::nullopt;

    // A finite double can still overflow a float: 1e300 becomes infinity after this cast, hence
    // the second check.
    const auto value = static_cast<float>(number);

    if (!std::isfinite(value))
        return std::nullopt;

    return value;
}
} // namespace

PresetParser::PresetParser() = default;
PresetParser::~PresetParser() = default;

std::unique_ptr<juce::XmlDocument> PresetParser::makeDocument(const juce::String& text)
{
    // Every document built from text goes through SafeXml.
    return SafeXml::makeDocument(text);
}

std::unique_ptr<juce::XmlDocument> PresetParser::makeDocument(const juce::File& file)
{
    const auto read = SafeXml::readFile(file, SafeXml::maximumPresetFileBytes);

    // Any status other than read yields a document over empty text, which has no document element,
    // so callers see no entries rather than a null document.
    if (read.status != SafeXml::FileStatus::read)
        return makeDocument(juce::String());

    // As juce::File::loadFileAsString decodes: UTF-16 with a byte order mark, UTF-8, or
    // failing that the Windows code page.
    return makeDocument(juce::String::createStringFromData(read.bytes.getData(), static_cast<int>(read.bytes.getSize())));
}

PresetParser::PresetData PresetParser::valueTreeFromPreset(juce::ValueTree defaultState,
                                                           juce::XmlDocument* document,
                                                           ParameterList* parameters)
{
    PresetData data;
    // Starting from a deep copy means parameters the preset omits keep their defaults and
    // defaultState itself is never modified.
    data.state = defaultState.createCopy();

    if (document == nullptr)
        return data;

    const auto outer = document->getDocumentElement();
    // Readable means only that an entries element exists; a root with no child element still
    // returns the defaults but is marked unreadable.
    data.readable = entriesOf(outer.get()) != nullptr;
    auto& state = data.state;

    const auto setValue = [&](const juce::String& key, std::optional<float> value) {
        auto child = state.getChildWithProperty(idProperty, key);

        // Keys with no matching state child, such as unknown or extra keys, change nothing.
        if (!child.isValid())
            return;

        if (!value.has_value())
        {
            // Not usable: the parameter keeps (or returns to) its default.
            child.setProperty(valueProperty, defaultState.getChildWithProperty(idProperty, key)[valueProperty],
                              nullptr);
            return;
        }

        auto v = *value;

        // jmin and jmax make the clamp work even when min exceeds max; with range 0 to 1 a stored
        // 3 becomes 1. Keys without a DSP parameter are stored unclamped.
        if (auto* parameter = findDSPParameter(parameters, key))
            v = juce::jlimit(juce::jmin(parameter->min, parameter->max), juce::jmax(parameter->min, parameter->max),
                             v);

        // Values are stored as double properties.
        child.setProperty(valueProperty, static_cast<double>(v), nullptr);
    };

    forEachEntry(outer.get(), [&](const juce::String& key, const juce::XmlElement& element) {
        const auto& tag = element.getTagName();

        // Both numeric tags are parsed the same way, as floats.
        if (tag == "real" || tag == "integer")
        {
            setValue(key, finiteValue(element.getAllSubText()));
        }
        else if (tag == "string")
        {
            const auto text = element.getAllSubText();

            // An empty string is ignored entirely: neither stored as an extra value nor used to
            // reset the parameter.
            if (text.isEmpty())
                return true;

            // Keys listed in extraStringKeys keep their raw text in extraValues, whether or not
            // they also name a parameter.
            for (const auto& extraKey : extraStringKeys)
                if (extraKey == key)
                    data.extraValues[key] = text;

            auto* parameter = findDSPParameter(parameters, key);

            if (parameter == nullptr)
                return true;

            // A destination name is stored as its index: with destinations [A, B, C], the text "B"
            // sets 1. An unknown name leaves the value as it was, not reset.
            if (parameter->modulationDestinations != nullptr)
            {
                const auto& destinations = *parameter->modulationDestinations;
                const auto wanted = text.toStdString();

                for (size_t i = 0; i < destinations.size(); ++i)
                {
                    if (destinations[i].name == wanted)
                    {
                        setValue(key, static_cast<float>(i));
                        break;
                    }
                }
            }
            else if ((parameter->flags & ParameterFlags::TextInPresets) != 0)
            {
                // Other text-stored parameters convert the text through the parameter's own
                // stringToIntValue; string values of any remaining parameter are ignored.
                setValue(key, parameter->stringToIntValue(text.toRawUTF8()));
            }
        }

        // The walk continues, so a later value for the same key overrides an earlier one.
        return true;
    });

    return data;
}

juce::XmlElement* PresetParser::presetFromValueTree(juce::ValueTree state, ParameterList* parameters,
                                                    std::vector<juce::String> categories)
{
    // Produces <plist version="1"><dict> of alternating key and value elements, the shape that
    // entriesOf and forEachEntry read back.
    auto plist = std::make_unique<juce::XmlElement>("plist");
    plist->setAttribute("version", 1.0);
    auto dict = std::make_unique<juce::XmlElement>("dict");

    // Categories are written lower-cased as an array of strings, and only when there are any.
    if (!categories.empty())
    {
        dict->createNewChildElement("key")->addTextElement(categoriesKey);
        auto* array = dict->createNewChildElement("array");

        for (const auto& category : categories)
            array->createNewChildElement("string")->addTextElement(TextCase::toLower(category));
    }

    writeExtraKeys(dict.get());

    // One key and value pair per state child, in tree order.
    for (const auto& child : state)
    {
        const auto id = child[idProperty].toString();
        const auto value = static_cast<float>(child[valueProperty]);
        // The rounded value serves as index or choice: 2.6 becomes 3, and NaN or infinity becomes
        // 0.
        const auto whole = static_cast<int>(std::lround(std::isfinite(value) ? value : 0.0f));

        juce::String elementName = "real";
        juce::String text(value);

        if (auto* parameter = findDSPParameter(parameters, id))
        {
            if (parameter->modulationDestinations != nullptr)
            {
                const auto& destinations = *parameter->modulationDestinations;

                // An index outside the destination list falls back to the plain real element;
                // index 5 with three destinations is written as the number 5.
                if (whole >= 0 && static_cast<size_t>(whole) < destinations.size())
                {
                    elementName = "string";
                    text = juce::String(destinations[static_cast<size_t>(whole)].name);
                }
            }
            else if ((parameter->flags & ParameterFlags::TextInPresets) != 0)
            {
                elementName = "string";
                text = juce::String(parameter->stringFromValue(static_cast<float>(whole)));
            }
        }

        dict->createNewChildElement("key")->addTextElement(id);
        dict->createNewChildElement(elementName)->addTextElement(text);
    }

    // The caller takes ownership of the returned element.
    plist->addChildElement(dict.release());
    return plist.release();
}

void PresetParser::writeExtraKeys(juce::XmlElement*) {}

PackInfo PresetParser::packInfoFromPlist(juce::XmlDocument* document)
{
    PackInfo info;
    // Folder is the type for every pack; a null document returns it with the other fields as
    // PackInfo initialises them.
    info.type = PackInfo::DirectoryType::Folder;

    if (document == nullptr)
        return info;

    const auto outer = document->getDocumentElement();
    // The desktop description wins whatever the order: a plain description after it is ignored,
    // and one before it is overwritten.
    bool haveDesktopDescription = false;

    forEachEntry(
        outer.get(),
        [&](const juce::String& key, const juce::XmlElement& element) {
            // Only string values carry pack details.
            if (element.getTagName() != "string")
                return true;

            const auto text = element.getAllSubText();

            if (key == "PackName")
            {
                info.packName = text;
            }
            else if (key == "PackDescription")
            {
                if (!haveDesktopDescription)
                    info.packDescription = text;
            }
            else if (key == "PackDescription_desktop")
            {
                info.packDescription = text;
                haveDesktopDescription = true;
            }
            else if (key == "WebURL")
            {
                // The browser opens this address: only web pages, never local files
                // or other schemes a pack file could smuggle in.
                juce::URL url(text.trim());
                const auto scheme = url.getScheme().toLowerCase();

                // Moved, not copied: the framework's copy of an empty post-data
                // block passes a null pointer to memcpy.
                if ((scheme == "http" || scheme == "https") && url.getDomain().isNotEmpty())
                    info.packUrl = std::move(url);
            }

            return true;
        },
        // The maker's mark is the key alone, whether or not a value follows it.
        [&](const juce::String& key) {
            if (key == "TolvenPack")
                info.makerPack = true;
        });

    return info;
}

void PresetParser::writeExtraState(juce::ValueTree*) {}
void PresetParser::readExtraState(juce::XmlElement*) {}

std::vector<juce::String> PresetParser::categoriesFromPreset(juce::XmlDocument* document)
{
    std::vector<juce::String> categories;

    if (document == nullptr)
        return categories;

    const auto outer = document->getDocumentElement();

    forEachEntry(outer.get(), [&](const juce::String& key, const juce::XmlElement& element) {
        if (key != categoriesKey || element.getTagName() != "array")
            return true;

        // Every non-text item counts whatever its tag; non-empty texts are lower-cased, so
        // <string>Bass</string> gives "bass".
        for (auto* item = element.getFirstChildElement(); item != nullptr; item = item->getNextElement())
        {
            if (item->isTextElement())
                continue;

            const auto text = item->getAllSubText();

            if (text.isNotEmpty())
                categories.push_back(TextCase::toLower(text));
        }

        // Only the first array under the Categories key is read; non-array values under that key
        // are passed over.
        return false;
    });

    return categories;
}
