#include "ui/views/XYControlView.h"

#include <algorithm>
#include <cmath>

#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/UserEdit.h"

void XYControlView::update()
{
    if (takeRepaintRequest())
        repaint();
}

void XYControlView::updateValue(float normalised, juce::RangedAudioParameter* hostParameter,
                                ParameterSettings* settings)
{
    if (hostParameter == nullptr || settings == nullptr)
        return;
    writePlain(hostParameter, settings->min + normalised * (settings->max - settings->min));
}

void XYControlView::writePlain(juce::RangedAudioParameter* hostParameter, float plain)
{
    // A drag held past an edge repeats its value: the host hears only changes.
    const float normalised = hostParameter->convertTo0to1(plain);
    if (normalised != hostParameter->getValue())
        edit.write(hostParameter, normalised);
}

float XYControlView::plainValue(const juce::RangedAudioParameter* hostParameter, float fallback)
{
    if (hostParameter == nullptr)
        return fallback;
    // A float parameter holds its plain value exactly, while its normalised value may lie on
    // the host's grid; every other kind is read back through its own range.
    if (const auto* floatParameter = dynamic_cast<const juce::AudioParameterFloat*>(hostParameter))
        return floatParameter->get();
    return hostParameter->convertFrom0to1(hostParameter->getValue());
}

void XYControlView::updateLocation(float value, std::atomic<float>* position, ParameterSettings* settings)
{
    // A host may send NaN: the pad stays where the last number put it.
    if (position == nullptr || settings == nullptr || !std::isfinite(value))
        return;
    position->store((value - settings->min) / (settings->max - settings->min), std::memory_order_relaxed);
}

void XYControlView::parameterChanged(const juce::String& id, float value)
{
    // Compared against the identifiers' own characters: no allocation on the audio thread.
    if (xSettings != nullptr && id == xSettings->parameterId.c_str())
        updateLocation(value, &x, xSettings);
    else if (ySettings != nullptr && id == ySettings->parameterId.c_str())
        updateLocation(value, &y, ySettings);
}

void XYControlView::initCurrentValues()
{
    // The same linear mapping as later host changes, so that the first change after attach
    // does not make the position jump on a skewed range.
    if (xHostParameter != nullptr)
        updateLocation(plainValue(xHostParameter, 0.0f), &x, xSettings);
    if (yHostParameter != nullptr)
        updateLocation(plainValue(yHostParameter, 0.0f), &y, ySettings);
}

void XYControlView::mouseEnter(const juce::MouseEvent&)
{
    isMouseOver = true;
    needsRepaint = true;
}

void XYControlView::mouseExit(const juce::MouseEvent&)
{
    isMouseOver = false;
    needsRepaint = true;
}

void XYControlView::mouseDown(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;
    edit.begin(treeState);
    isDragging = true;
    processEvent(event);
}

void XYControlView::mouseDrag(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;
    processEvent(event);
}

void XYControlView::processEvent(const juce::MouseEvent& event)
{
    if (!isDragging || getWidth() <= 0 || getHeight() <= 0)
        return;
    const float newX = std::clamp(static_cast<float>(event.x) / static_cast<float>(getWidth()), 0.0f, 1.0f);
    const float newY = std::clamp(1.0f - static_cast<float>(event.y) / static_cast<float>(getHeight()), 0.0f, 1.0f);
    x = newX;
    y = newY;
    updateValue(newX, xHostParameter, xSettings);
    updateValue(newY, yHostParameter, ySettings);
    repaint();
}

void XYControlView::mouseUp(const juce::MouseEvent& event)
{
    if (!event.mods.isRightButtonDown() && !hold)
    {
        returnToRest();
        repaint();
    }
    isDragging = false;
    edit.end();
}

void XYControlView::setHold(bool shouldHold)
{
    hold = shouldHold;
    if (!hold)
        returnToRest();
}

void XYControlView::returnToRest()
{
    x = restX;
    y = restY;
    updateValue(restX, xHostParameter, xSettings);
    updateValue(restY, yHostParameter, ySettings);
}

void XYControlView::paint(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float lineWidth = CommonLookAndFeel::getLineWidth(*this);
    const juce::Colour white = juce::Colours::white;

    if (!drawOnlyWhileDragging || isDragging)
    {
        const float px = x.load(std::memory_order_relaxed);
        const float py = y.load(std::memory_order_relaxed);
        if (fillBackground)
        {
            g.setColour(mainColor.withAlpha(0.7f * px));
            g.fillRect(0.0f, 0.0f, w, h);
            g.setColour(white.withAlpha(0.7f * py));
            g.fillRect(0.0f, 0.0f, w, h);
        }
        if (drawCursor)
        {
            const float d = lineWidth * (isMouseOver ? 14.0f : 12.0f);
            // A view narrower (or lower) than the dot centres it instead of inverting the bounds.
            const auto keepInside = [d](float centre, float size)
            { return size < d ? 0.5f * size : std::clamp(centre, 0.5f * d, size - 0.5f * d); };
            const float cx = keepInside(px * w, w);
            const float cy = keepInside((1.0f - py) * h, h);
            if (!fillBackground)
            {
                g.setColour(white.withAlpha(0.3f));
                g.fillRect(cx - 0.5f * lineWidth, 0.0f, lineWidth, h);
                g.fillRect(0.0f, cy - 0.5f * lineWidth, w, lineWidth);
            }
            g.setColour(white);
            g.fillEllipse(cx - 0.5f * d, cy - 0.5f * d, d, d);
            const float inner = 0.9f * d;
            g.setColour(mainColor);
            g.fillEllipse(cx - 0.5f * inner, cy - 0.5f * inner, inner, inner);
        }
    }

    g.setColour(white);
    g.drawRect(0.0f, 0.0f, w, h, CommonLookAndFeel::getRectLineWidth(*this));
}
