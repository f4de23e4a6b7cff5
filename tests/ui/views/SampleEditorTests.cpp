// The sample editor: the zoom-and-pan arithmetic, the sample view's files and drops (WAV files
// written here), the waveform's min/max points forward and reversed, the container's parameter
// conversions, brackets, crop and file chooser, and the faults: a reversed first block past the
// end of the data, a channel count of 0, a reader left open without a delegate. Also built
// under AddressSanitizer (scripts/test.sh).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numeric>
#include <vector>

#include "dsp/parameters/ParameterTemplates.h"
#include "product/ContainerBuilder.h"
#include "ui/support/ControlTestSupport.h"
#include "ui/support/UITestProcessor.h"
#include "ui/support/ViewTestSupport.h"
#include "ui/views/MousePointer.h"
#include "ui/views/SampleViewContainer.h"

namespace
{
/** Records what a view asked of the mouse pointer instead of moving the desktop's. */
struct RecordingPointer : MousePointer
{
    // Each override only counts or records the call, so no test moves the real pointer.
    void hide(juce::Component&) override { ++hidden; }
    void show(juce::Component&, juce::MouseCursor) override { ++shown; }
    void moveTo(juce::Point<float> screenPosition) override { moves.push_back(screenPosition); }

    int hidden = 0;
    int shown = 0;
    std::vector<juce::Point<float>> moves;
};

// A 400 x 100 view over an empty content component, with the recording pointer in place and hooks
// that count interactions and keep the last zoom-and-pan values.
struct RecordingZoomView : ZoomAndPanView
{
    RecordingZoomView()
    {
        initContentView(&content);
        // Set before any mouse event reaches the view, so hide, show and moveTo all land in the
        // recorder.
        pointer = &recorder;
        setBounds(0, 0, 400, 100);
    }
    void onInteractionStarted() override { ++started; }
    void onInteractionEnded() override { ++ended; }
    void onZoomAndPanChanged(float s, float e, float a) override
    {
        start = s;
        end = e;
        anchor = a;
    }
    // visibleArea is measured in view widths: zoom is its width and left is its x, which goes
    // negative once the view is zoomed in.
    float zoom() const { return visibleArea.getWidth(); }
    float left() const { return visibleArea.getX(); }

    /** A left drag from (x0, y0) to (x1, y1), in view fractions. */
    void drag(float x0, float y0, float x1, float y1, juce::ModifierKeys mods = UITest::leftButton())
    {
        // Fractions are scaled by 400 and 100 to pixels; press, drag and release share the same
        // modifier keys.
        mouseDown(UITest::mouseAt(*this, x0 * 400.0f, y0 * 100.0f, mods));
        mouseDrag(UITest::mouseAt(*this, x1 * 400.0f, y1 * 100.0f, mods));
        mouseUp(UITest::mouseAt(*this, x1 * 400.0f, y1 * 100.0f, mods));
    }

    juce::Component content;
    RecordingPointer recorder;
    int started = 0;
    int ended = 0;
    float start = -1.0f;
    float end = -1.0f;
    float anchor = -1.0f;
};

struct RecordingSampleDelegate : SampleViewDelegate
{
    // The reader is owned here and deleted on return; asked records whether the view handed over a
    // reader at all.
    bool isSampleAccepted(juce::AudioFormatReader* reader) override
    {
        asked.push_back(reader != nullptr);
        std::unique_ptr<juce::AudioFormatReader> owned(reader);
        return reader != nullptr;
    }
    // Owns and deletes the reader after recording its length in samples.
    void loadSampleFromReader(juce::AudioFormatReader* reader) override
    {
        std::unique_ptr<juce::AudioFormatReader> owned(reader);
        loadedLengths.push_back(reader->lengthInSamples);
    }
    void cropSample(float start, float end) override { crops.push_back({ start, end }); }

    std::vector<bool> asked;
    std::vector<juce::int64> loadedLengths;
    std::vector<std::pair<float, float>> crops;
};

/** Open file descriptors of this process (Linux). */
int openFiles()
{
    // Counts the entries in /proc/self/fd. The iterator's own descriptor is counted each time, so
    // two counts can still be compared.
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

/** A short mono WAV file of frames samples in a temporary folder. */
juce::File writeWav(const juce::String& name, int frames)
{
    // A fixed subfolder of the temp directory. The old file is deleted first so a previous run's
    // file is never read.
    auto file = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("tolven-sample-tests").getChildFile(name);
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(new juce::FileOutputStream(file), 44100.0, 1, 16, {}, 0));
    juce::AudioBuffer<float> buffer(1, frames);
    for (int i = 0; i < frames; ++i)
        buffer.setSample(0, i, std::sin(0.05f * static_cast<float>(i)));
    writer->writeFromAudioSampleBuffer(buffer, 0, frames);
    return file;
}

// Ids follow the order of sampleTable's entries, so Crossfade is 7 and Waveform is 8.
enum SampleId : unsigned long
{
    Reverse = 0,
    Gain,
    Start,
    End,
    LoopStart,
    Mode,
    Loop,
    Crossfade,
    Waveform,
};

std::vector<UITest::Entry> sampleTable()
{
    const ParameterTemplates t;
    // An integer range of 0 to 2, covering the three modes the loop cases below use.
    ParameterTemplate mode;
    mode.min = 0.0f;
    mode.max = 2.0f;
    mode.unit = ParameterUnit::Integer;
    return {
        { "SampleReverse", t.onOff, 0.0f },         { "SampleGain", t.bipolarDecibels, 0.0f },
        { "SampleStart", t.percent, 10.0f },        { "SampleEnd", t.percent, 90.0f },
        { "SampleLoopStart", t.percent, 50.0f },    { "SampleMode", mode, 0.0f },
        { "SampleLoop", t.onOff, 1.0f },            { "SampleCrossfade", t.percent, 100.0f },
        { "SampleWaveform", {}, 0.0f, 0, true },
    };
}

class SampleEditor : public testing::Test
{
protected:
    // Builds through ContainerBuilder from the Waveform entry, with the eight playback entries as
    // related ones. A result of any other type is deleted and null is returned, and the tests stop
    // on that null.
    std::unique_ptr<SampleViewContainer> build()
    {
        std::vector<ParameterBase*> related;
        for (unsigned long id = Reverse; id <= Crossfade; ++id)
            related.push_back(processor.entry(id));
        auto* control = builder.build(processor.entry(Waveform), "Sample", 32, related, {}, {});
        auto* typed = dynamic_cast<SampleViewContainer*>(control);
        if (typed == nullptr)
            delete control;
        std::unique_ptr<SampleViewContainer> result(typed);
        if (result != nullptr)
        {
            // The recording pointer goes in before attach and sizing, so every later gesture is
            // recorded.
            result->view->pointer = &pointer;
            result->attach(processor.treeState);
            metrics.hold(*result);
            result->setBounds(0, 0, 400, 200);
        }
        return result;
    }

    // Takes plain values, such as 20 for 20 percent, not normalized ones.
    void set(unsigned long id, float plain) { processor.setPlain(id, plain); }

    UITest::ScopedMetrics metrics;
    UITest::Processor processor { sampleTable() };
    ContainerBuilder builder;
    RecordingPointer pointer;
};
} // namespace

// --- zoom and pan -------------------------------------------------------------------------

TEST(ZoomAndPan, DragsZoomAndPanWithinTheirLimits)
{
    // Each case sets the starting zoom through the content width, drags in view fractions, and
    // gives the zoom and left edge expected after the release.
    const struct
    {
        const char* name;
        float startZoom;
        float maxZoom;
        float x0, y0, x1, y1;
        float zoom;
        float left;
    } cases[] = {
        { "down a quarter at zoom 1", 1.0f, 10.0f, 0.5f, 0.5f, 0.5f, 0.75f, 1.75f, -0.375f },
        // In proportion to the zoom: a full height at zoom 4 would ask for 16.
        { "down past the largest zoom", 4.0f, 10.0f, 0.5f, 0.0f, 0.5f, 1.0f, 10.0f, -0.75f },
        { "up at zoom 1", 1.0f, 10.0f, 0.5f, 0.75f, 0.5f, 0.25f, 1.0f, 0.0f },
        { "left at zoom 1", 1.0f, 10.0f, 0.5f, 0.5f, 0.0f, 0.5f, 1.0f, 0.0f },
        { "far right at zoom 4", 4.0f, 10.0f, 0.0f, 0.5f, 1.0f, 0.5f, 4.0f, 0.0f },
        { "a 50-frame sample", 1.0f, 0.5f, 0.5f, 0.0f, 0.5f, 1.0f, 1.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingZoomView view;
        view.maxZoom = c.maxZoom;
        view.content.setBounds(0, 0, static_cast<int>(c.startZoom * 400.0f), 100);
        // The expected values fit a zoom that grows by three times the downward drag times the
        // current zoom, about the pressed point. At zoom 1, a quarter-height drag gives 1 + 3 x
        // 0.25 x 1 = 1.75, and keeping content point 0.5 under x 0.5 gives left 0.5 - 0.5 x 1.75 =
        // -0.375. Dragging up stops at zoom 1, a maximum below 1 keeps zoom 1, and panning stops
        // at the content's ends.
        view.drag(c.x0, c.y0, c.x1, c.y1);
        EXPECT_NEAR(view.zoom(), c.zoom, 1e-5f);
        EXPECT_NEAR(view.left(), c.left, 1e-5f);
        EXPECT_EQ(view.content.getWidth(), static_cast<int>(c.zoom * 400.0f));
    }

    // Panning at zoom 4 never passes the content's right end.
    RecordingZoomView view;
    // Zoom 4 with left -2. Each full-width drag to the left pans by one view width, so the first
    // reaches -3, where the content's right end meets the view's. The second drag stays there,
    // giving start 3/4 and end 1.
    view.content.setBounds(-800, 0, 1600, 100);
    view.drag(1.0f, 0.5f, 0.0f, 0.5f);
    view.drag(1.0f, 0.5f, 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(view.left(), -3.0f);
    EXPECT_FLOAT_EQ(view.start, 0.75f);
    EXPECT_FLOAT_EQ(view.end, 1.0f);
}

TEST(ZoomAndPan, TheAnchoredContentPointStaysUnderThePointer)
{
    RecordingZoomView view;
    // Zoom 3 at left -1. The press at x 200 is x 0.5, which is content point (0.5 + 1) / 3 = 0.5,
    // and a 20-pixel drag is 0.2 of the height, giving 3 + 0.2 x 3 x 3 = 4.8.
    view.content.setBounds(-400, 0, 1200, 100);
    view.mouseDown(UITest::mouseAt(view, 200.0f, 50.0f, UITest::leftButton()));
    const float before = (0.5f - view.left()) / view.zoom();
    view.mouseDrag(UITest::mouseAt(view, 200.0f, 70.0f, UITest::leftButton()));
    EXPECT_NEAR(view.zoom(), 3.0f + 0.2f * 3.0f * 3.0f, 1e-4f);
    // The content point under x 0.5 stays the same, and onZoomAndPanChanged reports it as the
    // anchor.
    EXPECT_NEAR((0.5f - view.left()) / view.zoom(), before, 1e-5f);
    EXPECT_NEAR(view.anchor, before, 1e-5f);
}

TEST(ZoomAndPan, ThePointerIsHiddenAndReturnsToTheHeightOfThePress)
{
    RecordingZoomView view;
    // A left press hides the pointer and starts one interaction.
    view.mouseDown(UITest::mouseAt(view, 100.0f, 30.0f, UITest::leftButton()));
    EXPECT_EQ(view.recorder.hidden, 1);
    EXPECT_EQ(view.started, 1);
    view.mouseDrag(UITest::mouseAt(view, 150.0f, 80.0f, UITest::leftButton()));
    view.mouseUp(UITest::mouseAt(view, 150.0f, 80.0f, UITest::leftButton()));
    EXPECT_EQ(view.ended, 1);
    EXPECT_EQ(view.recorder.shown, 1);
    // The release shows the pointer once and moves it once, to the release's x and the press's y.
    ASSERT_EQ(view.recorder.moves.size(), 1u);
    EXPECT_EQ(view.recorder.moves[0], juce::Point<float>(150.0f, 30.0f));

    // The right button neither zooms nor pans nor starts an interaction.
    RecordingZoomView right;
    // A right-button drag from top middle to bottom left; with the left button, this would both
    // zoom and pan.
    right.drag(0.5f, 0.0f, 0.0f, 1.0f, UITest::rightButton());
    EXPECT_EQ(right.started + right.ended + right.recorder.hidden, 0);
    EXPECT_TRUE(right.recorder.moves.empty());
    EXPECT_EQ(right.zoom(), 1.0f);
}

// --- sample view --------------------------------------------------------------------------

TEST(SampleViewFiles, FormatsAreTheRegisteredOnesWithoutATrailingComma)
{
    // A view with no delegate is enough to ask for the format list.
    SampleView view(nullptr);
    const auto formats = view.getAudioFormats();
    EXPECT_TRUE(formats.contains("*.wav"));
    EXPECT_TRUE(formats.contains("*.aiff"));
    EXPECT_FALSE(formats.endsWith(","));
    // The token count equals the number of commas plus one, so every comma sits between two
    // entries.
    EXPECT_EQ(juce::StringArray::fromTokens(formats, ",", "").size(), formats.length() - formats.removeCharacters(",").length() + 1);
}

TEST(SampleViewFiles, ReadersGoToTheDelegateOrAreNeverMade)
{
    const auto wav = writeWav("one.wav", 500);
    const auto text = wav.getSiblingFile("not-audio.wav");
    // A .wav name with text inside, for which no reader can be made.
    text.replaceWithText("no audio here");
    SampleView view(nullptr);

    // Without a delegate nothing is read, and no file stays open.
    const int before = openFiles();
    view.loadFile(wav);
    view.filesDropped({ wav.getFullPathName() }, 0, 0);
    EXPECT_FALSE(view.isInterestedInFileDrag({ wav.getFullPathName() }));
    EXPECT_EQ(openFiles(), before);

    RecordingSampleDelegate delegate;
    view.delegate = &delegate;
    // Only the real WAV file is loaded, with its 500 frames.
    view.loadFile(wav);
    view.loadFile(text);
    EXPECT_EQ(delegate.loadedLengths, (std::vector<juce::int64> { 500 }));
    // The list with the WAV file in it is of interest; the text file alone and an empty list are
    // not.
    EXPECT_TRUE(view.isInterestedInFileDrag({ wav.getFullPathName(), text.getFullPathName() }));
    EXPECT_FALSE(view.isInterestedInFileDrag({ text.getFullPathName() }));
    EXPECT_FALSE(view.isInterestedInFileDrag({}));
    // Across these loads and queries, the delegate was asked exactly twice: first with a reader,
    // then without one.
    EXPECT_EQ(delegate.asked, (std::vector<bool> { true, false }));

    // Entering a drag sets isDragOver; the drops below clear it.
    view.fileDragEnter({ wav.getFullPathName() }, 1, 1);
    EXPECT_TRUE(view.isDragOver);
    // Of these drops, only this one loads anything: the WAV file, bringing the total to two. A
    // relative name and an empty list load nothing.
    view.filesDropped({ wav.getFullPathName(), text.getFullPathName() }, 1, 1);
    view.filesDropped({ "relative/name.wav" }, 1, 1);
    view.filesDropped({}, 1, 1);
    EXPECT_FALSE(view.isDragOver);
    EXPECT_EQ(delegate.loadedLengths.size(), 2u);
    EXPECT_EQ(openFiles(), before);
}

// --- waveform -----------------------------------------------------------------------------

TEST(Waveform, MinAndMaxPointsForwardAndReversed)
{
    // A ramp of 8000 frames: 10 frames per point over the whole sample. Exactly sized, so a
    // block read past the end shows under AddressSanitizer.
    std::vector<float> ramp(8000);
    // Each sample holds its own index, so a point's min and max name the frames it covers.
    std::iota(ramp.begin(), ramp.end(), 0.0f);
    SampleWaveform waveform;
    waveform.updateSampleBuf(ramp.data(), ramp.size());
    EXPECT_FALSE(waveform.interpolated);
    // With 8000 frames and points up to 799, each point covers ten frames: point i has min 10i and
    // max 10i + 9.
    for (std::size_t i : { 0u, 1u, 400u, 799u })
    {
        EXPECT_EQ(waveform.minValues[i], 10.0f * static_cast<float>(i)) << i;
        EXPECT_EQ(waveform.maxValues[i], 10.0f * static_cast<float>(i) + 9.0f) << i;
    }
    // Reversed, the first point covers the last ten frames: the mirror image.
    waveform.setReverse(true);
    for (std::size_t i : { 0u, 1u, 400u, 799u })
    {
        EXPECT_EQ(waveform.maxValues[i], 7999.0f - 10.0f * static_cast<float>(i)) << i;
        EXPECT_EQ(waveform.minValues[i], 7990.0f - 10.0f * static_cast<float>(i)) << i;
    }
    // A window of a tenth: one frame per point, a line through the samples.
    waveform.setReverse(false);
    // A window of 0.5 to 0.55 is frames 4000 to 4400, fewer frames than points, so values are
    // interpolated. Point 10 sits at 4005, half a frame per point; reversed, the line runs down to
    // 3995.
    waveform.updateWindow(0.5f, 0.55f);
    EXPECT_TRUE(waveform.interpolated);
    EXPECT_NEAR(waveform.maxValues[0], 4000.0f, 1e-3f);
    EXPECT_NEAR(waveform.maxValues[10], 4005.0f, 1e-3f);
    waveform.setReverse(true);
    EXPECT_NEAR(waveform.maxValues[0], 4000.0f, 1e-3f);
    EXPECT_NEAR(waveform.maxValues[10], 3995.0f, 1e-3f);
    // Odd windows stay inside the data.
    for (const auto& [s, e] : { std::pair { 0.0f, 1.0f }, { 0.999f, 1.0f }, { 0.0f, 0.0f }, { -0.5f, 1.5f } })
    {
        waveform.updateWindow(s, e);
        waveform.setSize(400, 80);
        juce::ignoreUnused(UITest::paintToImage(waveform));
    }
}

TEST(Waveform, ChannelCountsOfZeroAndMoreThanTwo)
{
    UITest::ScopedMetrics metrics;
    std::vector<float> a(1000, 0.5f), b(1000, -0.5f), c(1000, 0.0f);
    float* channels[3] = { a.data(), b.data(), c.data() };
    SampleWindow window(nullptr);
    metrics.hold(window);
    window.setSize(400, 200);
    window.updateReadHeads({ { 0.5f, 1.0f } }, { { 1, 0.25f, 0.0f, 1.0f }, { 0, 0.75f, 0.0f, 1.0f } });
    // Counts 0 to 3 are tried against three buffers. channelCount and the visible waveforms follow
    // min(count, 2), so a third channel is never shown.
    for (unsigned int count : { 0u, 1u, 2u, 3u })
    {
        SCOPED_TRACE(count);
        window.updateSampleBuf(channels, count, 1000);
        window.update();
        const auto image = UITest::paintToImage(window);
        const unsigned int shown = std::min(count, 2u);
        EXPECT_EQ(window.channelCount, shown);
        EXPECT_EQ(window.waveforms[0]->isVisible(), shown >= 1);
        EXPECT_EQ(window.waveforms[1]->isVisible(), shown >= 2);
        if (shown == 2)
        {
            // With two channels, each waveform takes half the 200-pixel height, the second
            // starting at y 100.
            EXPECT_EQ(window.waveforms[1]->getBounds(), juce::Rectangle<int>(0, 100, 400, 100));
            // The grain on channel 1 with offset 0 sits at three quarters of the height.
            EXPECT_TRUE(UITest::isWhitish(image.getPixelAt(100, 150)));
            UITest::saveScreenshot(image, "sample-window");
        }
    }
}

// --- the container ------------------------------------------------------------------------

TEST_F(SampleEditor, ParametersReachTheDisplayAtTheNextTick)
{
    auto editor = build();
    ASSERT_NE(editor, nullptr);
    auto& window = *editor->view->window;
    auto& control = *window.controlView;
    // Right after build, the defaults show: start 10 and end 90 percent as 0.1 and 0.9, loop on,
    // and crossfade 100 percent as 1.
    EXPECT_FLOAT_EQ(control.cursors[0]->position, 0.1f);
    EXPECT_FLOAT_EQ(control.cursors[1]->position, 0.9f);
    EXPECT_TRUE(control.isLooping);
    EXPECT_FLOAT_EQ(control.crossfade, 1.0f);

    // Gain is shown as a linear amplitude: -6 dB gives 10^(-6/20) = 0.501, and 0 dB gives 1.
    EXPECT_NEAR(SampleViewContainer::convertForDisplay(SampleViewContainer::gainIndex, -6.0f), 0.501f, 1e-3f);
    EXPECT_FLOAT_EQ(SampleViewContainer::convertForDisplay(SampleViewContainer::gainIndex, 0.0f), 1.0f);
    set(Gain, -6.0f);
    set(Start, 20.0f);
    // Parameter changes wait for the next update before the display shows them.
    EXPECT_FLOAT_EQ(control.cursors[0]->position, 0.1f);
    editor->update();
    EXPECT_NEAR(window.waveforms[0]->amplitude, 0.501f, 1e-3f);
    EXPECT_FLOAT_EQ(control.cursors[0]->position, 0.2f);

    // Loop and crossfade by mode: 0 the crossfade, 1 a rectangle, 2 no loop at all.
    const struct
    {
        float mode, loop;
        bool looping;
        float crossfade;
    } cases[] = { { 0, 1, true, 0.6f }, { 1, 1, true, 0.0f }, { 2, 1, false, 0.0f }, { 0, 0, false, 0.6f } };
    set(Crossfade, 60.0f);
    // Crossfade is 60 percent, shown as 0.6. Mode 0 with loop on shows it, mode 1 loops with
    // crossfade 0, and mode 2 never loops. Loop off stops looping, while mode 0 keeps 0.6.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        set(Mode, c.mode);
        set(Loop, c.loop);
        editor->update();
        EXPECT_EQ(control.isLooping, c.looping);
        // The third cursor is visible exactly when looping.
        EXPECT_EQ(control.cursors[2]->isVisible(), c.looping);
        EXPECT_NEAR(control.crossfade, c.crossfade, 1e-5f);
    }
}

TEST_F(SampleEditor, BracketsCropAndTheFileChooser)
{
    auto editor = build();
    ASSERT_NE(editor, nullptr);
    RecordingSampleDelegate delegate;
    editor->setDelegate(&delegate);
    std::vector<float> left(4000), right(4000);
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        left[i] = std::sin(0.01f * static_cast<float>(i)) * 0.8f;
        right[i] = std::sin(0.023f * static_cast<float>(i)) * 0.5f;
    }
    float* channels[2] = { left.data(), right.data() };
    // Two channels of 4000 frames with different sines.
    editor->updateSampleBuf(channels, 2, 4000);
    editor->updateReadHeads({ { 0.4f, 1.0f } }, { { 1, 0.6f, 0.0f, 0.8f } });
    editor->update();
    const auto image = UITest::paintToImage(*editor);
    UITest::saveScreenshot(image, "sample-editor");
    // The drawn waveforms must give more than 100 pixels within 60 of Tolven::blue.
    EXPECT_GT(UITest::countPixels(image, image.getBounds(),
                                  [](juce::Colour c) { return UITest::isColour(c, Tolven::blue, 60); }),
              100);

    // Brackets: dragged beyond either edge they write 0 and 100.
    auto& start = *editor->view->window->controlView->cursors[0];
    auto& control = *editor->view->window->controlView;
    // Pressed 2 pixels into the start bracket. Drag positions are given in the control's
    // coordinates and converted to the bracket's.
    start.mouseDown(UITest::mouseAt(start, 2.0f, 10.0f, UITest::leftButton()));
    start.mouseDrag(UITest::mouseAt(control, -50.0f, 10.0f, UITest::leftButton()).getEventRelativeTo(&start));
    EXPECT_NEAR(processor.plain(Start), 0.0f, 1e-3f);
    start.mouseDrag(UITest::mouseAt(control, 100.0f, 10.0f, UITest::leftButton()).getEventRelativeTo(&start));
    // A drag 100 pixels into the control writes 100 x 100 / width percent.
    EXPECT_NEAR(processor.plain(Start), 100.0f * 100.0f / static_cast<float>(control.getWidth()), 1e-2f);
    start.mouseDrag(UITest::mouseAt(control, 5000.0f, 10.0f, UITest::leftButton()).getEventRelativeTo(&start));
    // A drag far past the right edge clamps to 100.
    EXPECT_NEAR(processor.plain(Start), 100.0f, 1e-3f);
    start.mouseUp(UITest::mouseAt(start, 0.0f, 10.0f, UITest::leftButton()));

    // Crop: the delegate keeps 20..80, then the brackets open fully.
    set(Start, 20.0f);
    set(End, 80.0f);
    // cropSample hands the delegate the fractions 0.2 and 0.8, then writes Start 0 and End 100.
    editor->cropSample();
    ASSERT_EQ(delegate.crops.size(), 1u);
    EXPECT_NEAR(delegate.crops[0].first, 0.2f, 1e-5f);
    EXPECT_NEAR(delegate.crops[0].second, 0.8f, 1e-5f);
    EXPECT_NEAR(processor.plain(Start), 0.0f, 1e-3f);
    EXPECT_NEAR(processor.plain(End), 100.0f, 1e-3f);

    // The chooser: a chosen file is loaded, a cancelled dialog does nothing.
    const auto wav = writeWav("chosen.wav", 321);
    juce::File answer = wav;
    // Replaces the dialog: the callback runs at once with answer. An empty File counts as
    // cancelled, so only the 321-frame file is loaded.
    editor->launchFileChooser = [&answer](juce::FileChooser&, std::function<void(const juce::File&)> done)
    { done(answer); };
    editor->loadSample();
    answer = juce::File();
    editor->loadSample();
    EXPECT_EQ(delegate.loadedLengths, (std::vector<juce::int64> { 321 }));

    // A zoom gesture on the view moves the anchor line and the pointer comes back.
    auto& view = *editor->view;
    // A 40-pixel downward drag zooms in. isInteracting is set during the gesture and cleared on
    // release, which moves the pointer once.
    view.mouseDown(UITest::mouseAt(view, 100.0f, 20.0f, UITest::leftButton()));
    view.mouseDrag(UITest::mouseAt(view, 100.0f, 60.0f, UITest::leftButton()));
    EXPECT_TRUE(control.isInteracting);
    EXPECT_GT(view.visibleArea.getWidth(), 1.0f);
    view.mouseUp(UITest::mouseAt(view, 100.0f, 60.0f, UITest::leftButton()));
    EXPECT_FALSE(control.isInteracting);
    EXPECT_EQ(pointer.moves.size(), 1u);
    // A new sample returns to zoom 1 at the next tick.
    editor->updateSampleBuf(channels, 1, 4000);
    editor->update();
    EXPECT_EQ(view.visibleArea.getWidth(), 1.0f);
}
