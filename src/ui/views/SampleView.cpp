/*
 * Wraps a SampleWindow as the content of a zoom-and-pan view, forwards the editor's display values
 * to it unchanged, and acts as a drop target for audio files. The format manager builds the
 * readers; its registered basic formats also give the chooser's pattern list. Each reader goes to
 * the delegate, which decides drops and takes loads and crops. A new buffer sets maxZoom and
 * defers the bounds reset to the next update tick, which then runs the window's own update.
 */
#include "ui/views/SampleView.h"

#include <memory>
#include <utility>

#include "ui/kit/Tolven.h"

namespace
{
/** A dropped name as a file; a name that is no absolute path names no file. */
juce::File fileOf(const juce::String& path)
{
    // A relative name yields a default File rather than one resolved against the working
    // directory.
    return juce::File::isAbsolutePath(path) ? juce::File(path) : juce::File();
}
} // namespace

SampleView::SampleView(SampleControlViewDelegate* cursorsDelegate)
{
    // Owned raw and deleted in the destructor.
    window = new SampleWindow(cursorsDelegate);
    initContentView(window);
    // The registered formats decide both which files can be read and what getAudioFormats lists.
    formatManager.registerBasicFormats();
}

SampleView::~SampleView()
{
    delete window;
}

juce::String SampleView::getAudioFormats()
{
    juce::String patterns;
    for (int i = 0; i < formatManager.getNumKnownFormats(); ++i)
        for (const auto& extension : formatManager.getKnownFormat(i)->getFileExtensions())
            patterns << "*" << extension << ",";
    // Drops the trailing comma, turning "*.wav,*.aiff," into "*.wav,*.aiff"; with no format the
    // string stays empty.
    return patterns.dropLastCharacters(1);
}

void SampleView::updateSampleBuf(float** channels, unsigned int channelCount, unsigned long length)
{
    window->updateSampleBuf(channels, channelCount, length);
    sampleLength = length;
    // Caps zoom so that at least minimumVisibleFrames frames stay visible: 48000 frames give 480,
    // and an empty sample gives 0.
    maxZoom = static_cast<float>(length) / static_cast<float>(minimumVisibleFrames);
    // The reset waits for update, so it runs on the editor tick after the new buffer is in place.
    boundsResetPending = true;
}

void SampleView::updateReadHeads(std::vector<Sampler::ReadPosition> reads,
                                 std::vector<GranularSampler::GrainPosition> grains)
{
    window->updateReadHeads(std::move(reads), std::move(grains));
}

void SampleView::setAmplitudeFactor(float factor)
{
    window->setAmplitudeFactor(factor);
}

void SampleView::setReverse(bool reversed)
{
    window->setReverse(reversed);
}

void SampleView::setStart(float start)
{
    window->setStart(start);
}

void SampleView::setEnd(float end)
{
    window->setEnd(end);
}

void SampleView::setLoopStart(float position)
{
    window->setLoopStart(position);
}

void SampleView::setIsLooping(bool looping)
{
    window->setIsLooping(looping);
}

void SampleView::setCrossfade(float amount)
{
    window->setCrossfade(amount);
}

void SampleView::update()
{
    if (boundsResetPending)
    {
        resetBounds();
        boundsResetPending = false;
    }
    window->update();
}

void SampleView::loadFile(juce::File file)
{
    // The reader holds the file open: it is made only when a delegate is there to take it.
    if (delegate == nullptr)
        return;
    // createReaderFor gives null when no registered format reads the file, and then nothing is
    // handed over.
    if (auto* reader = formatManager.createReaderFor(file))
        delegate->loadSampleFromReader(reader);
}

void SampleView::cropSample(float start, float end)
{
    if (delegate != nullptr)
        delegate->cropSample(start, end);
}

void SampleView::paint(juce::Graphics& g)
{
    // A faint wash marks the view while a file hovers over it.
    if (isDragOver)
        g.fillAll(Tolven::white.withAlpha(0.05f));
}

void SampleView::onInteractionStarted()
{
    window->setIsInteracting(true);
}

void SampleView::onInteractionEnded()
{
    window->setIsInteracting(false);
}

void SampleView::onZoomAndPanChanged(float start, float end, float anchor)
{
    window->updateWindow(start, end, anchor);
}

bool SampleView::isInterestedInFileDrag(const juce::StringArray& files)
{
    if (delegate == nullptr || files.isEmpty())
        return false;
    // The reader made for this check is handed over even when null; the delegate contract says
    // every reader passed belongs to the delegate.
    return delegate->isSampleAccepted(formatManager.createReaderFor(fileOf(files[0])));
}

void SampleView::fileDragEnter(const juce::StringArray&, int, int)
{
    // Shows the drop highlight.
    isDragOver = true;
    repaint();
}

void SampleView::fileDragExit(const juce::StringArray&)
{
    // Clears the drop highlight when the drag leaves.
    isDragOver = false;
    repaint();
}

void SampleView::filesDropped(const juce::StringArray& files, int, int)
{
    // Only the first of several dropped files is loaded.
    if (!files.isEmpty())
        loadFile(fileOf(files[0]));
    // The highlight is cleared whether or not a file was loaded.
    isDragOver = false;
    repaint();
}
