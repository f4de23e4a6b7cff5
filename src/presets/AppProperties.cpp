#include "presets/AppProperties.h"

#include "presets/SafeWrite.h"
#include "presets/SafeXml.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    #include <fcntl.h>
    #include <sys/file.h>
    #include <unistd.h>
#endif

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

/** An exclusive lock on the settings folder for one save, waited for at most a given
    time. flock(2) on the folder itself: nothing is left behind, the lock belongs to one
    open descriptor (so it parts two instances of one process as well as two processes),
    and the system drops it when its process dies, so a crashed instance never leaves it
    held. A file system that offers no such lock (a home folder over NFS refuses an
    exclusive lock on a descriptor opened for reading) saves unlocked, as the settings
    file was always saved there, rather than never. */
class FolderLock
{
public:
    FolderLock(const juce::File& folder, int timeoutMs)
    {
#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
        descriptor = ::open(folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0)
            return;
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
        for (;;)
        {
            if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
            {
                held = true;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR)
            {
                lockless = true;
                break;
            }
            if (juce::Time::getMillisecondCounterHiRes() >= deadline)
                break;
            juce::Thread::sleep(1);
        }
        ::close(descriptor);
        descriptor = -1;
#else
        processLock = std::make_unique<juce::InterProcessLock>(
            "TOLVEN Chorus settings " + juce::String::toHexString(folder.getFullPathName().hashCode64()));
        held = processLock->enter(timeoutMs);
#endif
    }

    ~FolderLock()
    {
#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
        if (descriptor >= 0)
        {
            if (held)
                ::flock(descriptor, LOCK_UN);
            ::close(descriptor);
        }
#else
        if (held)
            processLock->exit();
#endif
    }

    /** The save may go on: the lock is held, or the file system has none to take. */
    bool allowsSave() const noexcept { return held || lockless; }

private:
    bool held = false;
    bool lockless = false;
#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    int descriptor = -1;
#else
    std::unique_ptr<juce::InterProcessLock> processLock;
#endif

    JUCE_DECLARE_NON_COPYABLE(FolderLock)
};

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

    if (unsaved.size() > 0)
        save();
}

AppProperties::~AppProperties()
{
    const juce::ScopedLock sl(lock);

    if (unsaved.size() > 0)
        save();
}

bool AppProperties::saveFavoritePresets(juce::String text)
{
    return changeFavoritePresets([&text](const std::optional<juce::String>&) { return text; });
}

bool AppProperties::changeFavoritePresets(
    const std::function<juce::String(const std::optional<juce::String>& stored)>& change)
{
    const juce::ScopedLock sl(lock);
    const auto valuesBefore = values;
    const auto unsavedBefore = unsaved;

    const bool saved = save([&](const std::optional<juce::String>& stored) {
        const auto text = change(stored);
        // No favourites where none were ever stored records nothing: an instance that never
        // read the favourites (a new file, one put in place of a damaged one) must not tell
        // the others that there are none.
        if (text.isNotEmpty() || values.containsKey(favouritesKey))
            setValue(favouritesKey, text);
    });

    // A favourites change that could not be saved is not kept for a later save: the
    // caller takes it back, and the user was told.
    if (!saved)
    {
        values = valuesBefore;
        unsaved = unsavedBefore;
    }
    return saved;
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

    // As the framework reloads: the file's values over those held; the changes not saved
    // yet stay over them.
    values.addArray(*decoded);
    values.addArray(unsaved);

    return FileState::read;
}

bool AppProperties::save(const std::function<void(const std::optional<juce::String>& storedFavourites)>& change)
{
    const auto folder = file.getParentDirectory();
    if (!folder.createDirectory())
        return false;

    // From the read to the write no other save may run, or it would be written over.
    const FolderLock folderLock(folder, folderLockTimeoutMs);
    if (!folderLock.allowsSave())
        return false;

    // The file as it is now decides, whatever an earlier read found.
    const auto read = SafeXml::readFile(file, maximumFileBytes);

    if (read.status == SafeXml::FileStatus::unreadable)
        return false;

    std::optional<juce::StringPairArray> stored;
    if (read.status == SafeXml::FileStatus::read)
        stored = decode(read.bytes);
    const bool damaged = read.status == SafeXml::FileStatus::tooLarge
                         || (read.status == SafeXml::FileStatus::read && !stored.has_value());

    if (stored.has_value())
        values.addArray(*stored);

    values.addArray(unsaved);

    // As a reload hands them out: a file put in place of a damaged one holds no favourites
    // yet, and this instance's are the ones to keep.
    if (change)
        change(stored.has_value() ? std::optional<juce::String>(values.getValue(favouritesKey, {})) : std::nullopt);

    // A file that already holds every value is left as it is (the values held took in
    // every key of the file above, so equal means nothing to add).
    if (stored.has_value() && *stored == values)
    {
        unsaved.clear();
        return true;
    }

    // A link is written through, so that it stays a link; a link to nothing gets a file
    // of its own in its place.
    auto target = SafeWrite::followLinks(file);
    if (target == juce::File() || !target.exists())
        target = file;

    if (damaged)
    {
        auto aside = target.getSiblingFile(target.getFileName() + ".damaged");
        if (aside.exists())
            aside = aside.getNonexistentSibling();
        if (!target.moveFileTo(aside))
            return false;
    }

    // The framework's compressed binary form.
    juce::MemoryOutputStream bytes;
    if (!bytes.writeInt(static_cast<int>(compressedMagic)))
        return false;
    {
        juce::GZIPCompressorOutputStream zipped(bytes, 9);

        if (!zipped.writeInt(values.size()))
            return false;

        for (int i = 0; i < values.size(); ++i)
            if (!zipped.writeString(values.getAllKeys()[i]) || !zipped.writeString(values.getAllValues()[i]))
                return false;
    }

    if (!SafeWrite::replaceFile(target, bytes.getData(), bytes.getDataSize()))
        return false;

    unsaved.clear();
    return true;
}

void AppProperties::setValue(const juce::String& key, const juce::String& value)
{
    if (!values.containsKey(key) || values[key] != value)
    {
        values.set(key, value);
        unsaved.set(key, value);
    }
}
