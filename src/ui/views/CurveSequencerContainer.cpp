/*
 * Edits a row of steps, each with a level and, when the container gets twice stepCount parameters,
 * a curve mode drawn as an icon in a footer. Steps listen to their tree parameters, store what
 * parameterChanged reports in atomics, and repaint only from update. The grid lies in front of the
 * steps and takes every touch: the shape area sets levels, and the footer copies or cycles modes.
 * Every write of a press goes through the grid's UserEdit, which all steps share. The container
 * polls the live playhead, and when a step reports its value, hands the step before it the end of
 * its ramp.
 */
#include "ui/views/CurveSequencerContainer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "dsp/kernel/LiveValues.h"
#include "dsp/parameters/Parameter.h"
#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/UIContainerDelegate.h"
#include "ui/kit/UserEdit.h"

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

/** A curve parameter's value as a mode: rounded half away from zero. */
int modeOf(float value)
{
    // Clamped before rounding so huge values cannot overflow the int; NaN and infinities give 0.
    // Rounding is half away from zero: 2.5 gives 3 and -2.5 gives -3.
    return std::isfinite(value) ? static_cast<int>(std::lround(std::clamp(value, -1000.0f, 1000.0f))) : 0;
}

float plainOf(const juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1(parameter.getValue());
}

/** Through the drag's edit when there is one, else as a write of its own. */
void assignPlain(UserEdit* edit, juce::RangedAudioParameter* parameter, float plain)
{
    // With an edit, the write joins that edit's undo step; without one, a temporary UserEdit
    // writes it alone.
    if (edit != nullptr)
        edit->writePlain(parameter, plain);
    else
        UserEdit().writePlain(parameter, plain);
}
} // namespace

// ---------------------------------------------------------------------------------------------

void CurveSequencerStepFooter::paint(juce::Graphics& g)
{
    g.fillAll(isGrey ? colour.withAlpha(0.2f) : colour);
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    const float top = 0.25f * height;
    const float bottom = 0.75f * height;
    // The icon is half the footer's width or 1.5 times its middle half, whichever is smaller. A 60
    // x 40 footer gives an icon 30 wide, from x 15 to 45, with end circles of radius 6.
    const float iconWidth = std::min(0.5f * width, 1.5f * (bottom - top));
    const float left = (width - iconWidth) / 2.0f;
    const float right = left + iconWidth;
    const float radius = iconWidth / 5.0f;
    const float mid = (top + bottom) / 2.0f;

    juce::Path icon;
    // Loaded atomically because parameterChanged stores it.
    switch (curveMode.load())
    {
        case Hold:
            icon.startNewSubPath(left, bottom);
            icon.lineTo(left, top);
            icon.lineTo(right, top);
            icon.lineTo(right, bottom);
            break;
        case RampToNext:
            // Circles at both ends joined by a level line.
            icon.addCentredArc(left, mid, radius, radius, 0.0f, 0.0f, -pi, true);
            icon.addCentredArc(right, mid, radius, radius, 0.0f, pi, 0.0f, true);
            icon.startNewSubPath(right, mid);
            icon.lineTo(left, mid);
            break;
        case RampUp:
            icon.startNewSubPath(left, bottom);
            icon.lineTo(right, top);
            break;
        case RampDown:
            icon.startNewSubPath(left, top);
            icon.lineTo(right, bottom);
            break;
        case EaseToNext:
            icon.addCentredArc(left, bottom, radius, radius, 0.0f, 0.0f, -pi, true);
            icon.addCentredArc(right, top, radius, radius, 0.0f, pi, 0.0f, true);
            icon.startNewSubPath(left, bottom);
            // Eleven points along a half sine from bottom left to top right; u 0.5 lands at mid
            // height.
            for (int i = 0; i <= 10; ++i)
            {
                const float u = static_cast<float>(i) / 10.0f;
                icon.lineTo(left + u * (right - left),
                            bottom + (0.5f * std::sin(pi * u - pi / 2.0f) + 0.5f) * (top - bottom));
            }
            icon.lineTo(right, top);
            break;
        // An unknown mode keeps the background and draws no icon.
        default:
            return;
    }
    g.setColour(isGrey ? juce::Colours::white.withAlpha(0.4f) : juce::Colours::white);
    g.strokePath(icon, juce::PathStrokeType(CommonLookAndFeel::getLineWidth(*this)));
}

void CurveSequencerStepFooter::setColor(juce::Colour newColour)
{
    colour = newColour;
    repaint();
}

void CurveSequencerStepFooter::setIsGrey(bool grey)
{
    isGrey = grey;
    repaint();
}

// ---------------------------------------------------------------------------------------------

CurveSequencerStep::CurveSequencerStep(int index_, Parameter* level, Parameter* curve, float ratio)
    : stepShapeRatio(ratio), index(index_)
{
    parameters[0] = level;
    parameters[1] = curve;
    // Each parameter's name becomes the identifier attach looks up in the tree. A null parameter
    // leaves its settings, and later its host parameter, null.
    if (level != nullptr)
        valueSettings = new XYControlView::ParameterSettings { level->min, level->max, level->name };
    if (curve != nullptr)
        curveSettings = new XYControlView::ParameterSettings { curve->min, curve->max, curve->name };
    footer = new CurveSequencerStepFooter();
    addAndMakeVisible(footer);
    // This also stops the footer from taking clicks, so every touch goes to the grid.
    setInterceptsMouseClicks(false, false);
}

CurveSequencerStep::~CurveSequencerStep()
{
    // First, so that no callback from another thread reaches a step being taken apart.
    listeners.removeAll();
    delete valueSettings;
    delete curveSettings;
    delete footer;
}

void CurveSequencerStep::attach(juce::AudioProcessorValueTreeState& state)
{
    // Only the first call counts, so listeners are never added twice.
    if (treeState != nullptr)
        return;
    treeState = &state;
    if (valueSettings != nullptr)
        valueParameter = state.getParameter(valueSettings->parameterId);
    if (curveSettings != nullptr)
        curveParameter = state.getParameter(curveSettings->parameterId);
    if (valueParameter != nullptr)
    {
        listeners.add(state, valueSettings->parameterId);
        // Seeds the shown values from the tree, because listeners report only later changes.
        plainValue.store(plainOf(*valueParameter));
    }
    if (curveParameter != nullptr)
    {
        listeners.add(state, curveSettings->parameterId);
        curveMode.store(modeOf(plainOf(*curveParameter)));
        footer->curveMode.store(curveMode.load());
    }
    // Makes the first update repaint and report the value to the delegate.
    needsRepaint.store(true);
}

void CurveSequencerStep::parameterChanged(const juce::String& parameterID, float newValue)
{
    // Compared against the identifiers' own characters: no allocation on the audio thread.
    if (valueSettings != nullptr && parameterID == valueSettings->parameterId.c_str())
    {
        // The tree's listeners pass plain values, the same units plainValue keeps.
        plainValue.store(newValue);
    }
    else if (curveSettings != nullptr && parameterID == curveSettings->parameterId.c_str())
    {
        curveMode.store(modeOf(newValue));
        footer->curveMode.store(modeOf(newValue));
    }
    // Set for any identifier; the repaint itself waits for update.
    needsRepaint.store(true);
}

void CurveSequencerStep::update()
{
    // exchange reads and clears in one step, so a change stored during the repaint sets the flag
    // again and is not lost. The delegate then moves the previous step's ramp end to this value.
    if (needsRepaint.exchange(false))
    {
        repaint();
        footer->repaint();
        if (delegate != nullptr)
            delegate->onValueSet(index, getValue());
    }
    else if (!isGrey && blink.tick())
    {
        // A blink frame advances only on polls with no pending change.
        repaint();
    }
}

float CurveSequencerStep::getValue() const
{
    // Example: with range -1..1, a plain 0.5 gives 0.75; setStepsRange keeps the two bounds apart.
    return (plainValue.load() - rangeMin) / (rangeMax - rangeMin);
}

void CurveSequencerStep::setValue(float newValue)
{
    // The inverse of getValue: 0.75 over -1..1 gives 0.5. Stored locally first so the step shows
    // it before the tree reports back.
    const float plain = newValue * (rangeMax - rangeMin) + rangeMin;
    plainValue.store(plain);
    assignPlain(edit, valueParameter, plain);
}

void CurveSequencerStep::setCurve(int mode)
{
    curveMode.store(mode);
    footer->curveMode.store(mode);
    // The mode is written as its plain number.
    assignPlain(edit, curveParameter, static_cast<float>(mode));
}

void CurveSequencerStep::setRange(float newRange)
{
    range = newRange;
    repaint();
}

void CurveSequencerStep::setColor(juce::Colour newColour)
{
    colour = newColour;
    footer->setColor(newColour);
}

void CurveSequencerStep::setIsGrey(bool grey)
{
    isGrey = grey;
    footer->setIsGrey(grey);
    repaint();
}

void CurveSequencerStep::blinkStep(float frames)
{
    blink.start(frames);
}

void CurveSequencerStep::setStepsRange(float min, float max)
{
    // Equal or non-finite bounds are refused and the old range stays.
    if (!(max != min) || !std::isfinite(min) || !std::isfinite(max))
        return;
    rangeMin = min;
    rangeMax = max;
}

void CurveSequencerStep::resized()
{
    // With height 200 and ratio 0.88, the shape takes 176 pixels and the footer the last 24.
    shapeHeight = stepShapeRatio * static_cast<float>(getHeight());
    footer->setBounds(0, static_cast<int>(shapeHeight), getWidth(),
                      static_cast<int>((1.0f - stepShapeRatio) * static_cast<float>(getHeight())));
}

void CurveSequencerStep::paint(juce::Graphics& g)
{
    const float width = static_cast<float>(getWidth());
    const float lineWidth = CommonLookAndFeel::getLineWidth(*this);
    const float v = getValue();
    // s is the level at the left edge and t at the right. Hold keeps v to v, the to-next modes end
    // at nextValue, RampUp climbs from v to 1, and RampDown falls from 1 to v.
    float s = v;
    float t = v;
    switch (curveMode.load())
    {
        case CurveSequencerStepFooter::RampToNext:
        case CurveSequencerStepFooter::EaseToNext:
            t = nextValue;
            break;
        case CurveSequencerStepFooter::RampUp:
            t = 1.0f;
            break;
        case CurveSequencerStepFooter::RampDown:
            s = 1.0f;
            break;
        default:
            break;
    }

    juce::Path shape;
    shape.startNewSubPath(0.0f, (1.0f - s) * shapeHeight);
    // Twenty-one points blend s into t along a half sine.
    if (curveMode.load() == CurveSequencerStepFooter::EaseToNext)
        for (int i = 0; i <= 20; ++i)
        {
            const float u = static_cast<float>(i) / 20.0f;
            const float e = 0.5f * std::sin(pi * u - pi / 2.0f) + 0.5f;
            shape.lineTo(u * width, ((1.0f - e) * (1.0f - s) + e * (1.0f - t)) * shapeHeight);
        }
    shape.lineTo(width, (1.0f - t) * shapeHeight);
    g.setColour(isGrey ? colour.withAlpha(0.2f) : colour);
    g.strokePath(shape, juce::PathStrokeType(1.5f * lineWidth));

    // Closed down to the fill reference, so the gradient fills between the curve and that level.
    shape.lineTo(width, (1.0f - fillReference) * shapeHeight);
    shape.lineTo(0.0f, (1.0f - fillReference) * shapeHeight);
    shape.closeSubPath();
    g.setGradientFill(juce::ColourGradient(colour.withAlpha(isGrey ? 0.2f : 0.5f), 0.0f, shapeHeight / 2.0f,
                                           colour.withAlpha(isGrey ? 0.05f : 0.2f), 0.0f, shapeHeight, false));
    g.fillPath(shape);
    // The blink flash covers the whole step, footer included, at the blink's current alpha.
    g.setColour(juce::Colours::white.withAlpha(blink.alpha));
    g.fillRect(getLocalBounds());

    if (isGrey)
        return;
    // A bar centred on the value, range times the shape height long: range 0.2 with a 176-pixel
    // shape gives 17.6 pixels either side.
    if (range > 0.0f)
    {
        const float y = (1.0f - v) * shapeHeight;
        const float half = range * shapeHeight / 2.0f;
        juce::Path bar;
        bar.startNewSubPath(width / 2.0f, y - half);
        bar.lineTo(width / 2.0f, y + half);
        g.setColour(colour.brighter(0.3f).withAlpha(0.7f));
        g.strokePath(bar, juce::PathStrokeType(8.0f * lineWidth, juce::PathStrokeType::curved,
                                               juce::PathStrokeType::rounded));
    }
    // A negative position means the playhead is in another step; the dot sits at the playhead's
    // level.
    if (playheadPosition >= 0.0f)
    {
        g.setColour(Tolven::white);
        g.fillRect(width * playheadPosition - lineWidth / 2.0f, 0.0f, lineWidth, static_cast<float>(getHeight()));
        const float diameter = 8.0f * lineWidth;
        g.fillEllipse(width * playheadPosition - diameter / 2.0f,
                      (1.0f - playheadLevel) * shapeHeight - diameter / 2.0f, diameter, diameter);
    }
}

// ---------------------------------------------------------------------------------------------

CurveSequencerGrid::CurveSequencerGrid() : labelFont(Tolven::getFontLight())
{
    lines = {
        { 1.0f, "1", false, 0.4f },           { 0.75f, "3/4", false, 0.4f }, { 2.0f / 3.0f, "2/3", false, 0.4f },
        { 0.5f, "1/2", false, 0.4f },         { 1.0f / 3.0f, "1/3", false, 0.4f },
        { 0.25f, "1/4", false, 0.4f },        { 0.0f, "0", false, 0.4f },
    };
    addMissingLabels();
}

CurveSequencerGrid::~CurveSequencerGrid()
{
    for (auto* label : labels)
        delete label;
}

void CurveSequencerGrid::addMissingLabels()
{
    // Labels are only ever added. setLines hides them all first, and paint shows the ones whose
    // line lies in view.
    while (labels.size() < lines.size())
    {
        auto* label = new juce::Label();
        label->setJustificationType(juce::Justification::right);
        label->setFont(labelFont);
        label->setInterceptsMouseClicks(false, false);
        label->setColour(juce::Label::textColourId, juce::Colours::white);
        addChildComponent(label);
        labels.push_back(label);
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        labels[i]->setText(lines[i].text, juce::dontSendNotification);
}

void CurveSequencerGrid::setLines(std::vector<Line> newLines)
{
    lines = std::move(newLines);
    for (auto* label : labels)
    {
        label->setText({}, juce::dontSendNotification);
        label->setVisible(false);
    }
    addMissingLabels();
    // Also true for an empty list; paint then strokes every line in one pass.
    sameAlpha = std::all_of(lines.begin(), lines.end(),
                            [this](const Line& line) { return line.alpha == lines.front().alpha; });
    repaint();
}

void CurveSequencerGrid::setLength(int newLength)
{
    length = newLength;
    repaint();
}

void CurveSequencerGrid::setAmount(float newAmount)
{
    amount = newAmount;
    repaint();
}

float CurveSequencerGrid::displayLevel(float lineValue) const
{
    return referenceValue + (lineValue - referenceValue) / std::max(amount, 0.01f);
}

float CurveSequencerGrid::snapped(float level) const
{
    if (!snap)
        return level;
    // Starting from 1 means a level with no line closer than 1 snaps to 1; ties keep the earlier
    // line. With amount 1, reference 0 and the default lines, 0.6 snaps to 2/3.
    float result = 1.0f;
    float best = 1.0f;
    for (const auto& line : lines)
    {
        const float d = displayLevel(line.value);
        if (std::abs(level - d) < best)
        {
            best = std::abs(level - d);
            result = d;
        }
    }
    return result;
}

bool CurveSequencerGrid::isTouchingFooter(juce::Point<int> point) const
{
    const float f = static_cast<float>(getHeight()) * stepShapeRatio;
    // True below the shape area; a grid with no shape height never reports the footer.
    return f > 0.0f && (f - static_cast<float>(point.y)) / f < 0.0f;
}

int CurveSequencerGrid::getTouchIndex(int x) const
{
    if (getWidth() <= 0 || length < 1)
        return 0;
    // Example: width 800, length 16 and x 130 give floor(2.6) = 2. Points outside the grid clamp
    // to the first or last step.
    const int i = static_cast<int>(std::floor(static_cast<float>(length) * static_cast<float>(x) / static_cast<float>(getWidth())));
    return std::clamp(i, 0, length - 1);
}

Parameter* CurveSequencerGrid::getParameterForTouchEvent(const juce::MouseEvent& event) const
{
    const auto point = event.getEventRelativeTo(const_cast<CurveSequencerGrid*>(this)).getPosition();
    const auto i = static_cast<std::size_t>(getTouchIndex(point.x));
    if (i >= steps.size())
        return nullptr;
    // Index 1 is the curve parameter and 0 the level; either may be null.
    return steps[i]->parameters[isTouchingFooter(point) ? 1 : 0];
}

void CurveSequencerGrid::resized()
{
    labelFont = Tolven::getFontLight().withHeight(0.06f * static_cast<float>(getHeight()));
    for (auto* label : labels)
        label->setFont(labelFont);
}

void CurveSequencerGrid::paint(juce::Graphics& g)
{
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    const float f = height * stepShapeRatio;
    const float r = referenceValue;
    const float fontHeight = labelFont.getHeight();
    juce::Path path;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const auto& line = lines[i];
        const float y = (1.0f - r) * f + (r - line.value) * f / std::max(amount, 0.01f);
        if (!(y <= f))
        {
            labels[i]->setVisible(false);
            continue;
        }
        // With differing alphas each line is stroked on its own; otherwise path collects them all
        // and is stroked once below.
        if (!sameAlpha)
            path.clear();
        path.startNewSubPath(0.0f, y);
        path.lineTo(width, y);
        if (!sameAlpha)
        {
            g.setColour(juce::Colours::white.withAlpha(isGrey ? 0.1f : line.alpha * 0.8f));
            g.strokePath(path, juce::PathStrokeType(0.5f));
        }
        const float yl = line.labelBelowLine ? y : y - 1.5f * fontHeight;
        labels[i]->setBounds(0, static_cast<int>(yl), getWidth(), static_cast<int>(2.0f * fontHeight));
        labels[i]->setVisible(true);
    }
    if (sameAlpha && !lines.empty())
    {
        g.setColour(juce::Colours::white.withAlpha(isGrey ? 0.1f : lines.front().alpha * 0.8f));
        g.strokePath(path, juce::PathStrokeType(0.5f));
    }

    juce::Path separators;
    // One separator at each step's left edge, plus the line between shapes and footers; a length
    // of 0 draws no separators.
    for (int i = 0; i < length; ++i)
    {
        const float x = static_cast<float>(i) * (width / static_cast<float>(length));
        separators.startNewSubPath(x, 0.0f);
        separators.lineTo(x, height);
    }
    separators.startNewSubPath(0.0f, f);
    separators.lineTo(width, f);
    const float rectLine = CommonLookAndFeel::getRectLineWidth(*this);
    g.setColour(isGrey ? juce::Colours::white.withAlpha(0.4f) : juce::Colours::white);
    g.strokePath(separators, juce::PathStrokeType(rectLine));
    g.drawRect(0.0f, 0.0f, width, height, rectLine);
}

void CurveSequencerGrid::mouseDown(const juce::MouseEvent& event)
{
    if (!event.mods.isLeftButtonDown())
        return;
    edit.begin(treeState);
    touchPoint = event.getPosition();
    // Whether the press is in the footer or the shape is decided here and holds for the whole
    // drag.
    touchingFooter = isTouchingFooter(touchPoint);
    touchedIndex = getTouchIndex(touchPoint.x);
    // The press itself already sets the step under the pointer.
    handleDrag(touchPoint);
}

void CurveSequencerGrid::mouseDrag(const juce::MouseEvent& event)
{
    if (!event.mods.isLeftButtonDown())
        return;
    handleDrag(event.getPosition());
}

void CurveSequencerGrid::handleDrag(juce::Point<int> point)
{
    const auto index = static_cast<std::size_t>(getTouchIndex(point.x));
    if (index >= steps.size() || getHeight() <= 0)
        return;
    if (touchingFooter)
    {
        // A footer drag copies the pressed step's mode to each step the pointer crosses; the
        // pressed step itself changes only on release.
        if (static_cast<int>(index) != touchedIndex && touchedIndex >= 0
            && static_cast<std::size_t>(touchedIndex) < steps.size())
            steps[index]->setCurve(steps[static_cast<std::size_t>(touchedIndex)]->getCurveMode());
        return;
    }
    const float f = static_cast<float>(getHeight()) * stepShapeRatio;
    // The level is the height above the footer edge as a share of the shape area: f 176 and y 44
    // give 0.75, which is then snapped to the grid.
    const float level = std::clamp((f - static_cast<float>(point.y)) / f, 0.0f, 1.0f);
    steps[index]->setValue(snapped(level));
}

void CurveSequencerGrid::mouseUp(const juce::MouseEvent& event)
{
    // A right-button release only closes the edit.
    if (event.mods.isRightButtonDown())
    {
        edit.end();
        return;
    }
    // Releasing over the same footer that was pressed cycles that step's mode forward. EaseToNext
    // and above, or any mode below 0, wrap to 0.
    if (touchingFooter && getTouchIndex(event.getPosition().x) == touchedIndex && touchedIndex >= 0
        && static_cast<std::size_t>(touchedIndex) < steps.size())
    {
        auto* step = steps[static_cast<std::size_t>(touchedIndex)];
        const int mode = step->getCurveMode();
        step->setCurve(mode >= 0 && mode < CurveSequencerStepFooter::EaseToNext ? mode + 1 : 0);
    }
    touchingFooter = false;
    edit.end();
}

// ---------------------------------------------------------------------------------------------

CurveSequencerContainer::CurveSequencerContainer(Parameter* first, std::vector<Parameter*> related, std::string title_)
    : UIContainer(first, std::move(title_))
{
    related.insert(related.begin(), first);
    // Exactly twice stepCount parameters means the second half are curves, and the footer takes
    // the lowest 12 percent. Otherwise there are no curves and missing levels stay null.
    const bool withCurves = related.size() == 2 * stepCount;
    stepShapeRatio = withCurves ? 0.88f : 1.0f;
    grid = new CurveSequencerGrid();
    grid->stepShapeRatio = stepShapeRatio;
    for (int i = 0; i < stepCount; ++i)
    {
        const auto at = static_cast<std::size_t>(i);
        auto* level = at < related.size() ? related[at] : nullptr;
        auto* curve = withCurves ? related[at + stepCount] : nullptr;
        auto* step = new CurveSequencerStep(i, level, curve, stepShapeRatio);
        step->delegate = this;
        // Sharing the grid's edit puts every step write of one drag into a single undo step.
        step->edit = &grid->edit;
        steps.push_back(step);
        grid->steps.push_back(step);
        addAndMakeVisible(step);
    }
    // Added last, so it lies in front of the steps and takes the mouse.
    addAndMakeVisible(grid);
    needsUpdate = true;
}

CurveSequencerContainer::~CurveSequencerContainer()
{
    for (auto* step : steps)
        delete step;
    delete grid;
}

void CurveSequencerContainer::attach(juce::AudioProcessorValueTreeState& state)
{
    grid->treeState = &state;
    for (auto* step : steps)
        step->attach(state);
}

void CurveSequencerContainer::setMainColor(juce::Colour colour)
{
    mainColor = colour;
    for (auto* step : steps)
        step->setColor(colour);
    // updateColors then recolours each step by its index and the resolution.
    updateColors();
}

void CurveSequencerContainer::setIsGrey(bool grey)
{
    UIContainer::setIsGrey(grey);
    for (auto* step : steps)
        step->setIsGrey(grey);
    grid->isGrey = grey;
    grid->repaint();
}

void CurveSequencerContainer::update()
{
    // The playhead is updated first, then each step applies its pending parameter changes.
    updatePlayhead();
    for (auto* step : steps)
        step->update();
}

void CurveSequencerContainer::updatePlayhead()
{
    if (isGrey || livePlayhead == nullptr)
        return;
    // The buffer holds the position in steps and the level; position 3.25 puts the playhead a
    // quarter of the way into step 3.
    const float position = LiveValues::load(livePlayhead);
    const float level = LiveValues::load(livePlayhead + 1);
    if (!std::isfinite(position) || position < 0.0f || position >= static_cast<float>(steps.size()))
        return;
    const auto k = static_cast<std::size_t>(std::floor(position));
    auto* step = steps[k];
    // The previous step's playhead is cleared only when the playhead has moved to another step.
    if (lastPlayheadStep != nullptr && lastPlayheadStep != step)
    {
        lastPlayheadStep->playheadPosition = -1.0f;
        lastPlayheadStep->repaint();
    }
    const float inside = position - static_cast<float>(k);
    if (step->playheadPosition != inside || step->playheadLevel != level)
    {
        step->playheadPosition = inside;
        step->playheadLevel = level;
        step->repaint();
    }
    lastPlayheadStep = step;
}

CurveSequencerStep* CurveSequencerContainer::stepBefore(int index) const
{
    // Step 0 wraps to the last active step, not the last existing one.
    return steps[static_cast<std::size_t>(index == 0 ? sequencerLength - 1 : index - 1)];
}

void CurveSequencerContainer::onValueSet(int index, float value)
{
    if (index < 0 || index >= stepCount)
        return;
    auto* before = stepBefore(index);
    // RampDown steps start at 1, so the step before ends there rather than at this step's value.
    before->nextValue = steps[static_cast<std::size_t>(index)]->getCurveMode() == CurveSequencerStepFooter::RampDown
                            ? 1.0f
                            : value;
    before->repaint();
}

void CurveSequencerContainer::mouseDown(const juce::MouseEvent& event)
{
    if (!isNewRightClick(event) || delegate == nullptr)
        return;
    if (auto* target = grid->getParameterForTouchEvent(event))
        delegate->onRightClickOnControl({ ControlParameter(juce::String(target->name), target) });
}

void CurveSequencerContainer::resized()
{
    UIContainer::resized();
    const float left = getLeftMargin();
    const float top = getTopMargin();
    const int x = static_cast<int>(left);
    const int y = static_cast<int>(labelHeight + top);
    const int w = static_cast<int>(static_cast<float>(getWidth()) - (left + getRightMargin()));
    const int h = static_cast<int>(static_cast<float>(getHeight()) - labelHeight - (top + getBottomMargin()));
    grid->setBounds(x, y, w, h);
    // Steps share the width by active length and are rounded up so no gap shows. With w 800 and 12
    // active steps, each is 66.67 wide and drawn 67. Steps past the length are hidden.
    const float stepWidth = static_cast<float>(w) / static_cast<float>(sequencerLength);
    for (int i = 0; i < stepCount; ++i)
    {
        auto* step = steps[static_cast<std::size_t>(i)];
        step->setBounds(static_cast<int>(std::floor(stepWidth * static_cast<float>(i)) + left), y,
                        static_cast<int>(std::ceil(stepWidth)), h);
        step->setVisible(i < sequencerLength);
    }
}

void CurveSequencerContainer::setSequencerLength(int length)
{
    // A new length moves the wrap point, so every active step's predecessor gets its end level
    // again before the layout is redone.
    sequencerLength = std::clamp(length, 1, stepCount);
    grid->setLength(sequencerLength);
    for (int i = 0; i < sequencerLength; ++i)
    {
        auto* step = steps[static_cast<std::size_t>(i)];
        stepBefore(i)->nextValue = step->getCurveMode() == CurveSequencerStepFooter::RampDown ? 1.0f : step->getValue();
    }
    resized();
}

void CurveSequencerContainer::setResolution(float newResolution)
{
    resolution = newResolution;
    updateColors();
    repaint();
}

void CurveSequencerContainer::setAmount(float newAmount)
{
    grid->setAmount(newAmount);
}

void CurveSequencerContainer::setRandomness(float newRandomness)
{
    randomness = newRandomness;
    // The randomness sets the length of each step's range bar.
    for (auto* step : steps)
        step->setRange(newRandomness);
}

void CurveSequencerContainer::setSnap(bool snap)
{
    grid->snap = snap;
}

void CurveSequencerContainer::setLines(std::vector<CurveSequencerGrid::Line> lines)
{
    grid->setLines(std::move(lines));
}

void CurveSequencerContainer::setStepsRange(float min, float max)
{
    for (auto* step : steps)
    {
        step->setStepsRange(min, max);
        step->repaint();
    }
}

void CurveSequencerContainer::setReferecenceValues(float gridReference, float fillReference)
{
    // The grid reference centres the line spreading and is what reset writes; the fill reference
    // bounds each step's fill.
    grid->referenceValue = gridReference;
    for (auto* step : steps)
        step->fillReference = fillReference;
}

void CurveSequencerContainer::blinkStep(int index)
{
    if (index < 0 || index >= stepCount)
        return;
    // 12 frames per beat at one step a beat; below a resolution of 1/16 (or none at all) the
    // flash keeps the length of the coarsest grouping instead of lasting for ever.
    const float frames = resolution > 1.0f / 16.0f ? std::max(12.0f / resolution, 1.0f) : 192.0f;
    // Resolution 0.25 gives 48 frames and 1/8 gives 96; at 12 or above a flash lasts a single
    // frame.
    steps[static_cast<std::size_t>(index)]->blinkStep(frames);
}

void CurveSequencerContainer::reset()
{
    // The reference value is used as a normalized step value and written through the grid's shared
    // edit.
    for (auto* step : steps)
        step->setValue(grid->referenceValue);
}

void CurveSequencerContainer::updateColors()
{
    // Each step's colour depends on its index and the resolution, chosen between the main colour
    // and its darker shade.
    for (std::size_t i = 0; i < steps.size(); ++i)
        steps[i]->setColor(SequencerLook::colourOf(static_cast<int>(i), resolution, mainColor, mainColor.darker(0.3f)));
}
