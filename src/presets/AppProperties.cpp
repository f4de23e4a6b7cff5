#include "presets/AppProperties.h"

#include "presets/SafeXml.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cstring>
#include <vector>

namespace
{
const char* const applicationName = "TOLVEN Chorus";
const char* const productNameKey = "ProductName";
const char* const favouritesKey = "FavoritePresets";

// The framework's marks of its binary forms (juce::PropertiesFile), and the tags of its
// XML form.
const auto compressedMagic = static_cast<juce::uint32>(juce::ByteOrder::makeInt('C', 'P', 'R', 'P'));
const auto plainMagic = static_cast<juce::uint32>(juce::ByteOrder::makeInt('P', 'R', 'O', 'P'));
const char* const xmlFileTag = "PROPERTIES";
const char* const xmlValueTag = "VALUE";

/** The most text of the XML form read: the plug-in never writes that form. Bounded as
    the other XML texts from outside are (SafeXml). */
constexpr size_t maximumXmlBytes = SafeXml::maximumStoredXmlBytes;

juce::PropertiesFile::Options settingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
    options.folderName = "TOLVEN/TOLVEN Chorus";
    options.commonToAllUsers = false;
    return options;
}

juce::File settingsFile(const juce::PropertiesFile::Options& options)
{
#if JUCE_LINUX || JUCE_BSD
    // The framework would put the file straight under the home folder; settings
    // belong in the XDG configuration folder.
    juce::File configHome;
    const auto xdg = juce::SystemStats::getEnvironmentVariable("XDG_CONFIG_HOME", {});

    if (juce::File::isAbsolutePath(xdg))
        configHome = juce::File(xdg);
    else
        configHome = juce::File("~/.config");

    return configHome.getChildFile(options.folderName)
        .getChildFile(options.applicationName)
        .withFileExtension(options.filenameSuffix);
#else
    return options.getDefaultFile();
#endif
}

/** The values of the framework's binary form: a count, then key and value texts, each
    ending in a zero byte. Nothing when the data ends before the entries do. */
std::optional<juce::StringPairArray> decodeBinary(const char* data, size_t size)
{
    if (size < 4)
        return std::nullopt;

    const auto count = static_cast<juce::int32>(juce::ByteOrder::littleEndianInt(data));
    if (count < 0)
        return std::nullopt;

    juce::StringPairArray result(false);
    size_t position = 4;

    const auto readText = [&]() -> std::optional<juce::String> {
        const auto* zero = static_cast<const char*>(std::memchr(data + position, 0, size - position));
        if (zero == nullptr)
            return std::nullopt;
        const auto length = static_cast<size_t>(zero - (data + position));
        auto text = SafeXml::textFromUtf8(data + position, length);
        position += length + 1;
        return text;
    };

    for (juce::int32 i = 0; i < count; ++i)
    {
        const auto key = readText();
        const auto value = key.has_value() ? readText() : std::nullopt;

        if (!value.has_value())
            return std::nullopt;

        if (key->isNotEmpty())
            result.set(*key, *value);
    }

    return result;
}

/** Whether an element anywhere in element's tree follows text: the framework's
    one-line writer then writes its missing line break (a null text) and crashes. */
bool holdsElementAfterText(const juce::XmlElement& element)
{
    std::vector<const juce::XmlElement*> pending { &element };

    while (!pending.empty())
    {
        const auto* current = pending.back();
        pending.pop_back();
        bool afterText = false;

        for (auto* child : current->getChildIterator())
        {
            if (child->isTextElement())
            {
                afterText = true;
                continue;
            }

            if (afterText)
                return true;

            pending.push_back(child);
        }
    }

    return false;
}

/** The values of the framework's XML form: "VALUE" elements under "PROPERTIES", each
    with a "name" and either a "val" or an element of its own (kept as its text). */
std::optional<juce::StringPairArray> decodeXml(const juce::MemoryBlock& bytes)
{
    if (bytes.getSize() > maximumXmlBytes)
        return std::nullopt;

    const auto xml = SafeXml::parse(juce::String::createStringFromData(bytes.getData(), static_cast<int>(bytes.getSize())));
    if (xml == nullptr || !xml->hasTagName(xmlFileTag))
        return std::nullopt;

    juce::StringPairArray result(false);

    for (auto* element : xml->getChildWithTagNameIterator(xmlValueTag))
    {
        const auto name = element->getStringAttribute("name");
        const auto* value = element->getFirstChildElement();

        // Such a value is skipped; the framework's own reader crashes on it.
        if (value != nullptr && holdsElementAfterText(*value))
            continue;

        if (name.isNotEmpty())
            result.set(name, value != nullptr
                                 ? value->toString(juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                 : element->getStringAttribute("val"));
    }

    return result;
}
} // namespace

AppProperties::AppProperties() : file(settingsFile(settingsOptions()))
{
    const juce::ScopedLock sl(lock);
    reload();
    setValue(productNameKey, applicationName);

    if (needsSaving)
        save();
}

AppProperties::~AppProperties()
{
    const juce::ScopedLock sl(lock);

    if (needsSaving)
        save();
}

bool AppProperties::saveFavoritePresets(juce::String text)
{
    const juce::ScopedLock sl(lock);
    // No favourites where none were ever stored records nothing: an instance that never
    // read the favourites (a new file, one put in place of a damaged one) must not tell
    // the others that there are none.
    if (text.isNotEmpty() || values.containsKey(favouritesKey))
        setValue(favouritesKey, text);
    // Written even when this copy already holds the text: another instance may
    // have written something else since, and the last writer wins.
    return save();
}

juce::String AppProperties::retrieveFavoritePresets()
{
    juce::String text;
    readFavoritePresets(text);
    return text;
}

bool AppProperties::readFavoritePresets(juce::String& text)
{
    const juce::ScopedLock sl(lock);
    const auto state = reload();

    if (state == FileState::unreadable || state == FileState::damaged)
        return false;

    text = values.getValue(favouritesKey, {});
    return true;
}

juce::String AppProperties::getFavoritesString()
{
    return favouritesKey;
}

juce::File AppProperties::getFile() const
{
    return file;
}

std::optional<juce::StringPairArray> AppProperties::decode(const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const char*>(bytes.getData());
    const auto size = bytes.getSize();

    if (size >= 4)
    {
        const auto magic = juce::ByteOrder::littleEndianInt(data);

        if (magic == plainMagic)
            return decodeBinary(data + 4, size - 4);

        if (magic == compressedMagic)
        {
            juce::MemoryInputStream compressed(data + 4, size - 4, false);
            juce::GZIPDecompressorInputStream expanding(compressed);
            juce::MemoryBlock expanded;
            char buffer[16384];

            for (;;)
            {
                const auto count = expanding.read(buffer, static_cast<int>(sizeof(buffer)));

                if (count <= 0)
                    break;

                expanded.append(buffer, static_cast<size_t>(count));

                if (expanded.getSize() > maximumFileBytes)
                    return std::nullopt;
            }

            return decodeBinary(static_cast<const char*>(expanded.getData()), expanded.getSize());
        }
    }

    return decodeXml(bytes);
}

AppProperties::FileState AppProperties::reload()
{
    const auto read = SafeXml::readFile(file, maximumFileBytes);

    switch (read.status)
    {
        case SafeXml::FileStatus::missing:
            return FileState::missing;
        case SafeXml::FileStatus::unreadable:
            return FileState::unreadable;
        case SafeXml::FileStatus::tooLarge:
            return FileState::damaged;
        case SafeXml::FileStatus::read:
            break;
    }

    const auto decoded = decode(read.bytes);
    if (!decoded.has_value())
        return FileState::damaged;

    // As the framework reloads: the file's values over those held.
    for (int i = 0; i < decoded->size(); ++i)
        values.set(decoded->getAllKeys()[i], decoded->getAllValues()[i]);

    return FileState::read;
}

bool AppProperties::save()
{
    // The file as it is now decides, whatever an earlier read found.
    const auto read = SafeXml::readFile(file, maximumFileBytes);

    if (read.status == SafeXml::FileStatus::unreadable)
        return false;

    if (read.status == SafeXml::FileStatus::tooLarge
        || (read.status == SafeXml::FileStatus::read && !decode(read.bytes).has_value()))
    {
        auto aside = file.getSiblingFile(file.getFileName() + ".damaged");
        if (aside.exists())
            aside = aside.getNonexistentSibling();
        if (!file.moveFileTo(aside))
            return false;
    }

    if (!file.getParentDirectory().createDirectory())
        return false;

    // As the framework writes its compressed binary form, through a temporary file that
    // then replaces the settings file in one step.
    juce::TemporaryFile temporary(file);
    {
        juce::FileOutputStream out(temporary.getFile());

        if (!out.openedOk() || !out.writeInt(static_cast<int>(compressedMagic)))
            return false;

        {
            // Finishing the compressed stream also flushes the file to the disk, before it
            // replaces the settings file.
            juce::GZIPCompressorOutputStream zipped(out, 9);

            if (!zipped.writeInt(values.size()))
                return false;

            for (int i = 0; i < values.size(); ++i)
                if (!zipped.writeString(values.getAllKeys()[i]) || !zipped.writeString(values.getAllValues()[i]))
                    return false;
        }

        if (out.getStatus().failed())
            return false;
    }

    if (!temporary.overwriteTargetFileWithTemporary())
        return false;

    needsSaving = false;
    return true;
}

void AppProperties::setValue(const juce::String& key, const juce::String& value)
{
    if (!values.containsKey(key) || values[key] != value)
    {
        values.set(key, value);
        needsSaving = true;
    }
}
