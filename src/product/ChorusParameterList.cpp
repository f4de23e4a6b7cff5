/*
 * Builds the chorus's parameter table: each addTemplate call gives an entry its table id, its
 * name, one of the shared templates and its default value, and the one UI-only entry is set
 * directly. The two lists below name the favourite entries and the one entry kept out of
 * randomizing.
 */
#include "product/ChorusParameterList.h"

#include "dsp/parameters/ParameterTemplates.h"
#include "dsp/parameters/ParameterUI.h"

ChorusParameterList::ChorusParameterList() : ParameterList(count)
{
    const ParameterTemplates templates;
    addTemplate(InputGain, "InputGain", templates.inputGain, 0.0f);
    addTemplate(InputFilterFrequency, "InputFilterFrequency", templates.frequency, 400.0f);
    addTemplate(InputFilterResonance, "InputFilterResonance", templates.bipolarDecibels, -3.0f);
    // Default 0 rounds to 0, which the editor shows as the low-shelf filter type; any other value
    // shows as high-pass.
    addTemplate(InputFilterType, "InputFilterType", templates.onOffImmediate, 0.0f);
    addTemplate(DelayTime, "DelayTime", templates.delayTime, 15.0f);
    addTemplate(DelayLineCount, "DelayLineCount", templates.countOneToFour, 4.0f);
    addTemplate(DelayLinesOffset, "DelayLinesOffset", templates.unipolar, 1.0f);
    addTemplate(StereoWidth, "StereoWidth", templates.unipolar, 1.0f);
    addTemplate(Feedback, "Feedback", templates.feedback, 0.0f);
    addTemplate(ModulationRate, "ModulationRate", templates.modulationRate, 1.0f);
    // Default 1 starts EqualDepths on, with both depths at the same 30.
    addTemplate(EqualDepths, "EqualDepths", templates.onOffImmediate, 1.0f);
    addTemplate(ModulationDepthLeft, "ModulationDepthLeft", templates.percent, 30.0f);
    addTemplate(ModulationDepthRight, "ModulationDepthRight", templates.percent, 30.0f);
    // Set directly rather than from a template, so it carries no host value.
    setEntry(new ParameterUI(Oscilloscope, "Oscilloscope", 2));
    addTemplate(DryWet, "DryWet", templates.percent, 50.0f);
}

std::vector<unsigned long> ChorusParameterList::getFavourites()
{
    return { ModulationDepthLeft, ModulationDepthRight, ModulationRate, DryWet };
}

std::vector<unsigned long> ChorusParameterList::getUnrandomizable()
{
    return { InputGain };
}
