/*
 * Implements the table views: TableWindow draws frames from a sample table the product owns, and
 * turns clicks into position and horizontal parameter writes; the containers lay it out with two
 * sliders and a 3D/2D button. The product hands over raw pointers through handOver. update is
 * driven from the container's update: it polls the product's flags and the kernel's live values
 * and clears only the cached paths whose inputs changed, and paint rebuilds any empty path.
 * TableWaveshaperWindow adds a quartered grid and a table-changed flag. The container subclasses
 * fix the layout shares, and the waveshaper one adds a symmetry switch.
 */
#include "ui/views/WavetableViewContainer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "dsp/kernel/LiveValues.h"
#include "dsp/parameters/Parameter.h"
#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/OnOffContainer.h"
#include "ui/kit/SliderContainer.h"
#include "ui/kit/Tolven.h"
#include "ui/kit/UIContainerDelegate.h"
#include "ui/kit/UserEdit.h"
#include "ui/views/LiveValue.h"

namespace
{
juce::RangedAudioParameter* hostOf(juce::AudioProcessorValueTreeState& state, const Parameter* parameter)
{
    // A null parameter gives null, leaving the window without that host parameter.
    return parameter != nullptr ? state.getParameter(juce::String(parameter->name)) : nullptr;
}
} // namespace

TableWindow::TableWindow(std::size_t maxFrames, bool threeDimensional)
    : colour(Tolven::blue), maxDisplayedFrames(maxFrames), threeD(threeDimensional)
{
}

void TableWindow::clearPaths()
{
    framesPath.clear();
    currentWavePath.clear();
}

void TableWindow::update()
{
    bool changed = false;
    // A raised reload flag means the frame count may have changed; it is consumed here so the
    // reload runs once.
    if (reloadFlag != nullptr && *reloadFlag)
    {
        takeFrameCount();
        *reloadFlag = false;
        changed = true;
    }
    if (livePosition != nullptr)
    {
        const float live = LiveValues::load(livePosition);
        if (live != position)
        {
            // A new position only moves the white wave, so the frames path stays cached.
            currentWavePath.clear();
            position = live;
            changed = true;
        }
    }
    if (liveHorizontal != nullptr)
    {
        const float live = LiveValues::load(liveHorizontal);
        if (live != horizontalValue)
        {
            // A change of the horizontal value drops both paths so the next paint rebuilds them
            // from the table.
            clearPaths();
            horizontalValue = live;
            changed = true;
        }
    }
    if (changed)
        repaint();
}

void TableWindow::takeFrameCount()
{
    clearPaths();
    // The count is held to at least 1 so frameCount - 1 in addWave cannot wrap. A source of 0
    // gives 1; a source of 64 with maxDisplayedFrames 6 gives 6 displayed frames.
    frameCount = frameCountSource != nullptr ? static_cast<std::size_t>(std::max(*frameCountSource, 1)) : 1;
    displayedFrames = std::min(frameCount, maxDisplayedFrames);
}

void TableWindow::setVisualisationMode(bool threeDimensional)
{
    threeD = threeDimensional;
    // The new mode reaches the paths through the reload flag: the next update calls
    // takeFrameCount, which drops the paths, then repaints. Without a reload flag only threeD
    // changes here.
    if (reloadFlag != nullptr)
        *reloadFlag = true;
}

void TableWindow::addWave(juce::Path& path, float p) const
{
    // The table must hold frameCount × samplesPerFrame floats, since both interpolated frames are
    // read in full.
    if (tableData == nullptr || frameCount == 0)
        return;
    // The live position may arrive out of range or not a number: the frames read stay inside
    // the table.
    p = std::isnan(p) ? 0.0f : std::clamp(p, 0.0f, 1.0f);
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const std::size_t last = frameCount - 1;
    // With 5 frames and p = 0.6: x = 2.4, lo = 2, hi = 3, f = 0.4, so each sample is 0.6 of frame
    // 2 plus 0.4 of frame 3. At p = 1 both indices are the last frame.
    const float x = p * static_cast<float>(last);
    const std::size_t lo = std::min(static_cast<std::size_t>(std::floor(x)), last);
    const std::size_t hi = std::min(static_cast<std::size_t>(std::ceil(x)), last);
    const float f = x - static_cast<float>(lo);
    // z is the wave's depth: p = 0 gives 1 and p = 1 gives 0; a single frame sits in the middle.
    const float z = frameCount == 1 ? 0.5f : 1.0f - p;
    const float n = static_cast<float>(displayedFrames);
    const float* low = tableData + samplesPerFrame * lo;
    const float* high = tableData + samplesPerFrame * hi;
    for (std::size_t i = 0; i < samplesPerFrame; ++i)
    {
        // The last sample lands at 399/400 of the width, not on the right edge.
        const float t = static_cast<float>(i) / static_cast<float>(samplesPerFrame);
        const float v = low[i] * (1.0f - f) + high[i] * f;
        // 3D: the wave is shrunk by 1/n and its baseline set by depth; with n = 6 the baseline
        // runs from 7/8 of the height at p = 0 to 1/8 at p = 1. 2D: v = 1 maps 5% below the top
        // and v = -1 5% above the bottom.
        const float y = threeD ? v * -0.38f / n + (z * n + 1.0f) / (n + 2.0f) : 0.5f - 0.45f * v;
        if (i == 0)
            path.startNewSubPath(t * w, y * h);
        else
            path.lineTo(t * w, y * h);
    }
}

void TableWindow::paint(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float lineWidth = CommonLookAndFeel::getLineWidth(*this);
    if (threeD)
    {
        if (framesPath.isEmpty() && tableData != nullptr)
        {
            // Evenly spaced positions from 0 to 1, e.g. 0, 0.2, …, 1 for 6 frames; one displayed
            // frame gives step 2 and only p = 0. Positions between table frames are interpolated,
            // so with 64 frames p = 0.2 blends frames 12 and 13.
            const float step = displayedFrames > 1 ? 1.0f / static_cast<float>(displayedFrames - 1) : 2.0f;
            for (float p = 0.0f; p <= 1.0f; p += step)
                addWave(framesPath, p);
        }
        g.setColour(colour);
        g.strokePath(framesPath, juce::PathStrokeType(lineWidth));
    }
    else
    {
        // 2D draws no frame stack, only the subclass's background.
        paintFlatBackground(g);
    }
    // The current wave is drawn in both modes, on top of the rest.
    if (currentWavePath.isEmpty())
        addWave(currentWavePath, position);
    g.setColour(juce::Colours::white);
    g.strokePath(currentWavePath, juce::PathStrokeType(1.5f * lineWidth));
    g.drawRect(0.0f, 0.0f, w, h, CommonLookAndFeel::getRectLineWidth(*this));
}

void TableWindow::resized()
{
    clearPaths();
}

void TableWindow::mouseDown(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;
    // A press opens one edit and writes both parameters at once, so a click without a drag also
    // sets them.
    edit.begin(treeState);
    processEvent(event);
}

void TableWindow::mouseDrag(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;
    processEvent(event);
}

void TableWindow::mouseUp(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;
    edit.end();
}

void TableWindow::processEvent(const juce::MouseEvent& event)
{
    // A zero size would divide by zero below.
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    // The top edge writes 100 and the bottom 0 for the position; the horizontal parameter gets
    // -100 at the left edge, 0 at the centre and 100 at the right edge.
    edit.writePlain(positionHostParameter, (1.0f - event.position.y / static_cast<float>(getHeight())) * 100.0f);
    edit.writePlain(horizontalHostParameter, event.position.x * 200.0f / static_cast<float>(getWidth()) - 100.0f);
}

void TableWaveshaperWindow::update()
{
    if (tableChangedFlag != nullptr && *tableChangedFlag)
    {
        // The frame count stays as it is; only the cached paths are rebuilt from the changed
        // samples.
        clearPaths();
        *tableChangedFlag = false;
        repaint();
    }
    // The base then handles the reload flag and the live values.
    TableWindow::update();
}

void TableWaveshaperWindow::resized()
{
    TableWindow::resized();
    // The grid depends on the size, so it is dropped for paintFlatBackground to rebuild.
    backgroundPath.clear();
}

void TableWaveshaperWindow::paintFlatBackground(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    if (backgroundPath.isEmpty())
    {
        // Lines at the half and quarter points: a 200 px width gives verticals at 100, 50 and 150.
        for (float x : { w / 2.0f, w / 4.0f, 3.0f * w / 4.0f })
        {
            backgroundPath.startNewSubPath(x, 0.0f);
            backgroundPath.lineTo(x, h);
        }
        for (float y : { h / 2.0f, h / 4.0f, 3.0f * h / 4.0f })
        {
            backgroundPath.startNewSubPath(0.0f, y);
            backgroundPath.lineTo(w, y);
        }
    }
    g.setColour(juce::Colours::grey);
    g.strokePath(backgroundPath, juce::PathStrokeType(0.5f * CommonLookAndFeel::getLineWidth(*this)));
}

TableViewContainer::TableViewContainer(TableWindow* window_, Parameter* position, Parameter* horizontal,
                                       std::string title_, float side, float bottom)
    : UIContainer(position, title_), window(window_), positionParameter(position), horizontalParameter(horizontal),
      sideShare(side), bottomShare(bottom)
{
    // The container's own title is hidden and takes no height; the sliders, built with the same
    // title, hide theirs as well.
    displayTitle = false;
    labelHeight = 0.0f;
    titleLabel->setVisible(false);
    needsUpdate = true;
    // The children are raw pointers owned by this container and deleted in its destructor.
    visualisationButton = new juce::ToggleButton();
    positionSlider = new SliderContainer(position, title_, false, {});
    horizontalSlider = new SliderContainer(horizontal, title_, false, {});
    positionSlider->setDisplayTitle(false);
    horizontalSlider->setDisplayTitle(false);
    buttonLook.onText = "3D";
    buttonLook.offText = "2D";
    buttonLook.mainColor = mainColor;
    buttonLook.isGrey = isGrey;
    // The button starts from the window's own default mode.
    visualisationButton->setToggleState(window->threeD, juce::dontSendNotification);
    visualisationButton->onClick = [this] { updateVisualisationMode(); };
    visualisationButton->setLookAndFeel(&buttonLook);
    addAndMakeVisible(window);
    addAndMakeVisible(positionSlider);
    addAndMakeVisible(horizontalSlider);
    addAndMakeVisible(visualisationButton);
    positionSlider->setUseMargins(true, false, false, false);
    horizontalSlider->setUseMargins(false, false);
    horizontalSlider->setIsHorizontal(true, false);
}

TableViewContainer::~TableViewContainer()
{
    // The button is detached from buttonLook before anything is deleted, since JUCE expects a
    // LookAndFeel not to be destroyed while a component still uses it.
    visualisationButton->setLookAndFeel(nullptr);
    delete positionSlider;
    delete horizontalSlider;
    delete window;
    delete visualisationButton;
}

void TableViewContainer::attach(juce::AudioProcessorValueTreeState& state)
{
    window->treeState = &state;
    positionSlider->attach(state);
    horizontalSlider->attach(state);
    // Each Parameter is resolved by name to its host parameter and to the kernel's live value
    // buffer; a null parameter leaves both null.
    window->positionHostParameter = hostOf(state, positionParameter);
    window->horizontalHostParameter = hostOf(state, horizontalParameter);
    window->livePosition = LiveValue::bufferFor(state, positionParameter);
    window->liveHorizontal = LiveValue::bufferFor(state, horizontalParameter);
}

void TableViewContainer::update()
{
    window->update();
    positionSlider->update();
    horizontalSlider->update();
}

void TableViewContainer::setMainColor(juce::Colour colour)
{
    // The colour is passed to the button look, the window and both sliders, then the button and
    // window are repainted.
    UIContainer::setMainColor(colour);
    buttonLook.mainColor = colour;
    window->colour = colour;
    positionSlider->setMainColor(colour);
    horizontalSlider->setMainColor(colour);
    visualisationButton->repaint();
    window->repaint();
}

void TableViewContainer::handOver(float* table, int* frameCount, bool* reload, bool* mode)
{
    window->tableData = table;
    window->frameCountSource = frameCount;
    window->reloadFlag = reload;
    // The table's shape counts from now on, whether or not the product's reload flag is up:
    // a table read with the count of another one is read past its end.
    window->takeFrameCount();
    // takeFrameCount has dropped the paths; the repaint rebuilds them from the new table.
    window->repaint();
    modeFlag = mode;
    // The button is set with a synchronous notification: if its state changes, onClick runs
    // updateVisualisationMode at once, which sets the window's mode and raises the reload flag. If
    // it already matches, the window keeps the mode the button was started from.
    if (modeFlag != nullptr)
        visualisationButton->setToggleState(*modeFlag, juce::sendNotificationSync);
}

void TableViewContainer::updateVisualisationMode()
{
    // The button's state is copied to the product's mode flag and to the window.
    const bool state = visualisationButton->getToggleState();
    if (modeFlag != nullptr)
        *modeFlag = state;
    window->setVisualisationMode(state);
}

void TableViewContainer::mouseDown(const juce::MouseEvent& event)
{
    // Only a new right click with a delegate present is handled. Both parameters go to the
    // delegate, a null one with an empty display name.
    if (!isNewRightClick(event) || delegate == nullptr)
        return;
    const auto record = [](Parameter* p)
    { return ControlParameter(p != nullptr ? juce::String(convertStringForDisplay(p->name)) : juce::String(), p); };
    delegate->onRightClickOnControl({ record(positionParameter), record(horizontalParameter) });
}

void TableViewContainer::resized()
{
    UIContainer::resized();
    const float l = getLeftMargin();
    const float t = getTopMargin();
    const float cw = static_cast<float>(getWidth()) - l - getRightMargin();
    const float ch = static_cast<float>(getHeight()) - t - getBottomMargin();
    // Both shares are taken of the content width: the wavetable's 0.11 and 0.09 of 400 px give a
    // 44 px side column and a 36 px bottom row.
    const float side = sideShare * cw;
    const float bottom = bottomShare * cw;
    // The window takes what is left; the position slider fills the side column at the window's
    // height.
    window->setBounds(static_cast<int>(l), static_cast<int>(t), static_cast<int>(cw - side),
                      static_cast<int>(ch - bottom));
    positionSlider->setBounds(static_cast<int>(l + cw - side), static_cast<int>(t), static_cast<int>(side),
                              static_cast<int>(ch - bottom));
    // The row below the window keeps a gap of one horizontal margin to it (half the vertical
    // margin, so the row stays inside the control), as the button keeps half a margin on each
    // side in its column.
    horizontalSlider->setBounds(static_cast<int>(l), static_cast<int>(l + t + ch - bottom), static_cast<int>(cw - side),
                                static_cast<int>(bottom));
    // The button sits in the side column below the position slider, level with the horizontal
    // slider.
    visualisationButton->setBounds(static_cast<int>(l + cw - side + 0.5f * l), static_cast<int>(l + t + ch - bottom),
                                   static_cast<int>(side - l), static_cast<int>(bottom));
}

// Up to six frames, 3D at first, with side and bottom shares 0.11 and 0.09.
WavetableViewContainer::WavetableViewContainer(Parameter* position, Parameter* horizontal, std::string title_)
    : TableViewContainer(new WavetableWindow(), position, horizontal, std::move(title_), 0.11f, 0.09f)
{
}

void WavetableViewContainer::setIsGrey(bool grey)
{
    // The grey state goes to the container, the button look, the window and both sliders.
    UIContainer::setIsGrey(grey);
    buttonLook.isGrey = grey;
    window->isGrey = grey;
    positionSlider->setIsGrey(grey);
    horizontalSlider->setIsGrey(grey);
}

void WavetableViewContainer::setWavetableData(float* table, int* frameCount, bool* reload, bool* mode)
{
    handOver(table, frameCount, reload, mode);
}

TableWaveshaperViewContainer::TableWaveshaperViewContainer(Parameter* position, Parameter* horizontal,
                                                           Parameter* symmetry, std::string title_)
    : TableViewContainer(new TableWaveshaperWindow(), position, horizontal, std::move(title_), 0.06f, 0.05f)
{
    // Owned; deleted in the destructor.
    symmetrySwitch = new OnOffContainer(symmetry, "jouj", { "Asym", "Sym" });
    symmetrySwitch->setDisplayTitle(false);
    addAndMakeVisible(symmetrySwitch);
}

TableWaveshaperViewContainer::~TableWaveshaperViewContainer()
{
    delete symmetrySwitch;
}

void TableWaveshaperViewContainer::attach(juce::AudioProcessorValueTreeState& state)
{
    TableViewContainer::attach(state);
    symmetrySwitch->attach(state);
}

void TableWaveshaperViewContainer::update()
{
    TableViewContainer::update();
    symmetrySwitch->update();
}

void TableWaveshaperViewContainer::setMainColor(juce::Colour colour)
{
    TableViewContainer::setMainColor(colour);
    symmetrySwitch->setMainColor(colour);
    // The button's look-and-feel is set again after the base has changed buttonLook's colour.
    visualisationButton->setLookAndFeel(&buttonLook);
}

void TableWaveshaperViewContainer::resized()
{
    TableViewContainer::resized();
    const double cw = static_cast<double>(getWidth()) - getLeftMargin() - getRightMargin();
    const double ch = static_cast<double>(getHeight()) - getTopMargin() - getBottomMargin();
    // The switch is placed from the container's origin at fixed shares of the content size: with
    // cw = 400 and ch = 300 it is 32 by 36 px at (12, 15).
    symmetrySwitch->setBounds(static_cast<int>(0.04 * ch), static_cast<int>(0.05 * ch), static_cast<int>(0.08 * cw),
                              static_cast<int>(0.12 * ch));
}

void TableWaveshaperViewContainer::setTableData(float* table, int* frameCount, bool* reload, bool* mode,
                                                bool* tableChanged)
{
    // window always holds the TableWaveshaperWindow created in this class's constructor; the flag
    // is set before handOver repaints.
    static_cast<TableWaveshaperWindow*>(window)->tableChangedFlag = tableChanged;
    handOver(table, frameCount, reload, mode);
}
