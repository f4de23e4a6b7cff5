/*
 * Builds the sample editor's layered display, all owned by SampleWindow: two waveform strips, a
 * read-head overlay, and a control overlay that holds three draggable brackets. Setters from the
 * view store state and mark a repaint or a path rebuild as pending. The editor tick calls update,
 * which repaints only what changed and lays out the strips after a channel change. Each waveform
 * reduces its visible window to per-point max and min values, or to interpolated samples when
 * zoomed below two frames per point. It draws these as an envelope with the playback region
 * highlighted. A bracket drag reports its clamped fraction to the control view, which passes it to
 * the delegate as start, end or loop start.
 */
#include "ui/views/SampleWindow.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "dsp/maths/SignalProcessing.h"
#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/Tolven.h"

namespace
{
float finiteOr(float value, float fallback)
{
    // Replaces NaN and infinities, so a bad window or position falls back to a plain value.
    return std::isfinite(value) ? value : fallback;
}
} // namespace

// ---------------------------------------------------------------------------------------------

SampleWaveform::SampleWaveform()
    : positions(800, 0.0f), maxValues(800, 0.0f), minValues(800, 0.0f)
{
    // The strips take no clicks, so presses reach the brackets. processSampleData and paint index
    // these 800-entry vectors up to pointCount - 1, so pointCount must not exceed 800.
    setInterceptsMouseClicks(false, false);
}

void SampleWaveform::updateSampleBuf(float* newData, unsigned long newLength)
{
    // The data is not copied and is read again on every reprocess.
    data = newData;
    length = newLength;
    processSampleData();
    repaintPending = pathDirty = true;
}

void SampleWaveform::updateWindow(float start, float end)
{
    // A non-finite bound falls back to showing the whole sample (0..1).
    windowStart = finiteOr(start, 0.0f);
    windowEnd = finiteOr(end, 1.0f);
    processSampleData();
    repaintPending = pathDirty = true;
}

void SampleWaveform::setStart(float start)
{
    // The region only sets the highlight clip, so it needs a repaint but no reprocess.
    regionStart = start;
    repaintPending = true;
}

void SampleWaveform::setEnd(float end)
{
    regionEnd = end;
    repaintPending = true;
}

void SampleWaveform::setAmplitudeFactor(float factor)
{
    // Amplitude scales only the drawn path, not the reduced values.
    amplitude = factor;
    repaintPending = pathDirty = true;
}

void SampleWaveform::setReverse(bool reversed)
{
    // Reverse changes which frames each point reads, so the values are reduced again.
    reverse = reversed;
    processSampleData();
    repaintPending = pathDirty = true;
}

void SampleWaveform::update()
{
    // Several setter calls between ticks share one repaint.
    if (!repaintPending)
        return;
    repaintPending = false;
    repaint();
}

void SampleWaveform::resized()
{
    // The path is in pixels, so a new size rebuilds it.
    pathDirty = true;
    repaint();
}

void SampleWaveform::processSampleData()
{
    // Without data, the previous values are kept and paint draws nothing.
    if (data == nullptr || length == 0 || pointCount <= 0)
        return;
    const auto points = static_cast<std::size_t>(pointCount);
    const float frames = static_cast<float>(length);
    // Frames per point: a window of 0..1 over 48000 frames at 800 points gives 60, and zooming to
    // 0..0.02 gives 1.2.
    const float span = (windowEnd - windowStart) * frames / static_cast<float>(pointCount);
    // Reversed, the first point starts at the window's mirrored position and steps backwards;
    // windowStart 0 starts at the last frame.
    const float first = reverse ? (1.0f - windowStart) * frames : windowStart * frames;
    const float step = reverse ? -span : span;
    for (std::size_t i = 0; i < points; ++i)
        positions[i] = first + static_cast<float>(i) * step;

    // Below two frames per point there is no block to reduce, so interpolated samples fill
    // maxValues alone and paint draws them as a single line.
    if (span < 2.0f)
    {
        interpolated = true;
        SignalProcessing::tableRead(positions.data(), data, static_cast<unsigned long>(length), maxValues.data(),
                                    static_cast<unsigned long>(points));
        return;
    }
    interpolated = false;
    // The block length is the frames per point truncated: 60.0 gives 60 and 60.9 also gives 60.
    const auto m = static_cast<std::int64_t>(span);
    const auto total = static_cast<std::int64_t>(length);
    for (std::size_t i = 0; i < points; ++i)
    {
        // Forward, the block starts at the point's frame; in reverse it is the block just
        // before it, read backwards, so the first point of a reversed sample covers its last
        // frames and the picture is the mirror of the forward one. Both stay inside the data.
        const auto at = static_cast<std::int64_t>(std::floor(positions[i]));
        std::int64_t begin = reverse ? at - m : at;
        std::int64_t end = begin + m;
        begin = std::clamp<std::int64_t>(begin, 0, total - 1);
        // Clamping keeps every block at least one frame long and inside the data. For the first
        // reversed point over 48000 frames with m 60, the block is frames 47940..48000.
        end = std::clamp<std::int64_t>(end, begin + 1, total);
        SignalProcessing::max(data + begin, &maxValues[i], static_cast<unsigned long>(end - begin));
        SignalProcessing::min(data + begin, &minValues[i], static_cast<unsigned long>(end - begin));
    }
}

void SampleWaveform::paint(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float mid = h / 2.0f;
    const float lineWidth = CommonLookAndFeel::getLineWidth(*this);
    // Without data nothing is drawn.
    if (data == nullptr || length == 0)
        return;
    // The path is rebuilt only after data, window, amplitude or size changed.
    if (pathDirty)
    {
        pathDirty = false;
        envelope.clear();
        // At amplitude 1, a sample value of 1 reaches the top edge.
        const float a = mid * amplitude;
        // The points span x from windowStart·w to windowEnd·w.
        const float dx = (windowEnd - windowStart) * w / static_cast<float>(pointCount);
        const float x0 = windowStart * w;
        envelope.startNewSubPath(x0, mid - maxValues[0] * a);
        for (int i = 1; i < pointCount; ++i)
            envelope.lineTo(x0 + static_cast<float>(i) * dx, mid - maxValues[static_cast<std::size_t>(i)] * a);
        // The max edge runs forward and the min edge runs back, closing one filled envelope; an
        // interpolated line stays open.
        if (!interpolated)
        {
            for (int i = pointCount - 1; i >= 0; --i)
                envelope.lineTo(x0 + static_cast<float>(i) * dx, mid - minValues[static_cast<std::size_t>(i)] * a);
            envelope.closeSubPath();
        }
    }
    g.setColour(juce::Colours::darkgrey);
    if (!interpolated)
        g.fillPath(envelope);
    g.strokePath(envelope, juce::PathStrokeType(lineWidth));

    juce::Graphics::ScopedSaveState state(g);
    // The second pass clips to the region. With start 0.25, end 0.75 and w 800, it covers x 200
    // with width 400; an end before the start gives width 0.
    g.reduceClipRegion(static_cast<int>(w * regionStart), 0,
                       static_cast<int>(w * std::max(0.0f, regionEnd - regionStart)), getHeight());
    // Blue at 20% of the height above and below the middle, white at the middle.
    juce::ColourGradient gradient(Tolven::blue, 0.0f, mid - 0.2f * h, Tolven::blue, 0.0f, mid + 0.2f * h, false);
    gradient.addColour(0.5, Tolven::white);
    g.setGradientFill(gradient);
    if (!interpolated)
        g.fillPath(envelope);
    g.strokePath(envelope, juce::PathStrokeType(lineWidth));
}

// ---------------------------------------------------------------------------------------------

SampleCursor::SampleCursor(int index_, int side_, juce::Colour colour) : side(side_), index(index_)
{
    mainColor = colour;
}

void SampleCursor::paint(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    // A dragged bracket turns white.
    const juce::Colour c = isDragging ? Tolven::white : mainColor;
    juce::Path bracket;
    // Side 0 opens to the right (the start brackets); side 1 opens to the left (the end bracket).
    if (side == 0)
    {
        bracket.startNewSubPath(w, 0.0f);
        bracket.lineTo(0.0f, 0.0f);
        bracket.lineTo(0.0f, h);
        bracket.lineTo(w, h);
    }
    else
    {
        bracket.startNewSubPath(0.0f, 0.0f);
        bracket.lineTo(w, 0.0f);
        bracket.lineTo(w, h);
        bracket.lineTo(0.0f, h);
    }
    g.setColour(c);
    g.strokePath(bracket, juce::PathStrokeType(2.0f * CommonLookAndFeel::getLineWidth(*this)));
    // The fill fades from the closed edge to the open edge.
    const float back = side == 0 ? 0.0f : w;
    const float open = side == 0 ? w : 0.0f;
    g.setGradientFill(juce::ColourGradient(c, back, 0.0f, c.withAlpha(0.0f), open, 0.0f, false));
    g.fillAll();
}

void SampleCursor::mouseDown(const juce::MouseEvent& event)
{
    // Only a left press starts a drag.
    if (!event.mods.isLeftButtonDown())
        return;
    isDragging = true;
    repaint();
}

void SampleCursor::mouseDrag(const juce::MouseEvent& event)
{
    auto* parent = getParentComponent();
    if (!isDragging || !event.mods.isLeftButtonDown() || parent == nullptr || parent->getWidth() <= 0)
        return;
    const float x = event.getEventRelativeTo(parent).position.x;
    // The position is a fraction of the parent's width, clamped to 0..1: x 150 in a width of 600
    // gives 0.25.
    const float p = std::clamp(x / static_cast<float>(parent->getWidth()), 0.0f, 1.0f);
    position = p;
    // The control view forwards the value and calls resized, which moves this bracket to the new
    // position.
    if (delegate != nullptr)
        delegate->onValueChanged(index, p);
}

void SampleCursor::mouseUp(const juce::MouseEvent&)
{
    if (!isDragging)
        return;
    isDragging = false;
    repaint();
}

// ---------------------------------------------------------------------------------------------

SampleControlView::SampleControlView()
{
    // The overlay itself takes no clicks; its brackets do.
    setInterceptsMouseClicks(false, true);
    // Index 0 is the start, 1 is the end and 2 is the loop start; the loop bracket starts hidden
    // until setIsLooping shows it.
    cursors = { new SampleCursor(0, 0, Tolven::red), new SampleCursor(1, 1, Tolven::yellow),
                new SampleCursor(2, 0, Tolven::orange) };
    for (auto* cursor : cursors)
        cursor->delegate = this;
    // The start bracket on top.
    addChildComponent(cursors[2]);
    addAndMakeVisible(cursors[1]);
    addAndMakeVisible(cursors[0]);
}

SampleControlView::~SampleControlView()
{
    // The brackets are owned here.
    for (auto* cursor : cursors)
        delete cursor;
}

void SampleControlView::setStart(float position)
{
    // The loop shape does not use the start, so moving the brackets is enough.
    cursors[0]->position = position;
    resized();
}

void SampleControlView::setEnd(float position)
{
    cursors[1]->position = position;
    // The end bounds the loop shape, so the overlay repaints too.
    resized();
    repaint();
}

void SampleControlView::setLoopStart(float position)
{
    cursors[2]->position = position;
    resized();
    repaint();
}

void SampleControlView::setIsLooping(bool looping)
{
    isLooping = looping;
    // The loop bracket shows only while looping.
    cursors[2]->setVisible(looping);
    repaint();
}

void SampleControlView::setCrossfade(float amount)
{
    crossfade = amount;
    repaint();
}

void SampleControlView::setTouchPosition(float position)
{
    anchorPosition = position;
    repaint();
}

void SampleControlView::setIsInteracting(bool interacting)
{
    isInteracting = interacting;
    repaint();
}

void SampleControlView::onValueChanged(int index, float position)
{
    if (delegate != nullptr)
    {
        // Maps the bracket index to the delegate's start, end or loop start callback.
        if (index == 0)
            delegate->onStartValueChanged(position);
        else if (index == 1)
            delegate->onEndValueChanged(position);
        else if (index == 2)
            delegate->onLoopStartValueChanged(position);
    }
    // Moves the dragged bracket to its new position.
    resized();
    repaint();
}

void SampleControlView::resized()
{
    const float w = static_cast<float>(getWidth());
    const float cursorWidth = cursorWidthFactor * CommonLookAndFeel::getLineWidth(*this);
    for (auto* cursor : cursors)
    {
        const float x = w * finiteOr(cursor->position, 0.0f);
        // The end bracket sits left of its x, so its closed edge lies on the position. With w 800,
        // position 0.5 and width 12, a start bracket covers 400..412 and the end bracket 388..400.
        cursor->setBounds(static_cast<int>(cursor->side == 1 ? x - cursorWidth : x), 0, static_cast<int>(cursorWidth),
                          getHeight());
    }
}

void SampleControlView::paint(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    if (isLooping)
    {
        const float a = cursors[2]->position;
        const float b = cursors[1]->position;
        // The loop area is a trapezoid: the bottom spans loop start to end, and the top is inset
        // by d on each side. With 0.25..0.75, w 800 and crossfade 0.5, d is 100, so the top spans
        // 300..500; crossfade 1 meets in the middle.
        const float d = w * (b - a) / 2.0f * crossfade;
        juce::Path shape;
        shape.startNewSubPath(w * a, h);
        shape.lineTo(w * b, h);
        shape.lineTo(w * b - d, 0.0f);
        shape.lineTo(w * a + d, 0.0f);
        shape.closeSubPath();
        g.setColour(Tolven::blue.withAlpha(0.2f));
        g.fillPath(shape);
    }
    // The zoom anchor is marked only during an interaction.
    if (isInteracting)
    {
        g.setColour(Tolven::orange);
        const float x = w * anchorPosition;
        g.drawLine(x, 0.0f, x, h, CommonLookAndFeel::getLineWidth(*this));
    }
}

// ---------------------------------------------------------------------------------------------

SampleReadHeadsView::SampleReadHeadsView()
{
    setInterceptsMouseClicks(false, false);
}

void SampleReadHeadsView::updateReadHeads(std::vector<Sampler::ReadPosition> reads,
                                          std::vector<GranularSampler::GrainPosition> grains)
{
    // Skips the repaint when there was and is nothing to draw.
    if (reads.empty() && grains.empty() && readPositions.empty() && grainPositions.empty())
        return;
    readPositions = std::move(reads);
    grainPositions = std::move(grains);
    repaint();
}

void SampleReadHeadsView::paint(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float lineWidth = CommonLookAndFeel::getLineWidth(*this);
    for (const auto& read : readPositions)
    {
        g.setColour(juce::Colours::white.withAlpha(read.alpha));
        const float x = w * read.position;
        g.drawLine(x, 0.0f, x, h, 1.5f * lineWidth);
    }
    // Without channels there are no lanes to put grains in.
    if (channelCount == 0)
        return;
    // Lanes use integer division: a height of 301 over 2 channels gives lanes of 150.
    const auto lane = static_cast<float>(static_cast<std::uint64_t>(getHeight()) / channelCount);
    const float diameter = 10.0f * lineWidth;
    for (const auto& grain : grainPositions)
    {
        g.setColour(juce::Colours::white.withAlpha(grain.alpha));
        const float cx = w * grain.position;
        // A grain sits at its lane's middle, moved by offset × 0.4 lane: channel 1 with offset 0.5
        // and lane 150 gives 225 + 30 = 255.
        const float cy = lane * (static_cast<float>(grain.channel) + 0.5f) + lane * grain.offset * 0.4f;
        g.fillEllipse(cx - 0.5f * diameter, cy - 0.5f * diameter, diameter, diameter);
    }
}

// ---------------------------------------------------------------------------------------------

SampleWindow::SampleWindow(SampleControlViewDelegate* delegate)
{
    // The window takes no clicks itself and lets its children take them.
    setInterceptsMouseClicks(false, true);
    waveforms = { new SampleWaveform(), new SampleWaveform() };
    readHeadsView = new SampleReadHeadsView();
    controlView = new SampleControlView();
    controlView->delegate = delegate;
    for (auto* waveform : waveforms)
        addAndMakeVisible(waveform);
    addAndMakeVisible(readHeadsView);
    // Added last, the control overlay lies on top, so its brackets receive the presses.
    addAndMakeVisible(controlView);
}

SampleWindow::~SampleWindow()
{
    // All children are owned and deleted here.
    delete controlView;
    delete readHeadsView;
    for (auto* waveform : waveforms)
        delete waveform;
}

void SampleWindow::setAmplitudeFactor(float factor)
{
    for (auto* waveform : waveforms)
        waveform->setAmplitudeFactor(factor);
}

void SampleWindow::setReverse(bool reversed)
{
    for (auto* waveform : waveforms)
        waveform->setReverse(reversed);
}

void SampleWindow::setStart(float start)
{
    // The start moves the bracket and the start of each strip's highlight.
    controlView->setStart(start);
    for (auto* waveform : waveforms)
        waveform->setStart(start);
}

void SampleWindow::setEnd(float end)
{
    controlView->setEnd(end);
    for (auto* waveform : waveforms)
        waveform->setEnd(end);
}

void SampleWindow::setLoopStart(float position)
{
    controlView->setLoopStart(position);
}

void SampleWindow::setIsLooping(bool looping)
{
    controlView->setIsLooping(looping);
}

void SampleWindow::setCrossfade(float amount)
{
    controlView->setCrossfade(amount);
}

void SampleWindow::setIsInteracting(bool interacting)
{
    controlView->setIsInteracting(interacting);
}

void SampleWindow::updateSampleBuf(float** channels, unsigned int count, unsigned long length)
{
    // Only the first two channels are shown.
    channelCount = std::min(count, maxChannels);
    readHeadsView->channelCount = channelCount;
    for (unsigned int i = 0; i < waveforms.size(); ++i)
    {
        // Unused strips get null data, so they draw nothing.
        if (i < channelCount && channels != nullptr)
            waveforms[i]->updateSampleBuf(channels[i], length);
        else
            waveforms[i]->updateSampleBuf(nullptr, 0);
    }
    // Visibility and layout wait for update.
    channelsChanged = true;
}

void SampleWindow::updateReadHeads(std::vector<Sampler::ReadPosition> reads,
                                   std::vector<GranularSampler::GrainPosition> grains)
{
    readHeadsView->updateReadHeads(std::move(reads), std::move(grains));
}

void SampleWindow::updateWindow(float start, float end, float anchor)
{
    for (auto* waveform : waveforms)
        waveform->updateWindow(start, end);
    // The anchor is the position of the interaction line.
    controlView->setTouchPosition(anchor);
}

void SampleWindow::update()
{
    for (auto* waveform : waveforms)
        waveform->update();
    if (channelsChanged)
    {
        for (unsigned int i = 0; i < waveforms.size(); ++i)
            waveforms[i]->setVisible(i < channelCount);
        // Lays out the strips for the new channel count.
        resized();
        channelsChanged = false;
    }
}

void SampleWindow::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // With no channel there is no strip to lay out (and nothing to divide the height by).
    for (unsigned int i = 0; i < channelCount && i < waveforms.size(); ++i)
        waveforms[i]->setBounds(0, static_cast<int>(i * static_cast<unsigned int>(h) / channelCount), w,
                                static_cast<int>(static_cast<unsigned int>(h) / channelCount));
    // Both overlays cover the whole window, over the strips.
    readHeadsView->setBounds(getLocalBounds());
    controlView->setBounds(getLocalBounds());
}
