// Damaged host states, settings files and user preset folders, as a new user's DAW meets
// them. Each case returns in bounded time (a hang ends the program at once), on a 1 MB
// stack where the parser could recurse; the instance stays sound (finite output, a good
// state restores exactly afterwards) and no favourite is lost.
#include "plugin/PluginTestSupport.h"
#include "presets/PresetManagerTestSupport.h"

#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterList.h"
#include "presets/AppProperties.h"
#include "presets/Preset.h"
#include "presets/SafeXml.h"
#include "product/ChorusParameterList.h"
#include "support/BoundedRun.h"
#include "support/StoredState.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>

using Id = ChorusParameterList::Id;

namespace
{
// Limit given to each Watchdog below; the 100,000-level case and the longest-text case must also
// finish inside it.
constexpr auto timeLimit = std::chrono::seconds(30);

/** The XML text of a state as the framework stores it. */
std::string textOf(const juce::MemoryBlock& state)
{
    // Skips the 8 bytes the framework writes ahead of the XML (a marker and the length) and drops
    // the final byte, the string terminator. A state of 8 + n + 1 bytes therefore yields its n
    // characters of text.
    return std::string(static_cast<const char*>(state.getData()) + 8, state.getSize() - 9);
}

using TestSupport::stored;

// Replaces only the first occurrence of from. A missing from is reported as a test failure and the
// text comes back unchanged, so a case built on it would carry the good state.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Concatenates the given number of copies; zero or a negative count gives an empty string, and
// repeated("<a>", 3) gives "<a><a><a>".
std::string repeated(const std::string& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

// Runs one 512-sample stereo block of a 0.5-amplitude sine through the processor in place, then
// checks every output sample; one NaN or infinity fails it.
bool outputIsFinite(ProbeProcessor& processor)
{
    juce::AudioBuffer<float> buffer(2, 512);
    // Channel 1 runs 11 samples ahead of channel 0, so its sample 0 is 0.5 * sin(0.33) rather than
    // 0 and the two channels get different input.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample(channel, i, 0.5f * std::sin(0.03f * static_cast<float>(i + 11 * channel)));
    juce::MidiBuffer midi;
    processor.processBlock(buffer, midi);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (!std::isfinite(buffer.getSample(channel, i)))
                return false;
    return true;
}

// Sets a parameter by its plain value: convertTo0to1 maps the value into the host's 0 to 1 range,
// and the host is notified of the change.
void setPlain(ProbeProcessor& processor, int index, float plain)
{
    auto* p = processor.hostParameter(index);
    p->setValueNotifyingHost(p->convertTo0to1(plain));
}

// Searches the preset manager's list in order for a preset of that name that is not a user preset;
// returns nullptr when none matches, which callers assert against.
Preset* factoryPreset(ProbeProcessor& processor, const juce::String& name)
{
    for (auto* preset : processor.presetManager->presets)
        if (preset->name == name && !preset->isUser())
            return preset;
    return nullptr;
}

// Keeps the names of user presets only and sorts them, so a comparison does not depend on the
// order in which presets were found.
std::vector<juce::String> userPresetNames(ProbeProcessor& processor)
{
    std::vector<juce::String> names;
    for (auto* preset : processor.presetManager->presets)
        if (preset->isUser())
            names.push_back(preset->name);
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

// Each case starts from the VIBRATO factory preset, whose values are asserted to differ from the
// good ones. An ignored state must leave VIBRATO's values and an applied one must leave the good
// values, so the two outcomes can be told apart.
TEST(DamagedHostState, EachCaseReturnsInTimeAndLeavesASoundInstance)
{
    ProbeProcessor source;
    // The good state comes from a separate instance with DryWet 33 and Feedback 0.4, and its
    // preset name is RAINBOW, as the root below expects.
    setPlain(source, Id::DryWet, 33.0f);
    setPlain(source, Id::Feedback, 0.4f);
    const auto good = stateOf(source);
    const auto goodValues = allValues(source);
    const auto text = textOf(good);
    // The damaged texts are built by editing this start tag and the closing tag; the assertion
    // below stops the test if the stored text has no such start tag.
    const std::string root = "<Parameters PresetName=\"RAINBOW\"";
    const std::string end = "</Parameters>";
    ASSERT_NE(text.find(root), std::string::npos);
    // Index just past the '>' of the root's start tag, where text can be put inside the root ahead
    // of its first child.
    const auto afterRoot = text.find('>', text.find(root)) + 1;

    // A damaged state, the name shown in the failure trace, and whether its values must be taken.
    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;
        bool applied; // the stored values are taken; otherwise the state is ignored as a whole
    };
    // Cut cases slice the good state's own bytes, header included; the others pass edited text
    // through stored. The close-tag case stays below maximumStoredXmlBytes: with M for
    // maximumElements, it removes the 13-byte end tag and adds 3(M - 20) + 2 +
    // (maximumStoredXmlBytes - text.size() - 4M) bytes, so the text ends up maximumStoredXmlBytes
    // - M - 71 bytes long.
    const Case cases[] = {
        { "a processing instruction inside an element before text (never returned)",
          stored(text.substr(0, afterRoot) + "<?pi x?>text" + text.substr(afterRoot)), true },
        { "invalid UTF-8 in the preset name (read past its end)", stored(replaced(text, "RAINBOW\"", "RAINBOW\xEF\xEF\"")),
          true },
        { "stray lead bytes at the end of the text", stored(text + "\xEF\xEF"), true },
        { "character references that name no character",
          stored(replaced(text, "RAINBOW\"", "&#x110000;&#xD800;&#99999999999;\"")), true },
        { "5,000 levels deep (overflowed a 1 MB stack)",
          stored(replaced(text, end, repeated("<a>", 5000) + repeated("</a>", 5000) + end)), false },
        { "100,000 levels deep", stored(replaced(text, end, repeated("<a>", 100000) + repeated("</a>", 100000) + end)),
          false },
        { "a close tag without its '>' at the deepest nesting allowed, then the longest text allowed",
          stored(replaced(text, end, repeated("<a>", SafeXml::maximumElements - 20) + "</"
                                         + std::string(SafeXml::maximumStoredXmlBytes - text.size() - 4 * SafeXml::maximumElements, 'x'))),
          true },
        { "a binary attribute of a stated length of -1 (crashed)",
          stored(replaced(text, root, root + " base64:Blob=\"-1.AAAA\"")), false },
        { "an entity declaration", stored("<!DOCTYPE Parameters [<!ENTITY a \"&a;&a;\">]>" + text), false },
        { "a stated length beyond the data", stored(text, static_cast<juce::uint32>(text.size()) + 4096), true },
        { "cut after the header", juce::MemoryBlock(good.getData(), 8), false },
        { "cut in half", juce::MemoryBlock(good.getData(), good.getSize() / 2), false },
        { "cut before its last '>' (the parser accepts it)", stored(text.substr(0, text.size() - 1)), true },
        { "another root", stored(replaced(replaced(text, "<Parameters ", "<Preset "), end, "</Preset>")), false },
    };

    // One processor serves every case, prepared for 48 kHz blocks of 512 so outputIsFinite can
    // run; anything a case leaves behind would show in the next case or in its restore.
    ProbeProcessor processor;
    processor.prepareToPlay(48000.0, 512);
    // VIBRATO is the starting point of each case and the name an ignored state must leave as the
    // current preset.
    auto* vibrato = factoryPreset(processor, "VIBRATO");
    ASSERT_NE(vibrato, nullptr);

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Reset before every case, so the previous case's restore of RAINBOW cannot hide whether
        // this load was ignored.
        ASSERT_TRUE(processor.presetManager->setPreset(vibrato));
        const auto previousValues = allValues(processor);
        ASSERT_NE(previousValues, goodValues);

        {
            // The watchdog covers only the damaged load, and runOnStack runs that load with
            // smallHostStack, so a parser that recursed through deep nesting would run out of
            // stack here.
            TestSupport::Watchdog watchdog(c.what, timeLimit);
            ASSERT_TRUE(TestSupport::runOnStack(TestSupport::smallHostStack, [&] {
                processor.setStateInformation(c.bytes.getData(), static_cast<int>(c.bytes.getSize()));
            }));
        }

        // An applied case must take exactly the good values and an ignored one must keep every
        // VIBRATO value, so a half-applied state fails either way.
        EXPECT_EQ(allValues(processor), c.applied ? goodValues : previousValues);
        if (!c.applied)
        {
            // Only an ignored state is required to keep the current preset name.
            EXPECT_EQ(processor.presetManager->getCurrentPresetName(), "VIBRATO");
        }
        EXPECT_TRUE(outputIsFinite(processor));

        // Loading the undamaged state afterwards must bring back both the values and the RAINBOW
        // name, showing the damaged load left nothing that blocks a later restore.
        processor.setStateInformation(good.getData(), static_cast<int>(good.getSize()));
        EXPECT_EQ(allValues(processor), goodValues) << "a good state restores exactly afterwards";
        EXPECT_EQ(processor.presetManager->getCurrentPresetName(), "RAINBOW");
        EXPECT_TRUE(outputIsFinite(processor));
    }
}

// Each case gets a fresh temporary home whose settings file lists RAINBOW as the one favourite. An
// instance reads that file, then the file is damaged, and the case checks reading, a new
// instance's start-up, where the damaged bytes end up, and saving.
TEST(DamagedSettingsFile, EachCaseReturnsInTimeAndNoFavouriteIsLost)
{
    // readable: read as far as it is sound, the favourites it holds taken. damaged: read,
    // but in no settings form: moved aside (kept as it was) before a new file is written.
    // unreadable: left exactly as it is; saving fails.
    enum Kind
    {
        readable,
        damaged,
        unreadable
    };
    struct Case
    {
        const char* what;
        std::function<void(const juce::File&)> damage;
        Kind kind;
    };
    // Returns a damage step that overwrites the file with the given bytes, captured by value so
    // the step outlives the argument. An ASSERT inside the step returns only from the step, so its
    // failure is recorded and the case carries on.
    const auto writeBytes = [](std::string bytes) {
        return [bytes](const juce::File& file) { ASSERT_TRUE(file.replaceWithData(bytes.data(), bytes.size())); };
    };
    // Returns a damage step that truncates the file to the given size after asserting the file is
    // longer, so the cut really removes data; cutTo(12) keeps the first 12 bytes.
    const auto cutTo = [](size_t size) {
        return [size](const juce::File& file) {
            juce::MemoryBlock bytes;
            ASSERT_TRUE(file.loadFileAsData(bytes));
            ASSERT_GT(bytes.getSize(), size);
            ASSERT_TRUE(file.replaceWithData(bytes.getData(), size));
        };
    };
    // The readable cases still hold FavoritePresets with FACTORY/RAINBOW, the newline written as
    // &#10;. The FIFO case matters because opening a FIFO for reading blocks until some writer
    // opens it.
    const Case cases[] = {
        { "the XML form with a processing instruction (start-up never returned)",
          writeBytes("<?xml version=\"1.0\"?><PROPERTIES><?pi x?>text"
                     "<VALUE name=\"FavoritePresets\" val=\"FACTORY/RAINBOW&#10;\"/></PROPERTIES>"),
          readable },
        { "the XML form with invalid UTF-8 (read past its end)",
          writeBytes("<PROPERTIES><VALUE name=\"FavoritePresets\" val=\"FACTORY/RAINBOW&#10;\"/>"
                     "<VALUE name=\"Other\" val=\"\xEF\xEF\"/></PROPERTIES>\xEF\xEF"),
          readable },
        { "the XML form with an element after text in a value (crashed the framework's reader)",
          writeBytes("<PROPERTIES><VALUE name=\"Other\"><a>text<b><c/></b></a></VALUE>"
                     "<VALUE name=\"FavoritePresets\" val=\"FACTORY/RAINBOW&#10;\"/></PROPERTIES>"),
          readable },
        { "the XML form nested 200,000 deep (overflowed the stack)",
          writeBytes("<PROPERTIES><VALUE name=\"x\">" + repeated("<a>", 200000) + repeated("</a>", 200000)
                     + "</VALUE></PROPERTIES>"),
          damaged },
        { "neither binary settings nor XML", writeBytes("neither binary settings nor XML"), damaged },
        { "an empty file", [](const juce::File& file) { ASSERT_TRUE(file.deleteFile() && file.create().wasOk()); },
          damaged },
        { "the compressed form cut short", cutTo(12), damaged },
        { "a compressed form that does not inflate", writeBytes("CPRP\x78\xda not deflate data at all"), damaged },
        { "larger than any settings file", writeBytes(std::string(AppProperties::maximumFileBytes + 1, 'x')), damaged },
        { "a folder in its place", [](const juce::File& file) { ASSERT_TRUE(file.deleteFile() && file.createDirectory()); },
          unreadable },
        { "a FIFO in its place (start-up never returned)",
          [](const juce::File& file) {
              // The settings file is replaced by a FIFO that nothing ever writes to.
              ASSERT_TRUE(file.deleteFile());
              ASSERT_EQ(mkfifo(file.getFullPathName().toRawUTF8(), 0644), 0);
          },
          unreadable },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        presettest::TemporaryHome home;
        // An empty File from writeFavouritesFile stops the case; aside is the sibling path a
        // damaged file must be moved to.
        const auto file = writeFavouritesFile("FACTORY/RAINBOW\n");
        ASSERT_NE(file, juce::File());
        const auto aside = file.getSiblingFile(file.getFileName() + ".damaged");

        // Built before the damage, so this instance holds RAINBOW as a favourite read from the
        // sound file; the checks below show the damage never takes it away.
        ProbeProcessor first;
        auto* rainbow = factoryPreset(first, "RAINBOW");
        ASSERT_NE(rainbow, nullptr);
        ASSERT_TRUE(rainbow->isFavorite);

        c.damage(file);
        juce::MemoryBlock damagedBytes;
        // For a damaged file, the bytes are read right after the damage, to compare with the copy
        // that must be moved aside.
        if (c.kind == damaged)
        {
            ASSERT_TRUE(file.loadFileAsData(damagedBytes));
        }

        {
            // This watchdog covers the re-read by the first instance and the whole life of a
            // second instance, which is constructed with the damaged file in place and destroyed
            // at the end of the block.
            TestSupport::Watchdog watchdog(c.what, timeLimit);
            // An instance reading the file, on a small stack.
            ASSERT_TRUE(TestSupport::runOnStack(TestSupport::smallHostStack, [&] { first.retrieveFavoritePresets(); }));
            EXPECT_TRUE(rainbow->isFavorite) << "kept";

            // A new instance starting with the file.
            ProbeProcessor second;
        }

        // Only a damaged file is moved aside, byte for byte as it was; readable and unreadable
        // cases must leave no .damaged file.
        if (c.kind == damaged)
        {
            juce::MemoryBlock keptBytes;
            EXPECT_TRUE(aside.loadFileAsData(keptBytes));
            EXPECT_TRUE(keptBytes == damagedBytes) << "the damaged file is kept beside the new one";
        }
        else
        {
            EXPECT_FALSE(aside.exists());
        }
        if (c.kind == unreadable)
        {
            // The folder or FIFO is still in place, which isRegularFile tells apart from a file.
            EXPECT_FALSE(SafeXml::isRegularFile(file)) << "left as it was";
        }

        // The first instance saves its favourites: they are in the new file, or still in
        // its memory when there is no file it may write.
        {
            TestSupport::Watchdog watchdog(c.what, timeLimit);
            // Saving gets its own watchdog because, with the FIFO, opening the path for writing
            // would block until a reader opened it.
            first.presetManager->saveFavoritePresets();
        }
        EXPECT_TRUE(rainbow->isFavorite);
        if (c.kind == unreadable)
        {
            EXPECT_FALSE(SafeXml::isRegularFile(file));
        }
        else
        {
            // For readable and damaged cases, the file must now hold exactly the one favourite,
            // written as FACTORY/RAINBOW and a newline.
            EXPECT_EQ(favouritesInFile(), "FACTORY/RAINBOW\n");
        }
    }
}

// A settings file with mode 0 must be neither read nor replaced, by a running instance or by a new
// AppProperties. A save must return false, and the favourites must stay in memory.
TEST(DamagedSettingsFile, OneTheUserMayNotReadIsNeverWrittenOver)
{
    presettest::TemporaryHome home;
    const auto file = writeFavouritesFile("FACTORY/RAINBOW\n");
    ASSERT_NE(file, juce::File());
    juce::MemoryBlock before;
    ASSERT_TRUE(file.loadFileAsData(before));
    const auto path = file.getFullPathName().toStdString();

    ProbeProcessor first;
    auto* rainbow = factoryPreset(first, "RAINBOW");
    ASSERT_NE(rainbow, nullptr);
    ASSERT_TRUE(rainbow->isFavorite);

    // Mode 0 removes every right, but a root process would still read the file, hence the thread
    // below that drops that override.
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    bool shown = false;
    // Starts true, so the final check fails unless the save really ran and returned false.
    bool savedWhileUnreadable = true;
    {
        TestSupport::Watchdog watchdog("the unreadable settings file", timeLimit);
        // Everything on a thread that reads as a user without the right to this file, even
        // when the tests run as root.
        ASSERT_TRUE(TestSupport::runOnStack(TestSupport::smallHostStack, [&] {
            // If the override cannot be dropped, or the file still opens for reading, this host
            // cannot make the file unreadable. The lambda then returns with shown still false, and
            // the test is skipped below.
            if (!TestSupport::dropFileAccessOverrideOnThisThread())
                return;
            if (const int descriptor = open(path.c_str(), O_RDONLY); descriptor >= 0)
            {
                close(descriptor);
                return;
            }
            shown = true;
            first.retrieveFavoritePresets();
            first.presetManager->saveFavoritePresets();
            AppProperties startingInstance;
            // A fresh AppProperties stands for an instance starting while the file is unreadable;
            // saving an empty list is the write that must be refused.
            savedWhileUnreadable = startingInstance.saveFavoritePresets("");
        }));
    }
    // The mode is read before it is restored, so the check below sees what the code under test
    // left. Restoring comes before the skip, so the file is readable again whatever the outcome.
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    if (!shown)
        GTEST_SKIP() << "this test host cannot take the right to read a file away from the test (neither as an "
                        "ordinary user nor by dropping the file access capabilities of one thread)";

    // Still 0: nothing changed the rights on the file.
    EXPECT_EQ(info.st_mode & 0777, 0u);
    juce::MemoryBlock after;
    ASSERT_TRUE(file.loadFileAsData(after));
    EXPECT_TRUE(after == before) << "the file is never written over";
    EXPECT_FALSE(savedWhileUnreadable) << "saving reports the failure";
    EXPECT_TRUE(rainbow->isFavorite) << "the favourites stay in memory";
    // An unreadable file is not treated as damaged, so nothing is moved aside.
    EXPECT_FALSE(file.getSiblingFile(file.getFileName() + ".damaged").exists());
}

// Only Kept, a regular file, and Linked, a link to a regular file elsewhere, may become user
// presets. The FIFOs, the link to a FIFO and the link to a missing file must all be skipped
// without blocking start-up.
TEST(DamagedUserPresets, OnlyRegularFilesAreOpened)
{
    presettest::TemporaryHome home;
    const auto folder = home.presetsFolder();
    ASSERT_TRUE(folder.createDirectory());
    const auto elsewhere = home.root.getChildFile("elsewhere");
    ASSERT_TRUE(elsewhere.createDirectory());
    const auto presetText = presettest::presetText({ { "DryWet", 20 } });
    const auto path = [](const juce::File& file) { return file.getFullPathName().toStdString(); };

    ASSERT_TRUE(folder.getChildFile("Kept.chprs").replaceWithText(presetText));
    ASSERT_TRUE(elsewhere.getChildFile("Target.chprs").replaceWithText(presetText));
    ASSERT_EQ(mkfifo(path(folder.getChildFile("Something.chprs")).c_str(), 0644), 0);
    // A FIFO also sits in home.productFolder(), so start-up must not block on one there either.
    ASSERT_EQ(mkfifo(path(home.productFolder().getChildFile("Legacy.chprs")).c_str(), 0644), 0);
    ASSERT_EQ(mkfifo(path(elsewhere.getChildFile("Pipe.chprs")).c_str(), 0644), 0);
    ASSERT_EQ(symlink(path(elsewhere.getChildFile("Target.chprs")).c_str(), path(folder.getChildFile("Linked.chprs")).c_str()), 0);
    ASSERT_EQ(symlink(path(elsewhere.getChildFile("Pipe.chprs")).c_str(), path(folder.getChildFile("Piped.chprs")).c_str()), 0);
    ASSERT_EQ(symlink(path(elsewhere.getChildFile("Gone.chprs")).c_str(), path(folder.getChildFile("Gone.chprs")).c_str()), 0);

    // Constructed first, so the limit covers the processor's start-up and every check after it.
    TestSupport::Watchdog watchdog("a start-up with FIFOs among the user presets", timeLimit);
    ProbeProcessor processor;
    // Gone is absent because its link points at a file that was never created, and Piped because
    // it leads to a FIFO.
    EXPECT_EQ(userPresetNames(processor), (std::vector<juce::String> { "KEPT", "LINKED" }));
    // The FIFO never became a preset, so selecting it by name fails.
    EXPECT_FALSE(processor.presetManager->setPreset("Something", true));

    // Read directly, a FIFO reads as an empty document, and is never opened.
    auto document = PresetParser::makeDocument(folder.getChildFile("Something.chprs"));
    EXPECT_EQ(document->getDocumentElement(), nullptr);
}
