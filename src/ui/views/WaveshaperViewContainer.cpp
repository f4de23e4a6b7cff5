/*
 * Hosts a WaveshaperWindow inside the container's margins and forwards the grey state, the colour,
 * the algorithm and the shaping values to it. The window repaints only when one of these changes.
 * The container creates and deletes the window. attach always gives the window the tree, and gives
 * it the two host parameters only when both drag parameters were passed.
 */
#include "ui/views/WaveshaperViewContainer.h"

#include <utility>

#include "dsp/parameters/Parameter.h"

WaveshaperViewContainer::WaveshaperViewContainer(Parameter* parameter, std::string title)
    : UIContainer(parameter, std::move(title)), window(new WaveshaperWindow())
{
    addAndMakeVisible(window);
}

WaveshaperViewContainer::WaveshaperViewContainer(Parameter* parameter, Parameter* vertical, Parameter* horizontal,
                                                 std::string title)
    : WaveshaperViewContainer(parameter, std::move(title))
{
    // The delegated constructor has already created the window and added it as a child, so the
    // window can be filled in here.
    window->verticalParameter = vertical;
    window->horizontalParameter = horizontal;
}

WaveshaperViewContainer::~WaveshaperViewContainer()
{
    delete window;
}

void WaveshaperViewContainer::resized()
{
    UIContainer::resized();
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    window->setBounds(static_cast<int>(getLeftMargin()), static_cast<int>(getTopMargin()),
                      static_cast<int>(w - (getLeftMargin() + getRightMargin())),
                      static_cast<int>(h - (getTopMargin() + getBottomMargin())));
}

void WaveshaperViewContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    // The tree is set even on the display-only path. The two lookups below run only when both drag
    // parameters exist.
    window->treeState = &tree;
    if (window->verticalParameter == nullptr || window->horizontalParameter == nullptr)
        return;
    // The lookup is by name, and getParameter returns null for an id the tree lacks.
    window->verticalHostParameter = tree.getParameter(juce::String(window->verticalParameter->name));
    window->horizontalHostParameter = tree.getParameter(juce::String(window->horizontalParameter->name));
}

void WaveshaperViewContainer::setIsGrey(bool grey)
{
    UIContainer::setIsGrey(grey);
    window->curveIsGrey = grey;
    window->repaint();
}

void WaveshaperViewContainer::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
    window->curveColour = colour;
    window->repaint();
}

void WaveshaperViewContainer::setAlgorithm(WaveshaperWindow::Algorithm algorithm)
{
    // Setting the same algorithm again returns early, so no repaint follows.
    if (algorithm == window->algorithm)
        return;
    window->algorithm = algorithm;
    window->repaint();
}

void WaveshaperViewContainer::setValues(float offset, float rippleAmount, float rippleFrequency, float shapeAmount)
{
    // The window reports whether any value differed from what it held, so unchanged values cost no
    // repaint.
    if (window->setValues(offset, rippleAmount, rippleFrequency, shapeAmount))
        window->repaint();
}
