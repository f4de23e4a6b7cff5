#include "presets/PresetParser.h"

#include "dsp/ModulationDestination.h"
#include "dsp/Parameter.h"
#include "dsp/ParameterFlags.h"
#include "dsp/ParameterList.h"

#include <cmath>
#include <cstring>
#include <optional>

namespace
{
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };
const char* const categoriesKey = "Categories";

/** Far deeper than any property list; keeps the framework's recursive parser
    (and the recursive walks of the tree it builds) within the stack. */
constexpr int maximumNesting = 256;

/** The element that holds the key and value pairs: the first child element of
    the outer element, whatever the tags. */
const juce::XmlElement* entriesOf(const juce::XmlElement* outer)
{
    if (outer == nullptr)
        return nullptr;

    for (auto* child = outer->getFirstChildElement(); child != nullptr; child = child->getNextElement())
        if (!child->isTextElement())
            return child;

    return nullptr;
}

/**
    Walks the key and value pairs in document order. A "key" element names the
    value element that follows it; a value without a key of its own (a second
    value after one key, or one before any key) cannot be used and is skipped.
*/
template <typename Visitor>
void forEachEntry(const juce::XmlElement* outer, Visitor&& visit)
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

        if (child->getTagName() == "key")
        {
            currentKey = child->getAllSubText();
            haveKey = true;
            continue;
        }

        if (!haveKey)
            continue;

        haveKey = false;

        if (!visit(currentKey, *child))
            return;
    }
}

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

/**
    A rough but safe check of how deeply elements nest, ahead of the framework's
    recursive parser. Tags are followed with their quoted attribute values;
    comments, processing instructions, declarations and character data are
    skipped whole. Malformed text may be over-counted, never under-counted
    enough to let a deep document through.
*/
bool nestingWithinLimit(const juce::String& text)
{
    auto p = text.getCharPointer();
    int depth = 0;

    const auto skipPast = [&p](const char* terminator) {
        const auto at = p.indexOf(juce::CharPointer_UTF8(terminator));

        if (at < 0)
        {
            p = p.findTerminatingNull();
            return;
        }

        p += at + (int) std::strlen(terminator);
    };

    while (!p.isEmpty())
    {
        if (*p != '<')
        {
            ++p;
            continue;
        }

        ++p;

        if (p.compareUpTo(juce::CharPointer_UTF8("!--"), 3) == 0)
        {
            skipPast("-->");
            continue;
        }

        if (p.compareUpTo(juce::CharPointer_UTF8("![CDATA["), 8) == 0)
        {
            skipPast("]]>");
            continue;
        }

        if (*p == '?')
        {
            skipPast("?>");
            continue;
        }

        if (*p == '!')
        {
            skipPast(">");
            continue;
        }

        const bool closing = *p == '/';
        juce::juce_wchar quote = 0;
        juce::juce_wchar previous = 0;

        for (; !p.isEmpty(); ++p)
        {
            const auto c = *p;

            if (quote != 0)
            {
                if (c == quote)
                    quote = 0;
            }
            else if (c == '"' || c == '\'')
            {
                quote = c;
            }
            else if (c == '>')
            {
                break;
            }

            previous = c;
        }

        if (!p.isEmpty())
            ++p;

        if (closing)
            depth = juce::jmax(0, depth - 1);
        else if (previous != '/' && ++depth > maximumNesting)
            return false;
    }

    return true;
}

bool isSafeToParse(const juce::String& text)
{
    // Entity declarations are never needed in a preset, and the framework
    // expands them recursively without limit.
    return !text.containsIgnoreCase("<!ENTITY") && nestingWithinLimit(text);
}

/** A float read from value text: nothing for text that is not finite as a float. */
std::optional<float> finiteValue(const juce::String& text)
{
    const auto number = text.getDoubleValue();

    if (!std::isfinite(number))
        return std::nullopt;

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
    // Built from text, the document has no input source, so references to
    // external files are never followed.
    return std::make_unique<juce::XmlDocument>(isSafeToParse(text) ? text : juce::String());
}

std::unique_ptr<juce::XmlDocument> PresetParser::makeDocument(const juce::File& file)
{
    return makeDocument(file.existsAsFile() ? file.loadFileAsString() : juce::String());
}

PresetParser::PresetData PresetParser::valueTreeFromPreset(juce::ValueTree defaultState,
                                                           juce::XmlDocument* document,
                                                           ParameterList* parameters)
{
    PresetData data;
    data.state = defaultState.createCopy();

    if (document == nullptr)
        return data;

    const auto outer = document->getDocumentElement();
    auto& state = data.state;

    const auto setValue = [&](const juce::String& key, std::optional<float> value) {
        auto child = state.getChildWithProperty(idProperty, key);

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

        if (auto* parameter = findDSPParameter(parameters, key))
            v = juce::jlimit(juce::jmin(parameter->min, parameter->max), juce::jmax(parameter->min, parameter->max),
                             v);

        child.setProperty(valueProperty, static_cast<double>(v), nullptr);
    };

    forEachEntry(outer.get(), [&](const juce::String& key, const juce::XmlElement& element) {
        const auto& tag = element.getTagName();

        if (tag == "real" || tag == "integer")
        {
            setValue(key, finiteValue(element.getAllSubText()));
        }
        else if (tag == "string")
        {
            const auto text = element.getAllSubText();

            if (text.isEmpty())
                return true;

            for (const auto& extraKey : extraStringKeys)
                if (extraKey == key)
                    data.extraValues[key] = text;

            auto* parameter = findDSPParameter(parameters, key);

            if (parameter == nullptr)
                return true;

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
                setValue(key, parameter->stringToIntValue(text.toRawUTF8()));
            }
        }

        return true;
    });

    return data;
}

juce::XmlElement* PresetParser::presetFromValueTree(juce::ValueTree state, ParameterList* parameters,
                                                    std::vector<juce::String> categories)
{
    auto plist = std::make_unique<juce::XmlElement>("plist");
    plist->setAttribute("version", 1.0);
    auto dict = std::make_unique<juce::XmlElement>("dict");

    if (!categories.empty())
    {
        dict->createNewChildElement("key")->addTextElement(categoriesKey);
        auto* array = dict->createNewChildElement("array");

        for (const auto& category : categories)
            array->createNewChildElement("string")->addTextElement(category.toLowerCase());
    }

    writeExtraKeys(dict.get());

    for (const auto& child : state)
    {
        const auto id = child[idProperty].toString();
        const auto value = static_cast<float>(child[valueProperty]);
        const auto whole = static_cast<int>(std::lround(std::isfinite(value) ? value : 0.0f));

        juce::String elementName = "real";
        juce::String text(value);

        if (auto* parameter = findDSPParameter(parameters, id))
        {
            if (parameter->modulationDestinations != nullptr)
            {
                const auto& destinations = *parameter->modulationDestinations;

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

    plist->addChildElement(dict.release());
    return plist.release();
}

void PresetParser::writeExtraKeys(juce::XmlElement*) {}

PackInfo PresetParser::packInfoFromPlist(juce::XmlDocument* document)
{
    PackInfo info;
    info.type = PackInfo::DirectoryType::Folder;

    if (document == nullptr)
        return info;

    const auto outer = document->getDocumentElement();
    const auto* entries = entriesOf(outer.get());

    if (entries == nullptr)
        return info;

    bool haveDesktopDescription = false;
    juce::String currentKey;
    bool haveKey = false;

    // The maker's mark is the key alone, so keys are seen here whether or not
    // a value follows them.
    for (auto* child = entries->getFirstChildElement(); child != nullptr; child = child->getNextElement())
    {
        if (child->isTextElement())
            continue;

        if (child->getTagName() == "key")
        {
            currentKey = child->getAllSubText();
            haveKey = true;

            if (currentKey == "TolvenPack")
                info.makerPack = true;

            continue;
        }

        if (!haveKey)
            continue;

        haveKey = false;

        if (child->getTagName() != "string")
            continue;

        const auto text = child->getAllSubText();

        if (currentKey == "PackName")
        {
            info.packName = text;
        }
        else if (currentKey == "PackDescription")
        {
            if (!haveDesktopDescription)
                info.packDescription = text;
        }
        else if (currentKey == "PackDescription_desktop")
        {
            info.packDescription = text;
            haveDesktopDescription = true;
        }
        else if (currentKey == "WebURL")
        {
            // The browser opens this address: only web pages, never local files
            // or other schemes a pack file could smuggle in.
            const juce::URL url(text.trim());
            const auto scheme = url.getScheme().toLowerCase();

            if ((scheme == "http" || scheme == "https") && url.getDomain().isNotEmpty())
                info.packUrl = url;
        }
    }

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

        for (auto* item = element.getFirstChildElement(); item != nullptr; item = item->getNextElement())
        {
            if (item->isTextElement())
                continue;

            const auto text = item->getAllSubText();

            if (text.isNotEmpty())
                categories.push_back(text.toLowerCase());
        }

        return false;
    });

    return categories;
}
