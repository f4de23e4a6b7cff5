// The settings file as several instances share it, in one process or many (hosts that run
// each plug-in in a process of its own): stars set at the same moment in different
// processes are all kept, closing an instance writes nothing it did not change, a star
// that cannot be saved is taken back and reported, and a save keeps a linked file linked
// and a file's mode. The processes are real: this program started again as a child.
#include "plugin/PluginTestSupport.h"
#include "presets/PresetManagerTestSupport.h"

#include "presets/AppProperties.h"
#include "presets/Preset.h"
#include "presets/PresetDirectory.h"
#include "support/BoundedRun.h"
#include "support/Watchdog.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{
/** When not 0, every flock in this program fails with this error, as on a file system
    that offers no locks. */
std::atomic<int> flockError { 0 };
} // namespace

// This program's flock, in place of the system's: the settings code calls it.
extern "C" int flock(int descriptor, int operation) noexcept
{
    if (const int error = flockError.load(); error != 0)
    {
        errno = error;
        return -1;
    }
    return static_cast<int>(syscall(SYS_flock, descriptor, operation));
}

namespace
{
constexpr auto timeLimit = std::chrono::seconds(60);

/** Set in a child: what it does ("star <first> <count>" or "close <rounds>"). */
const char* const childRoleVariable = "TOLVEN_SETTINGS_CHILD";
/** Set in a child: the folder where children say they are ready and wait for "go". */
const char* const childSyncVariable = "TOLVEN_SETTINGS_SYNC";

/** The factory presets in list order, RAINBOW left out (the tests' settings files start
    with it as a favourite). */
std::vector<Preset*> factoryPresets(ProbeProcessor& processor)
{
    std::vector<Preset*> result;
    for (auto* preset : processor.presetManager->presets)
        if (preset->directory != nullptr && preset->directory->name == "FACTORY" && preset->name != "RAINBOW")
            result.push_back(preset);
    return result;
}

juce::StringArray favouriteLines(const juce::String& text)
{
    juce::StringArray lines;
    lines.addTokens(text, "\n", "");
    lines.removeEmptyStrings();
    return lines;
}

struct FileIdentity
{
    ino_t inode = 0;
    timespec modified {};
    bool operator==(const FileIdentity& other) const
    {
        return inode == other.inode && modified.tv_sec == other.modified.tv_sec
               && modified.tv_nsec == other.modified.tv_nsec;
    }
};

/** The file's inode and modification time: a save replaces the file (a new inode). */
FileIdentity identityOf(const juce::File& file)
{
    struct stat info {};
    if (lstat(file.getFullPathName().toRawUTF8(), &info) != 0)
        return {};
    return { info.st_ino, info.st_mtim };
}

mode_t modeOf(const juce::File& file)
{
    struct stat info {};
    return stat(file.getFullPathName().toRawUTF8(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

/** Starts this program again with only the child test selected and role in its
    environment; the pid, or -1. */
pid_t startChild(const std::string& role, const juce::File& sync)
{
    setenv(childRoleVariable, role.c_str(), 1);
    setenv(childSyncVariable, sync.getFullPathName().toRawUTF8(), 1);
    const pid_t pid = fork();
    if (pid == 0)
    {
        execl("/proc/self/exe", "child", "--gtest_filter=SharedSettingsChild.*", static_cast<char*>(nullptr));
        _exit(127);
    }
    unsetenv(childRoleVariable);
    unsetenv(childSyncVariable);
    return pid;
}

bool waitFor(const std::function<bool()>& condition, int milliseconds)
{
    for (int waited = 0; waited < milliseconds; waited += 2)
    {
        if (condition())
            return true;
        juce::Thread::sleep(2);
    }
    return condition();
}
} // namespace

// The work of one child process (skipped when this program runs as itself): an instance
// that waits for the others, then stars its own presets one by one, each saved at once,
// or one that opens and closes instances meanwhile.
TEST(SharedSettingsChild, WorksAlongsideTheOthers)
{
    const char* role = std::getenv(childRoleVariable);
    const char* syncPath = std::getenv(childSyncVariable);
    if (role == nullptr || syncPath == nullptr)
        GTEST_SKIP() << "run only as a child of SharedSettings.ProcessesStarringAndClosingAtOnceLoseNoFavourite";

    const juce::File sync(syncPath);
    juce::StringArray words;
    words.addTokens(role, " ", "");
    ASSERT_EQ(words.size(), words[0] == "star" ? 3 : 2);

    auto instance = std::make_unique<ProbeProcessor>();
    ASSERT_TRUE(sync.getChildFile("ready-" + juce::String(getpid())).create().wasOk());
    ASSERT_TRUE(waitFor([&] { return sync.getChildFile("go").exists(); }, 20000));

    if (words[0] == "star")
    {
        const auto presets = factoryPresets(*instance);
        const int first = words[1].getIntValue();
        const int count = words[2].getIntValue();
        ASSERT_LE(first + count, static_cast<int>(presets.size()));
        for (int i = first; i < first + count; ++i)
        {
            presets[static_cast<size_t>(i)]->setIsFavorite(true);
            ASSERT_TRUE(instance->presetManager->saveFavoritePresets());
        }
    }
    else
    {
        for (int round = 0; round < words[1].getIntValue(); ++round)
            instance = std::make_unique<ProbeProcessor>();
    }
    instance.reset();
}

TEST(SharedSettings, ProcessesStarringAndClosingAtOnceLoseNoFavourite)
{
    presettest::TemporaryHome home;
    const auto sync = home.root.getChildFile("sync");
    ASSERT_TRUE(sync.createDirectory());
    // A file as an earlier session left it, with one favourite.
    ASSERT_NE(writeFavouritesFile("FACTORY/RAINBOW\n"), juce::File());

    constexpr int starring = 4;
    constexpr int starsEach = 8;
    std::vector<pid_t> children;
    for (int child = 0; child < starring; ++child)
        children.push_back(startChild("star " + std::to_string(child * starsEach) + " " + std::to_string(starsEach), sync));
    children.push_back(startChild("close 6", sync));
    for (const auto pid : children)
        ASSERT_GT(pid, 0);

    TestSupport::Watchdog watchdog("processes sharing the settings file", timeLimit);
    const bool ready = waitFor([&] {
        return sync.findChildFiles(juce::File::findFiles, false, "ready-*").size() == static_cast<int>(children.size());
    }, 30000);
    ASSERT_TRUE(sync.getChildFile("go").create().wasOk());
    for (const auto pid : children)
    {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child " << pid << " status " << status;
    }
    ASSERT_TRUE(ready);

    // Every star of every process, and the one from before.
    ProbeProcessor reader;
    const auto presets = factoryPresets(reader);
    const auto lines = favouriteLines(favouritesInFile());
    EXPECT_EQ(lines.size(), starring * starsEach + 1);
    EXPECT_TRUE(lines.contains("FACTORY/RAINBOW"));
    for (int i = 0; i < starring * starsEach; ++i)
        EXPECT_TRUE(lines.contains("FACTORY/" + presets[static_cast<size_t>(i)]->name)) << presets[static_cast<size_t>(i)]->name;
}

TEST(SharedSettings, ClosingAnInstanceWritesNothingItDidNotChange)
{
    presettest::TemporaryHome home;
    auto first = std::make_unique<ProbeProcessor>();
    auto second = std::make_unique<ProbeProcessor>();
    const auto file = AppProperties().getFile();

    factoryPresets(*second)[3]->setIsFavorite(true);
    ASSERT_TRUE(second->presetManager->saveFavoritePresets());
    const auto saved = identityOf(file);
    const auto text = favouritesInFile();
    juce::Thread::sleep(20);

    first.reset();
    EXPECT_TRUE(identityOf(file) == saved) << "the first instance changed nothing: the file stays as it is";
    second.reset();
    EXPECT_TRUE(identityOf(file) == saved);
    EXPECT_EQ(favouritesInFile(), text);
}

// A star that cannot be saved: the alert's flag is raised, the star is taken back (what the
// user finds next time), the file stays as it was, and closing writes nothing.
TEST(SharedSettings, AStarThatCannotBeSavedIsTakenBackAndReported)
{
    enum class Run
    {
        here,
        withoutFileAccessOverride ///< as any user: a privileged test gives up its override
    };
    struct Case
    {
        const char* what;
        std::function<void(const juce::File& settings)> prepare;
        Run run;
        std::function<void(const juce::File& settings)> restore;
    };
    const auto path = [](const juce::File& file) { return std::string(file.getFullPathName().toRawUTF8()); };
    int heldLock = -1;
    const char* notShown = nullptr;
    const Case cases[] = {
        { "a read-only settings folder",
          [&](const juce::File& file) { ASSERT_EQ(chmod(path(file.getParentDirectory()).c_str(), 0555), 0); },
          Run::withoutFileAccessOverride,
          [&](const juce::File& file) { chmod(path(file.getParentDirectory()).c_str(), 0755); } },
        { "a folder in the settings file's place",
          [](const juce::File& file) { ASSERT_TRUE(file.deleteFile() && file.createDirectory()); }, Run::here,
          [](const juce::File& file) { file.deleteRecursively(); } },
        { "a link to /dev/null in its place",
          [&](const juce::File& file) {
              ASSERT_TRUE(file.deleteFile());
              ASSERT_EQ(symlink("/dev/null", path(file).c_str()), 0);
          },
          Run::here, [](const juce::File& file) { file.deleteFile(); } },
        { "another save that never ends (its lock held)",
          [&](const juce::File& file) {
              heldLock = open(path(file.getParentDirectory()).c_str(), O_RDONLY | O_DIRECTORY);
              ASSERT_GE(heldLock, 0);
              ASSERT_EQ(flock(heldLock, LOCK_EX), 0);
          },
          Run::here, [&](const juce::File&) { close(heldLock); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        presettest::TemporaryHome home;
        const auto file = writeFavouritesFile("FACTORY/RAINBOW\n");
        ASSERT_NE(file, juce::File());
        auto instance = std::make_unique<ProbeProcessor>();
        auto& library = *instance->presetManager;
        auto* star = factoryPresets(*instance)[5];
        ASSERT_FALSE(star->isFavorite);

        c.prepare(file);
        const auto before = identityOf(file);
        bool shown = true;
        bool saved = true;
        {
            TestSupport::Watchdog watchdog(c.what, timeLimit);
            const auto act = [&] {
                star->setIsFavorite(true);
                saved = library.saveFavoritePresets();
            };
            if (c.run == Run::here)
                act();
            else
                ASSERT_TRUE(TestSupport::runOnStack(TestSupport::smallHostStack, [&] {
                    const auto probe = file.getSiblingFile("probe");
                    shown = TestSupport::dropFileAccessOverrideOnThisThread() && !probe.create().wasOk();
                    probe.deleteFile();
                    if (shown)
                        act();
                }));
        }
        if (!shown)
        {
            c.restore(file);
            notShown = c.what;
            continue;
        }

        EXPECT_FALSE(saved);
        EXPECT_TRUE(library.favouriteSaveFailed.exchange(false)) << "the editor is told";
        EXPECT_FALSE(star->isFavorite) << "the star is taken back";
        EXPECT_TRUE(identityOf(file) == before) << "the file stays as it was";

        // Nothing changes later without a word: not at the next read, not when closing.
        instance->retrieveFavoritePresets();
        EXPECT_FALSE(star->isFavorite);
        instance.reset();
        EXPECT_TRUE(identityOf(file) == before);
        c.restore(file);
        if (file.existsAsFile())
        {
            EXPECT_EQ(favouritesInFile(), "FACTORY/RAINBOW\n");
        }
    }
    if (notShown != nullptr)
        GTEST_SKIP() << "this test host cannot show the case of " << notShown
                     << " (neither as an ordinary user nor by dropping the file access capabilities of one thread)";
}

// A save writes through a linked settings file (the link stays) and keeps the mode of the
// file it replaces; a link to nothing and a missing file get a file of the usual mode.
TEST(SharedSettings, ASaveKeepsLinksAndModes)
{
    struct Case
    {
        const char* what;
        bool linked;         ///< the settings file is a link to a copy elsewhere
        bool targetExists;   ///< the link's target exists
        mode_t mode;         ///< the mode the file (or the link's target) has; 0: no file
        mode_t expectedMode; ///< 0: the usual mode of a new file
        /** The folder above the settings file's folder is a link into a synced folder, and
            the file a relative link that leads out of there: the system reads it from the
            folder the link really lies in. */
        bool throughLinkedFolder = false;
    };
    const Case cases[] = {
        { "a private file", false, true, 0600, 0600 },
        { "a read-only file", false, true, 0444, 0444 },
        { "a plain file", false, true, 0644, 0644 },
        { "no file yet", false, false, 0, 0 },
        { "a link to a dotfiles copy", true, true, 0600, 0600 },
        { "a link to nothing", true, false, 0, 0 },
        { "a relative link met through a linked folder", true, true, 0600, 0600, true },
    };
    const auto umaskNow = [] {
        const auto mask = umask(022);
        umask(mask);
        return mask;
    }();
    const auto text = [](const juce::String& name) { return "FACTORY/" + name + "\n"; };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        presettest::TemporaryHome home;
        const auto file = writeFavouritesFile(text("OLD"));
        ASSERT_NE(file, juce::File());
        const auto copy = home.root.getChildFile(c.throughLinkedFolder ? "synced/shared/chorus.settings"
                                                                       : "dotfiles/chorus.settings");
        ASSERT_TRUE(copy.getParentDirectory().createDirectory());
        if (c.linked)
        {
            ASSERT_TRUE(c.targetExists ? file.moveFileTo(copy) : file.deleteFile());
            auto linkText = copy.getFullPathName();
            if (c.throughLinkedFolder)
            {
                const auto above = file.getParentDirectory().getParentDirectory();
                const auto synced = home.root.getChildFile("synced").getChildFile(above.getFileName());
                ASSERT_TRUE(above.moveFileTo(synced));
                ASSERT_EQ(symlink(synced.getFullPathName().toRawUTF8(), above.getFullPathName().toRawUTF8()), 0);
                linkText = "../../shared/chorus.settings";
            }
            ASSERT_EQ(symlink(linkText.toRawUTF8(), file.getFullPathName().toRawUTF8()), 0);
        }
        else if (!c.targetExists)
        {
            ASSERT_TRUE(file.deleteFile());
        }
        const auto written = c.linked && c.targetExists ? copy : file;
        if (c.mode != 0)
        {
            ASSERT_EQ(chmod(written.getFullPathName().toRawUTF8(), c.mode), 0);
        }

        {
            AppProperties settings;
            ASSERT_TRUE(settings.saveFavoritePresets(text("NEW")));
            EXPECT_EQ(settings.retrieveFavoritePresets(), text("NEW"));
        }
        EXPECT_EQ(file.isSymbolicLink(), c.linked && c.targetExists) << "a link stays a link";
        EXPECT_TRUE(written.existsAsFile() && !written.isSymbolicLink());
        EXPECT_TRUE(written.hasIdenticalContentTo(file)) << "the favourites went where the link leads";
        EXPECT_EQ(modeOf(written), c.expectedMode != 0 ? c.expectedMode : (0644 & ~umaskNow));
        EXPECT_EQ(favouritesInFile(), text("NEW"));
        EXPECT_EQ(file.getParentDirectory().findChildFiles(juce::File::findFilesAndDirectories, false, "*").size(), 1)
            << "no temporary file left beside it";
    }
}

// Where the file system has no locks to give (NFS refuses an exclusive lock on a folder
// opened for reading; some mounts have none at all), a star is saved as it always was.
TEST(SharedSettings, AFileSystemWithoutLocksStillSavesTheStar)
{
    const struct
    {
        const char* what;
        int error;
    } cases[] = { { "a lock refused on a descriptor opened for reading", EBADF },
                  { "no locks on this file system", ENOLCK },
                  { "locks not supported", EOPNOTSUPP } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        presettest::TemporaryHome home;
        ASSERT_NE(writeFavouritesFile("FACTORY/RAINBOW\n"), juce::File());
        auto instance = std::make_unique<ProbeProcessor>();
        auto* star = factoryPresets(*instance)[2];
        const auto starred = "FACTORY/" + star->name;
        flockError = c.error;
        star->setIsFavorite(true);
        const bool saved = instance->presetManager->saveFavoritePresets();
        flockError = 0;

        EXPECT_TRUE(saved);
        EXPECT_FALSE(instance->presetManager->favouriteSaveFailed.load());
        EXPECT_TRUE(star->isFavorite);
        instance.reset();
        const auto lines = favouriteLines(favouritesInFile());
        EXPECT_TRUE(lines.contains("FACTORY/RAINBOW"));
        EXPECT_TRUE(lines.contains(starred)) << starred;
    }
}
