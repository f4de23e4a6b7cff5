#include "presets/PresetManager.h"

#include "presets/Preset.h"
#include "presets/PresetDirectory.h"
#include "presets/PresetManagerDelegate.h"
#include "presets/ResourcesManager.h"
#include "presets/SafeWrite.h"
#include "presets/SafeXml.h"
#include "presets/TextCase.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace
{
constexpr int noFactoryPresets = 0;
constexpr int factoryArchive = 3;
constexpr int factoryFolder = 4;

constexpr int readerPauseMs = 4;

// The name of the DEFAULT preset, as listed.
const juce::String defaultPresetListName { "DEFAULT" };

// The audio thread only touches these flags: they must never fall back to a lock.
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<Preset*>::is_always_lock_free);

// What follows the first "/", or the whole text when there is none.
juce::String afterFirstSlash(const juce::String& text)
{
    return text.containsChar('/') ? text.fromFirstOccurrenceOf("/", false, false) : text;
}

// A typed preset name becomes a file name and a favourites line: refuse anything that
// could name a file outside the presets folder, a hidden file, or nothing at all, and
// the characters that separate the favourites text ("/", line ends) or used to quote
// it.
bool isSafePresetName(const juce::String& name)
{
    if (name.trim().isEmpty())
        return false;
    // DEFAULT names the library's own preset (and a host state without a preset):
    // a user preset of that name would stand in for it.
    if (TextCase::toUpper(name) == defaultPresetListName)
        return false;
    if (name.containsAnyOf("/\\\""))
        return false;
    // Without a separator only "." and ".." are paths; they and every other name that
    // starts with a dot (a hidden file) are refused, while "Wow..." or "a..b" are names.
    if (name.startsWithChar('.') || name.startsWithChar('~'))
        return false;
    for (auto c : name)
        if (c < 0x20 || (c >= 0x7f && c <= 0x9f))
            return false;
    return true;
}

namespace VectorHelper
{
bool contains(const std::vector<juce::String>& list, const juce::String& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}
} // namespace VectorHelper

bool sameFavourite(const PresetManager::FavoritePresetData& a, const PresetManager::FavoritePresetData& b)
{
    return a.directoryName == b.directoryName && a.presetName == b.presetName;
}

bool containsFavourite(const std::vector<PresetManager::FavoritePresetData>& list,
                       const PresetManager::FavoritePresetData& favourite)
{
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& f) { return sameFavourite(f, favourite); });
}

// Lines of "DIRECTORY/NAME". Quotes are plain characters here: a quote left in a name
// by an older version must not join the lines after it into one field, which would
// drop every favourite that follows.
std::vector<PresetManager::FavoritePresetData> parseFavourites(const juce::String& text)
{
    std::vector<PresetManager::FavoritePresetData> result;
    juce::StringArray lines;
    lines.addTokens(text, "\n", "");
    for (const auto& line : lines)
    {
        juce::StringArray fields;
        fields.addTokens(line, "/", "");
        if (fields.size() == 2)
            result.push_back({ fields[0], fields[1] });
    }
    return result;
}

juce::String favouritesText(const std::vector<PresetManager::FavoritePresetData>& favourites)
{
    juce::String text;
    for (const auto& f : favourites)
        text << f.directoryName << "/" << f.presetName << "\n";
    return text;
}

// The preset files of folder, as the library lists them: regular files (links to them
// too) named with the extension, read by their names' bytes, those the framework's
// strings cannot hold exactly left out.
std::vector<juce::File> presetFilesIn(const juce::File& folder, const std::string& extension)
{
    if (folder == juce::File() || extension.empty())
        return {};
    return SafeXml::listFolder(folder, SafeXml::EntryKind::files, "." + extension);
}

// The files among files whose names without extension equal name in upper case: the
// files listed under the preset name (on a file system that respects case there can be
// several).
std::vector<juce::File> filesListedAs(const std::vector<juce::File>& files, const juce::String& name)
{
    std::vector<juce::File> result;
    const auto upper = TextCase::toUpper(name);
    for (const auto& file : files)
        if (TextCase::toUpper(SafeXml::fileNameWithoutExtension(file)) == upper)
            result.push_back(file);
    return result;
}

// The preset files of folder listed under name. None when folder is not a folder.
std::vector<juce::File> filesOfPresetName(const juce::File& folder, const juce::String& name,
                                          const std::string& extension)
{
    return filesListedAs(presetFilesIn(folder, extension), name);
}

// The user presets' files, in the order they are listed: those of the presets folder, then
// those of the legacy folder that no file of the presets folder of the very same name bytes
// hides (a "foo" beside a "FOO", or a Latin-1 "Caf\xe9" beside a UTF-8 "Café", is another
// preset).
std::vector<juce::File> userPresetFiles(const juce::File& folder, const juce::File& legacy,
                                        const std::string& extension)
{
    auto files = presetFilesIn(folder, extension);
    std::vector<juce::String> names;
    for (const auto& file : files)
        names.push_back(SafeXml::fileName(file));
    for (const auto& file : presetFilesIn(legacy, extension))
        if (std::none_of(names.begin(), names.end(),
                         [&](const auto& name) { return SafeXml::sameBytes(name, SafeXml::fileName(file)); }))
            files.push_back(file);
    return files;
}

// The character the version before read each stray byte of a file name as.
constexpr juce::juce_wchar strayByteBefore = 0xfffd;

// Whether the version before listed the user preset under upperName: its file name is
// not UTF-8, and the version before read each stray byte as strayByteBefore.
bool listedBeforeAs(const Preset* preset, const juce::String& upperName)
{
    return preset->isUser() && upperName.containsChar(strayByteBefore) && preset->name != upperName
           && TextCase::toUpper(SafeXml::fileNameWithoutExtensionRepaired(preset->file)) == upperName;
}

// Whether a and b are the same path, to the byte.
bool samePath(const juce::File& a, const juce::File& b)
{
    return SafeXml::sameBytes(a.getFullPathName(), b.getFullPathName());
}

// Whether file lies directly in folder, compared by the bytes of their paths.
bool liesIn(const juce::File& file, const juce::File& folder)
{
    if (folder == juce::File())
        return false;
    const std::string path = file.getFullPathName().toRawUTF8();
    const auto slash = path.rfind('/');
    return slash != std::string::npos && path.compare(0, slash, folder.getFullPathName().toRawUTF8()) == 0;
}
} // namespace

/** A user preset file read before presetsLock is taken. */
struct PresetManager::UserPresetFile
{
    juce::File file;
    juce::String name;
    std::vector<juce::String> categories;
};

PresetManager::PresetManager(std::string extensionToUse, PresetsBinData archiveToUse,
                             std::string defaultName, PresetParser* parserToUse)
    : parser(parserToUse),
      factorySource(factoryArchive),
      extension(std::move(extensionToUse)),
      defaultPresetName(std::move(defaultName)),
      archiveData(archiveToUse)
{
    createBuiltInDirectories();
}

PresetManager::PresetManager(std::string extensionToUse, std::string defaultName, PresetParser* parserToUse)
    : parser(parserToUse),
      factorySource(factoryFolder),
      extension(std::move(extensionToUse)),
      defaultPresetName(std::move(defaultName))
{
    createBuiltInDirectories();
}

PresetManager::PresetManager()
    : parser(new PresetParser()),
      factorySource(noFactoryPresets)
{
    createBuiltInDirectories();
}

PresetManager::~PresetManager()
{
    readerRunning = false;
    readerStop.signal();
    futures.clear();

    {
        const juce::ScopedLock sl(presetsLock);
        currentPreset = nullptr;
        selectedPreset = nullptr;
        // Presets unregister from their directories, so they go first.
        for (auto* preset : presets)
            delete preset;
        presets.clear();
    }
    for (auto* directory : directories)
        delete directory;
    directories.clear();
    parser.reset();
    archive.reset();
    archiveStream.reset();
}

void PresetManager::createBuiltInDirectories()
{
    directories.push_back(new PresetDirectory(PackInfo::DirectoryType::All, "ALL"));
    directories.push_back(new PresetDirectory(PackInfo::DirectoryType::Favourites, "FAVOURITES"));
    userDirectory = new PresetDirectory(PackInfo::DirectoryType::User, "USER");
    directories.push_back(userDirectory);
}

void PresetManager::init(PresetManagerDelegate* delegateToUse, DSPKernel* kernel, juce::ValueTree state)
{
    delegate = delegateToUse;
    defaultState = state;

    kernelAttached(kernel);

    if (factorySource == factoryArchive)
        loadFactoryPresetsFromArchive();
    else if (factorySource == factoryFolder)
        loadFactoryPresetsFromFolder();

    {
        const juce::ScopedLock sl(presetsLock);
        std::sort(directories.begin(), directories.end(), PresetDirectory::compareDirectories);
        std::sort(presets.begin(), presets.end(), Preset::comparePresets);
        presets.insert(presets.begin(), new Preset(defaultState, directories.front()));
    }

    retrieveUserPresets();

    userPresetsLoaded();
    libraryLoaded();

    userDirectory->packInfo.packName = "User Presets";
    userDirectory->packInfo.packDescription = "Your own amazing presets!";
    userDirectory->image = drawUserImage();

    if (!defaultPresetName.empty())
    {
        Preset* preset = nullptr;
        {
            const juce::ScopedLock sl(presetsLock);
            // The factory preset, even when the user saved one of the same name.
            preset = findPresetLocked(juce::String(defaultPresetName), false);
        }
        if (preset != nullptr)
            setPreset(preset);
    }

    startCategoryReader();
}

void PresetManager::loadFactoryPresetsFromArchive()
{
    if (archiveData.data == nullptr || archiveData.size <= 0)
        return;

    archiveStream = std::make_unique<juce::MemoryInputStream>(archiveData.data, (size_t) archiveData.size, false);
    archive = std::make_unique<juce::ZipFile>(archiveStream.get(), false);

    const juce::String ext(extension);
    PresetDirectory* current = nullptr;

    for (int index = 0; index < archive->getNumEntries(); ++index)
    {
        const auto* entry = archive->getEntry(index);
        if (entry == nullptr)
            continue;
        const auto path = entry->filename;

        if (path == "Presets/")
            continue;

        if (path.endsWithChar('/'))
        {
            const auto name = TextCase::toUpper(afterFirstSlash(path.dropLastCharacters(1)));
            current = new PresetDirectory(PackInfo::DirectoryType::Folder, name);
            directories.push_back(current);
            continue;
        }

        const bool isPreset = ext.isNotEmpty() && path.contains(ext);
        const bool isPackInfo = path.contains("packInfo.plist");
        const bool isPackImage = path.contains("packImage.png");
        if (current == nullptr || !(isPreset || isPackInfo || isPackImage))
            continue;

        std::unique_ptr<juce::InputStream> stream(archive->createStreamForEntry(index));
        if (stream == nullptr)
            continue;

        if (isPreset)
        {
            const auto name = TextCase::toUpper(afterFirstSlash(afterFirstSlash(path.dropLastCharacters(ext.length() + 1))));
            auto document = PresetParser::makeDocument(stream->readEntireStreamAsString());
            auto categories = parser->categoriesFromPreset(document.get());
            presets.push_back(new Preset(index, name, current, { current->name }, categories));
        }
        else if (isPackInfo)
        {
            auto document = PresetParser::makeDocument(stream->readEntireStreamAsString());
            current->packInfo = parser->packInfoFromPlist(document.get());
        }
        else
        {
            juce::MemoryBlock bytes;
            stream->readIntoMemoryBlock(bytes);
            auto image = juce::ImageFileFormat::loadFrom(bytes.getData(), bytes.getSize());
            if (image.isValid())
                current->image = image;
        }
    }
}

void PresetManager::loadFactoryPresetsFromFolder()
{
    const auto root = ResourcesManager::getResourcesDirectory("Presets");
    if (!root.isDirectory())
        return;

    // Folders and files read by their names' bytes, as the user folders are.
    for (const auto& folder : SafeXml::listFolder(root, SafeXml::EntryKind::folders))
    {
        auto* directory = new PresetDirectory(folder);
        directories.push_back(directory);

        for (const auto& file : presetFilesIn(folder, extension))
            presets.push_back(new Preset(file, TextCase::toUpper(SafeXml::fileNameWithoutExtension(file)), directory,
                                         { directory->name }, {}));

        if (const auto packInfo = folder.getChildFile("packInfo.plist"); SafeXml::isRegularFile(packInfo))
        {
            auto document = PresetParser::makeDocument(packInfo);
            directory->packInfo = parser->packInfoFromPlist(document.get());
        }
        if (const auto packImage = folder.getChildFile("packImage.png"); SafeXml::isRegularFile(packImage))
        {
            auto image = juce::ImageFileFormat::loadFrom(packImage);
            if (image.isValid())
                directory->image = image;
        }
    }
}

void PresetManager::retrieveUserPresets()
{
    // Files are read before the lock is taken, so the reader and the host's thread
    // wait only for the swap.
    std::vector<UserPresetFile> found;
    const auto folder = ResourcesManager::getUserDirectory("Presets");
    const bool haveFolder = folder.isDirectory();
    if (haveFolder)
    {
        // Regular files only (a link to one counts): a FIFO or a device of a preset's
        // name is no preset, and opening it could block for ever.
        for (const auto& file : userPresetFiles(folder, ResourcesManager::getUserDirectory(""), extension))
        {
            auto document = PresetParser::makeDocument(file);
            found.push_back({ file, TextCase::toUpper(SafeXml::fileNameWithoutExtension(file)),
                              parser->categoriesFromPreset(document.get()) });
        }
    }

    {
        const juce::ScopedLock sl(presetsLock);

        // Current and selected user presets are found again after the rebuild (by
        // their file, else by the file's name or the preset's: a legacy copy replaced by
        // a saved file); they must never point at a destroyed object.
        struct Remembered
        {
            bool wasUser = false;
            juce::File file;
            juce::String name;
        };
        auto remember = [](Preset* preset) -> Remembered
        {
            if (preset != nullptr && preset->isUser())
                return { true, preset->file, preset->name };
            return {};
        };
        const auto current = remember(currentPreset.load());
        const auto selected = remember(selectedPreset.load());

        std::vector<Preset*> kept;
        for (auto* preset : presets)
        {
            if (preset->isUser())
                delete preset;
            else
                kept.push_back(preset);
        }
        presets = std::move(kept);

        for (auto& entry : found)
            presets.push_back(Preset::MakeUserPreset(entry.file, entry.name, userDirectory, entry.categories));

        std::sort(presets.begin(), presets.end(), Preset::comparePresets);

        // A file that moved between the folders keeps its name; a preset of the same name
        // stands in only when it is the one of that name, or a save could later hit another.
        auto relocate = [this](const Remembered& remembered, std::atomic<Preset*>& target)
        {
            if (!remembered.wasUser)
                return;
            const auto fileName = SafeXml::fileName(remembered.file);
            Preset* byFileName = nullptr;
            Preset* byName = nullptr;
            int namesake = 0;
            for (auto* preset : presets)
            {
                if (!preset->isUser())
                    continue;
                if (samePath(preset->file, remembered.file))
                {
                    target = preset;
                    return;
                }
                if (byFileName == nullptr && SafeXml::sameBytes(SafeXml::fileName(preset->file), fileName))
                    byFileName = preset;
                if (preset->name == remembered.name)
                {
                    byName = preset;
                    ++namesake;
                }
            }
            target = byFileName != nullptr ? byFileName : namesake == 1 ? byName : nullptr;
        };
        relocate(current, currentPreset);
        relocate(selected, selectedPreset);
    }

    // Without a user folder the settings file is not re-read either.
    if (haveFolder && delegate != nullptr)
        delegate->retrieveFavoritePresets();
}

bool PresetManager::setPreset(juce::String name, bool apply)
{
    Preset* preset = nullptr;
    {
        const juce::ScopedLock sl(presetsLock);
        preset = findPresetLocked(name, true);
        if (preset == nullptr)
            return false;
        if (!apply)
        {
            currentPreset = preset;
            selectedPreset = preset;
            headerNeedsUpdate = true;
        }
    }
    if (apply)
        setPreset(preset);
    return true;
}

bool PresetManager::restorePreset(const juce::String& name, const juce::String& directoryName)
{
    const juce::ScopedLock sl(presetsLock);
    const auto upper = TextCase::toUpper(name);
    // The presets of the state's directory that its name stands for: those listed under it,
    // else the user presets the version before showed under it (a file name that is not
    // UTF-8, each stray byte read as U+FFFD).
    std::vector<Preset*> named;
    if (directoryName.isNotEmpty())
    {
        const auto inDirectory = [&](const Preset* p)
        { return p->directory != nullptr && p->directory->name == directoryName; };
        for (auto* candidate : presets)
            if (candidate->name == upper && inDirectory(candidate))
                named.push_back(candidate);
        if (named.empty())
            for (auto* candidate : presets)
                if (inDirectory(candidate) && listedBeforeAs(candidate, upper))
                    named.push_back(candidate);
    }
    // A state that names no directory (an older version's), or one whose preset is gone:
    // the factory preset of that name before a user preset, and of the user presets only
    // the one listed under it.
    if (named.empty())
    {
        if (auto* found = findPresetLocked(name, false); found != nullptr && !found->isUser())
            named.push_back(found);
        else
            for (auto* candidate : presets)
                if (candidate->isUser() && candidate->name == upper)
                    named.push_back(candidate);
    }
    if (named.empty())
        return false;
    // Several files listed under the one name (their names differ only in case): which one
    // the state meant is unknown, and none is made current, so that a save cannot write over
    // the other. The state's name and directory stay, to be shown and stored again.
    if (named.size() > 1)
    {
        currentPreset = nullptr;
        selectedPreset = nullptr;
        headerNeedsUpdate = true;
        return false;
    }
    auto* preset = named.front();
    currentPreset = preset;
    selectedPreset = preset;
    headerNeedsUpdate = true;
    return true;
}

bool PresetManager::setPreset(Preset* preset)
{
    if (preset == nullptr)
        return false;

    int kind = 0;
    int zipIndex = -1;
    juce::File file;
    {
        const juce::ScopedLock sl(presetsLock);
        if (!containsPresetLocked(preset))
            return false;
        if (preset == currentPreset.load())
        {
            selectedPreset = preset;
            return false;
        }
        kind = preset->presetKind;
        zipIndex = preset->zipIndex;
        file = preset->file;
    }

    PresetParser::PresetData data;
    if (kind == Preset::defaultPreset)
    {
        data.state = defaultState.createCopy();
        data.readable = true;
    }
    else
    {
        std::unique_ptr<juce::XmlDocument> document;
        if (kind == Preset::archivePreset)
        {
            juce::String text;
            if (archive != nullptr)
                if (std::unique_ptr<juce::InputStream> stream { archive->createStreamForEntry(zipIndex) })
                    text = stream->readEntireStreamAsString();
            document = PresetParser::makeDocument(text);
        }
        else
        {
            // A missing file reads as an empty document, which is no preset.
            document = file.existsAsFile() ? PresetParser::makeDocument(file) : PresetParser::makeDocument(juce::String());
        }
        data = parser->valueTreeFromPreset(defaultState, document.get(),
                                           delegate != nullptr ? delegate->getParameters() : nullptr);
    }

    // A preset that cannot be read is not applied: the sound, the current and the selected
    // preset and the modified flag stay as they were. Nothing is remembered of the failure
    // but the flag for the editor, so picking the preset again reads it again.
    if (!data.readable)
    {
        presetLoadFailed = true;
        return false;
    }

    {
        const juce::ScopedLock sl(presetsLock);
        selectedPreset = preset;
    }

    if (delegate != nullptr)
        delegate->replaceTreeState(data.state);

    presetModified = false;
    headerNeedsUpdate = true;

    presetApplied(preset, data);

    {
        const juce::ScopedLock sl(presetsLock);
        currentPreset = preset;
    }
    // The state now comes from this preset: a host state's name no longer stands for it.
    setRestoredPresetName({});
    return true;
}

void PresetManager::parameterHasChanged()
{
    // Called for every host parameter change, on the audio thread under automation: a flag
    // already set is left alone, so a run of changes costs loads, not locked writes.
    if (!presetModified.load(std::memory_order_relaxed))
        presetModified.store(true, std::memory_order_release);
    if (!headerNeedsUpdate.load(std::memory_order_relaxed))
        headerNeedsUpdate.store(true, std::memory_order_release);
}

std::vector<Preset*> PresetManager::filterPresets()
{
    const juce::String group = selectedDirectory != nullptr ? selectedDirectory->name : juce::String("ALL");
    const auto search = TextCase::toLower(searchText);

    std::vector<Preset*> result;
    const juce::ScopedLock sl(presetsLock);
    for (auto* preset : presets)
    {
        if (!VectorHelper::contains(preset->tags, group))
            continue;
        if (!selectedCategories.empty())
        {
            const bool matches = std::any_of(selectedCategories.begin(), selectedCategories.end(),
                                             [preset](const juce::String& category)
                                             { return VectorHelper::contains(preset->categories, category); });
            if (!matches)
                continue;
        }
        if (search.isEmpty() || TextCase::toLower(preset->name).contains(search))
            result.push_back(preset);
    }
    return result;
}

juce::File PresetManager::createPresetFile(const juce::String& name)
{
    const auto folder = ResourcesManager::getUserDirectory("Presets");
    if (!folder.isDirectory())
        return {};
    const auto exact = folder.getChildFile(name + "." + juce::String(extension));
    if (exact.existsAsFile())
        return exact;
    // On a file system that respects case, the user's "my sound" file is still the
    // preset MY SOUND: saving it again replaces that file rather than adding another.
    // When several files are listed under the name, in either folder, and none is spelt
    // so, which one is meant is unknown: none is written.
    const auto listed = filesListedAs(userPresetFiles(folder, ResourcesManager::getUserDirectory(""), extension), name);
    if (listed.size() > 1)
        return {};
    return listed.size() == 1 && liesIn(listed.front(), folder) ? listed.front() : exact;
}

void PresetManager::removeFileFromLegacyLocationIfNeeded(const juce::File& file,
                                                         const std::string& keptRealPath,
                                                         const juce::File& replaced,
                                                         const juce::MemoryBlock& sameContent)
{
    // Only an older copy of the very same preset goes: the file of exactly that name, the
    // legacy file the list showed under the name (replaced), or one whose name differs in
    // case only and that holds the very same bytes. A "foo" beside a saved or deleted
    // "Foo" is otherwise another preset, hidden behind it in the list. Never the file just
    // written, which a legacy name may reach through a link (a linked presets folder, a
    // preset file linked into the legacy folder). Names and paths are compared by their
    // bytes: an older system's "Caf\xe9" and "Caf\xc9" are two presets.
    const auto legacy = ResourcesManager::getUserDirectory("");
    if (!legacy.isDirectory())
        return;
    const auto fileName = SafeXml::fileName(file);
    for (const auto& copy : filesOfPresetName(legacy, SafeXml::fileNameWithoutExtension(file), extension))
    {
        bool same = SafeXml::sameBytes(SafeXml::fileName(copy), fileName)
                    || (replaced != juce::File() && samePath(copy, replaced));
        if (!same && !sameContent.isEmpty())
        {
            const auto read = SafeXml::readFile(copy, SafeXml::maximumPresetFileBytes);
            same = read.status == SafeXml::FileStatus::read && read.bytes == sameContent;
        }
        if (!same || (!keptRealPath.empty() && SafeWrite::realPath(copy) == keptRealPath))
            continue;
        copy.deleteFile();
    }
}

bool PresetManager::savePresetAs(juce::String name, std::vector<juce::String> categories)
{
    if (!isSafePresetName(name) || delegate == nullptr)
        return false;

    const auto file = createPresetFile(name);
    if (file == juce::File())
        return false;

    // Saving over a preset the list showed from the legacy folder moves it to the presets
    // folder; when the list showed several of that name, none of them is the one meant.
    // A file of the presets folder written over is the preset saved: a legacy one listed
    // beside it under the same name is another.
    juce::File replaced;
    if (!file.existsAsFile())
    {
        const auto upper = TextCase::toUpper(name);
        const auto legacy = ResourcesManager::getUserDirectory("");
        int shown = 0;
        const juce::ScopedLock sl(presetsLock);
        for (auto* preset : presets)
            if (preset->isUser() && preset->name == upper && liesIn(preset->file, legacy))
            {
                replaced = preset->file;
                ++shown;
            }
        if (shown != 1)
            replaced = juce::File();
    }
    return writePreset(file, replaced, categories);
}

bool PresetManager::savePreset(Preset* preset, std::vector<juce::String> categories)
{
    if (delegate == nullptr)
        return false;
    juce::File own;
    {
        const juce::ScopedLock sl(presetsLock);
        if (preset == nullptr || !containsPresetLocked(preset) || !preset->isUser())
            return false;
        own = preset->file;
    }

    const auto folder = ResourcesManager::getUserDirectory("Presets");
    if (!folder.isDirectory())
        return false;
    if (liesIn(own, folder))
        return writePreset(own, {}, categories);
    // A preset the list showed from the legacy folder moves to the presets folder under
    // the very same file name.
    if (liesIn(own, ResourcesManager::getUserDirectory("")))
        return writePreset(juce::File(folder.getFullPathName() + "/" + SafeXml::fileName(own)), own, categories);
    return false;
}

bool PresetManager::writePreset(const juce::File& file, const juce::File& replaced,
                                const std::vector<juce::String>& categories)
{
    std::unique_ptr<juce::XmlElement> document(
        parser->presetFromValueTree(delegate->getCurrentTreeState(), delegate->getParameters(), categories));
    if (document == nullptr)
        return false;

    // Only a completely written file replaces the old one or the legacy copy.
    const auto target = SafeWrite::followLinks(file);
    const auto text = document->toString();
    if (target == juce::File() || !SafeWrite::replaceFile(target, text.toRawUTF8(), text.getNumBytesAsUTF8()))
        return false;

    removeFileFromLegacyLocationIfNeeded(file, SafeWrite::realPath(target), replaced, {});
    retrieveUserPresets();

    // The preset just written becomes current and selected, whatever else shares its name
    // (a factory preset, another file listed under the same name). Saving over the current
    // preset: the file now holds the current state.
    Preset* saved = nullptr;
    {
        const juce::ScopedLock sl(presetsLock);
        for (auto* preset : presets)
            if (preset->isUser() && samePath(preset->file, file))
                saved = preset;
        if (saved != nullptr && saved == currentPreset.load())
        {
            selectedPreset = saved;
            presetModified = false;
            headerNeedsUpdate = true;
            saved = nullptr;
        }
    }
    if (saved != nullptr)
        setPreset(saved);
    return true;
}

bool PresetManager::deletePreset(Preset* preset)
{
    juce::File file;
    FavoritePresetData favourite;
    bool wasFavourite = false;
    {
        const juce::ScopedLock sl(presetsLock);
        if (preset == nullptr || !containsPresetLocked(preset) || !preset->isUser())
            return false;
        file = preset->file;
        wasFavourite = preset->isFavorite && preset->directory != nullptr;
        if (wasFavourite)
            favourite = { preset->directory->name, preset->name };
    }

    const auto folder = ResourcesManager::getUserDirectory("Presets");
    if (!folder.isDirectory())
        return false;
    const auto legacy = ResourcesManager::getUserDirectory("");

    // The preset's own file, and only inside the user preset folders.
    if (!file.existsAsFile() || !(liesIn(file, folder) || liesIn(file, legacy)))
        return false;
    // A legacy copy of other case goes too when it is the same preset to the byte.
    const auto bytes = SafeXml::readFile(file, SafeXml::maximumPresetFileBytes);
    if (!file.deleteFile())
        return false;

    removeFileFromLegacyLocationIfNeeded(file, {}, {},
                                         bytes.status == SafeXml::FileStatus::read ? bytes.bytes : juce::MemoryBlock());
    retrieveUserPresets();
    {
        const juce::ScopedLock sl(presetsLock);
        currentPreset = nullptr;
        selectedPreset = nullptr;
        // The star names a directory and a name: it stays while another preset is listed
        // under them (a "Caf\xe9" beside a "Café").
        if (wasFavourite && std::none_of(presets.begin(), presets.end(), [&](const Preset* p) {
                return p->directory != nullptr && sameFavourite({ p->directory->name, p->name }, favourite);
            }))
            deletedFavourites.push_back(favourite);
    }
    // No preset names the state any more, not even the one a host state restored.
    setRestoredPresetName({});
    saveFavoritePresets();
    return true;
}

std::vector<PresetManager::FavoritePresetData> PresetManager::favouritesFromFlagsLocked() const
{
    std::vector<FavoritePresetData> result;
    for (auto* preset : presets)
        if (preset->isFavorite && preset->directory != nullptr)
            result.push_back({ preset->directory->name, preset->name });
    return result;
}

PresetDirectory* PresetManager::findDirectoryByName(const juce::String& name) const
{
    for (auto* directory : directories)
        if (directory->name == name)
            return directory;
    return nullptr;
}

bool PresetManager::keepUnknownFavourite(const FavoritePresetData& favourite) const
{
    // A favourite of a preset this instance does not list: keep it when another
    // instance may know it (a user preset saved since our last read, or a directory
    // we do not have); drop it when it can no longer exist.
    if (userDirectory != nullptr && favourite.directoryName == userDirectory->name)
    {
        for (const auto& folder : { ResourcesManager::getUserDirectory("Presets"), ResourcesManager::getUserDirectory("") })
            if (!filesOfPresetName(folder, favourite.presetName, extension).empty())
                return true;
        return false;
    }
    return findDirectoryByName(favourite.directoryName) == nullptr;
}

void PresetManager::applyFavouritesLocked(const std::vector<FavoritePresetData>& favourites)
{
    for (auto* preset : presets)
    {
        preset->setIsFavorite(false);
        if (preset->directory != nullptr
            && containsFavourite(favourites, { preset->directory->name, preset->name }))
            preset->setIsFavorite(true);
    }
}

std::vector<PresetManager::FavoritePresetData>
PresetManager::withTodaysNames(std::vector<FavoritePresetData> favourites)
{
    // Such a name stood for every preset it was shown for: the star stays on each of them.
    if (userDirectory == nullptr
        || std::none_of(favourites.begin(), favourites.end(),
                        [](const auto& f) { return f.presetName.containsChar(strayByteBefore); }))
        return favourites;

    std::vector<FavoritePresetData> result;
    const juce::ScopedLock sl(presetsLock);
    for (const auto& f : favourites)
    {
        bool renamed = false;
        if (f.directoryName == userDirectory->name)
            for (auto* preset : presets)
                if (listedBeforeAs(preset, f.presetName))
                {
                    const FavoritePresetData today { f.directoryName, preset->name };
                    if (!containsFavourite(result, today))
                        result.push_back(today);
                    renamed = true;
                }
        if (!renamed)
            result.push_back(f);
    }
    return result;
}

void PresetManager::retrieveFavoritePresets(juce::String text)
{
    auto favourites = withTodaysNames(parseFavourites(text));
    {
        const juce::ScopedLock sl(presetsLock);
        applyFavouritesLocked(favourites);
    }
    syncedFavourites = std::move(favourites);
}

bool PresetManager::saveFavoritePresets()
{
    if (delegate == nullptr)
        return false;

    // This instance's changes since the file was last read or written: stars set and
    // taken away here, and the favourites of presets deleted here.
    std::vector<FavoritePresetData> added;
    std::vector<FavoritePresetData> removed = std::move(deletedFavourites);
    deletedFavourites.clear();
    std::vector<FavoritePresetData> listed;
    {
        const juce::ScopedLock sl(presetsLock);
        const auto current = favouritesFromFlagsLocked();
        for (const auto& f : current)
            if (!containsFavourite(syncedFavourites, f))
                added.push_back(f);
        for (auto* preset : presets)
            if (preset->directory != nullptr)
                listed.push_back({ preset->directory->name, preset->name });
        for (const auto& f : syncedFavourites)
            if (!containsFavourite(current, f) && containsFavourite(listed, f))
                removed.push_back(f);
    }
    const bool changed = !added.empty() || !removed.empty();

    // The favourites that follow from stored: this instance's changes over it, in list
    // order, then those of presets this instance does not list while they may exist.
    const auto mergeOver = [&](const std::vector<FavoritePresetData>& stored)
    {
        std::vector<FavoritePresetData> wanted;
        for (const auto& f : stored)
            if (!containsFavourite(removed, f) && !containsFavourite(wanted, f))
                wanted.push_back(f);
        for (const auto& f : added)
            if (!containsFavourite(wanted, f))
                wanted.push_back(f);

        std::vector<FavoritePresetData> merged;
        for (const auto& f : listed)
            if (containsFavourite(wanted, f) && !containsFavourite(merged, f))
                merged.push_back(f);
        for (const auto& f : wanted)
            if (!containsFavourite(merged, f) && !containsFavourite(listed, f) && keepUnknownFavourite(f))
                merged.push_back(f);
        return merged;
    };

    // Read, merged and written in one step: another instance's change made meanwhile is
    // never written over. Without a change here the stored text stays as it is (closing
    // an instance writes nothing), unless the file holds none that could be read: then
    // the favourites held here are the ones to keep.
    std::optional<std::vector<FavoritePresetData>> stored;
    std::vector<FavoritePresetData> merged;
    const bool saved = delegate->changeFavoritePresets([&](const std::optional<juce::String>& text)
    {
        stored.reset();
        if (text.has_value())
            stored = withTodaysNames(parseFavourites(*text));
        if (!changed)
        {
            merged = stored.has_value() ? *stored : syncedFavourites;
            return text.has_value() ? *text : favouritesText(merged);
        }
        merged = mergeOver(stored.has_value() ? *stored : syncedFavourites);
        return favouritesText(merged);
    });

    if (saved)
        syncedFavourites = merged;
    else if (stored.has_value())
        syncedFavourites = *stored;
    // A change that could not be saved is taken back: the flags show what the file
    // holds, which is what the user finds next time.
    {
        const juce::ScopedLock sl(presetsLock);
        applyFavouritesLocked(syncedFavourites);
    }
    if (!saved && changed)
        favouriteSaveFailed = true;
    return saved;
}

void PresetManager::sortPresets()
{
    if (sortPending.load(std::memory_order_relaxed))
        sortRequested.store(true, std::memory_order_release);
}

void PresetManager::completePendingSort()
{
    if (!sortRequested.exchange(false, std::memory_order_acquire) || !sortPending)
        return;
    {
        const juce::ScopedLock sl(presetsLock);
        std::sort(presets.begin(), presets.end(), Preset::comparePresets);
    }
    if (delegate != nullptr)
        delegate->retrieveFavoritePresets();
    presetListChanged = true;
    sortPending = false;
}

juce::String PresetManager::getCurrentPresetName()
{
    const juce::ScopedLock sl(presetsLock);
    if (auto* preset = currentPreset.load())
        return preset->name;
    return {};
}

juce::String PresetManager::getCurrentPresetDirectoryName()
{
    const juce::ScopedLock sl(presetsLock);
    if (auto* preset = currentPreset.load(); preset != nullptr && preset->directory != nullptr)
        return preset->directory->name;
    return {};
}

std::vector<juce::String> PresetManager::getPresetCategories(const Preset* preset)
{
    const juce::ScopedLock sl(presetsLock);
    if (preset == nullptr || !containsPresetLocked(preset))
        return {};
    return preset->categories;
}

juce::String PresetManager::getRestoredPresetName() const
{
    const juce::SpinLock::ScopedLockType lock(restoredNameLock);
    return restoredPresetName;
}

juce::String PresetManager::getRestoredPresetDirectory() const
{
    const juce::SpinLock::ScopedLockType lock(restoredNameLock);
    return restoredPresetDirectory;
}

void PresetManager::setRestoredPresetName(const juce::String& name, const juce::String& directory)
{
    const juce::SpinLock::ScopedLockType lock(restoredNameLock);
    restoredPresetName = name;
    restoredPresetDirectory = directory;
}

void PresetManager::getExtraStateInformation(juce::ValueTree* state)
{
    parser->writeExtraState(state);
}

void PresetManager::setExtraStateInformation(juce::XmlElement* xml)
{
    parser->readExtraState(xml);
}

void PresetManager::setUserImageData(const void* data, int size)
{
    userImageData = { data, size };
}

juce::Image PresetManager::drawUserImage()
{
    if (userImageData.data == nullptr || userImageData.size <= 0)
        return {};
    return juce::ImageFileFormat::loadFrom(userImageData.data, (size_t) userImageData.size);
}

void PresetManager::startCategoryReader()
{
    futures.push_back(std::async(std::launch::async, [this] { runCategoryReader(); }));
}

void PresetManager::runCategoryReader()
{
    for (size_t index = 0;; ++index)
    {
        if (!readerRunning)
            return;
        {
            const juce::ScopedLock sl(presetsLock);
            if (index >= presets.size())
                return;
            presets[index]->checkCategories(parser.get());
        }
        // The pause keeps the reader from competing with the interface for the disk;
        // the destructor ends it at once.
        if (readerStop.wait(readerPauseMs) || !readerRunning)
            return;
    }
}

Preset* PresetManager::findPresetLocked(const juce::String& name, bool preferUser) const
{
    const auto upper = TextCase::toUpper(name);
    Preset* first = nullptr;
    for (auto* preset : presets)
    {
        if (preset->name != upper)
            continue;
        // The name DEFAULT is the library's DEFAULT preset, even beside a user file
        // of that name that an older version saved.
        if (preset->isDefault())
            return preset;
        if (first == nullptr)
            first = preset;
        if (preferUser && preset->isUser())
            return preset;
        if (!preferUser && !preset->isUser())
            return preset;
    }
    return first;
}

bool PresetManager::containsPresetLocked(const Preset* preset) const
{
    return std::find(presets.begin(), presets.end(), preset) != presets.end();
}

void PresetManager::kernelAttached(DSPKernel*) {}
void PresetManager::presetApplied(Preset*, PresetParser::PresetData) {}
void PresetManager::userPresetsLoaded() {}
void PresetManager::libraryLoaded() {}
