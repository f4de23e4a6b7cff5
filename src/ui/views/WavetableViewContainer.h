#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>

#include "ui/kit/ButtonLookAndFeel.h"
#include "ui/kit/UIContainer.h"
#include "ui/kit/UserEdit.h"

class OnOffContainer;
class Parameter;
class SliderContainer;

/**
    The picture of a product's table of single-cycle frames (400 samples each): the frames
    stacked as a waterfall (3D) or only the current one (2D), and the current wave,
    interpolated between the two nearest frames at the kernel's live position, in white on top.
    A click or drag sets the position parameter (vertical, 0..100) and the second parameter
    (horizontal, -100..100).

    The table and its flags belong to the product, which hands them over once and must keep
    them alive; they are read with plain loads on the message thread. The wave paths are cached
    and rebuilt only after a reload, a table change, a change of the live values or a resize.
    [message thread]
*/
class TableWindow : public juce::Component
{
public:
    TableWindow(std::size_t maxDisplayedFrames, bool threeD);

    /** Follows the product's flags and the kernel's live values; repaints on a change. */
    virtual void update();
    void setVisualisationMode(bool threeDimensional);
    /** Reads the product's frame count (at least 1; 1 without a source) and drops the cached
        waves. */
    void takeFrameCount();
    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    /** One wave at position p (0..1) of the table, appended to path. */
    void addWave(juce::Path& path, float p) const;

    juce::AudioProcessorValueTreeState* treeState = nullptr;
    bool isGrey = false;
    juce::Colour colour;
    juce::RangedAudioParameter* positionHostParameter = nullptr;
    juce::RangedAudioParameter* horizontalHostParameter = nullptr;
    /** The kernel's live values, or null. */
    float* livePosition = nullptr;
    float* liveHorizontal = nullptr;
    /** The product's, or null until handed over. */
    float* tableData = nullptr;
    int* frameCountSource = nullptr;
    bool* reloadFlag = nullptr;
    std::size_t samplesPerFrame = 400;
    std::size_t maxDisplayedFrames;
    std::size_t frameCount = 2;
    std::size_t displayedFrames = 2;
    juce::Path framesPath;
    juce::Path currentWavePath;
    float position = 0.0f;
    float horizontalValue = 0.0f;
    bool threeD;

protected:
    /** The background of the 2D view; nothing in the base. */
    virtual void paintFlatBackground(juce::Graphics&) {}
    void clearPaths();

private:
    void processEvent(const juce::MouseEvent& event);

    /** A press up to its release: one undo step, each parameter inside one gesture. */
    UserEdit edit;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TableWindow)
};

/** The wavetable's window: up to six stacked frames, 3D at first. */
class WavetableWindow : public TableWindow
{
public:
    WavetableWindow() : TableWindow(6, true) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WavetableWindow)
};

/** The table waveshaper's window: up to five stacked frames, 2D at first over a grid; it also
    follows the product's table-changed flag. */
class TableWaveshaperWindow : public TableWindow
{
public:
    TableWaveshaperWindow() : TableWindow(5, false) {}

    void update() override;
    void resized() override;

    bool* tableChangedFlag = nullptr;
    juce::Path backgroundPath;

protected:
    void paintFlatBackground(juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TableWaveshaperWindow)
};

/**
    The frame shared by the wavetable and table waveshaper displays: the window, a slider for
    the position beside it, one for the second parameter below it and the 3D/2D button.
    [message thread]
*/
class TableViewContainer : public UIContainer
{
public:
    ~TableViewContainer() override;

    void attach(juce::AudioProcessorValueTreeState& state) override;
    void update() override;
    void setMainColor(juce::Colour colour) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void resized() override;
    /** The button's click: the product's mode flag and the window follow the button. */
    void updateVisualisationMode();

    juce::ToggleButton* visualisationButton = nullptr;
    ButtonLookAndFeel buttonLook;
    TableWindow* window = nullptr;
    SliderContainer* positionSlider = nullptr;
    SliderContainer* horizontalSlider = nullptr;
    bool* modeFlag = nullptr;
    Parameter* positionParameter = nullptr;
    Parameter* horizontalParameter = nullptr;

protected:
    /** side and bottom: the shares of the width beside and below the window. */
    TableViewContainer(TableWindow* window, Parameter* position, Parameter* horizontal, std::string title,
                       float sideShare, float bottomShare);
    void handOver(float* table, int* frameCount, bool* reload, bool* mode);

private:
    float sideShare;
    float bottomShare;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TableViewContainer)
};

class WavetableViewContainer : public TableViewContainer
{
public:
    WavetableViewContainer(Parameter* position, Parameter* horizontal, std::string title);

    void setIsGrey(bool grey) override;
    /** The product's table, frame count, reload flag and mode flag (kept alive by it). */
    void setWavetableData(float* table, int* frameCount, bool* reload, bool* mode);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WavetableViewContainer)
};

class TableWaveshaperViewContainer : public TableViewContainer
{
public:
    TableWaveshaperViewContainer(Parameter* position, Parameter* horizontal, Parameter* symmetry, std::string title);
    ~TableWaveshaperViewContainer() override;

    void attach(juce::AudioProcessorValueTreeState& state) override;
    void update() override;
    void setMainColor(juce::Colour colour) override;
    void resized() override;
    /** As setWavetableData, with the flag the product raises when only the samples changed. */
    void setTableData(float* table, int* frameCount, bool* reload, bool* mode, bool* tableChanged);

    /** Owned: "Asym" when on, "Sym" when off. */
    OnOffContainer* symmetrySwitch = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TableWaveshaperViewContainer)
};
