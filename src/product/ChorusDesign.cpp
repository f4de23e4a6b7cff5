#include "product/ChorusDesign.h"

#include "product/ChorusLogo.h"
#include "product/ChorusParameterList.h"
#include "ui/editor/Page.h"
#include "ui/editor/Section.h"
#include "ui/kit/Tolven.h"

namespace
{
using Id = ChorusParameterList::Id;

/** A column entry without linked controls. */
UIParameter entry(Id id, float height, float gapBefore, float widthInColumns)
{
    return { static_cast<int>(id), height, gapBefore, widthInColumns, {} };
}

/** A settings entry of the chorus: no connector lines, no colours. */
ParameterUISettings settings(std::string label, int kind, std::vector<int> related = {},
                             std::vector<std::string> strings = {})
{
    return { std::move(label), kind, std::move(related), std::move(strings), { false, false }, {} };
}

/** The container kinds the chorus uses. */
enum Kind
{
    slider = 0,
    knob = 2,
    onOff = 4,
    filterView = 11,
    radioButtons = 13,
    modulationDisplay = 17
};
} // namespace

ChorusDesign::ChorusDesign()
{
    appLogo = juce::XmlDocument(juce::String::fromUTF8(ChorusLogo::svg, ChorusLogo::svgSize)).getDocumentElement();

    // The filter pad covers the upper part of both columns; its type buttons stand under it.
    inputSection = new Section({ { { entry(Id::InputFilterFrequency, 2, 0, 2), entry(Id::InputGain, 1, 0, 1) }, 1 },
                                 { { entry(Id::InputFilterType, 1, 2, 1) }, 1 } },
                               "INPUT", Tolven::green, -1, -1, false, true, true);

    // The modulation display spans columns 2 to 4 over two rows; the depths and their link
    // stand under it.
    chorusSection = new Section(
        { { { entry(Id::DelayLineCount, 1, 0, 1), entry(Id::DelayTime, 1, 0, 1), entry(Id::ModulationRate, 1, 0, 1) },
            1 },
          { { entry(Id::Oscilloscope, 2, 0, 3), entry(Id::ModulationDepthLeft, 1, 0, 1) }, 1 },
          { { entry(Id::EqualDepths, 1, 2, 1) }, 1 },
          { { entry(Id::ModulationDepthRight, 1, 2, 1) }, 1 },
          { { entry(Id::DelayLinesOffset, 1, 0, 1), entry(Id::StereoWidth, 1, 0, 1), entry(Id::Feedback, 1, 0, 1) },
            1 } },
        "CHORUS", Tolven::blue, -1, -1, false, true, true);

    mixSection = new Section({ { { entry(Id::DryWet, 1, 0, 1) }, 1 } }, "MIX", juce::Colours::grey, -1, -1, false,
                             true, true);

    page = new Page({ { inputSection, 2, 0, 1, 0 }, { chorusSection, 5, 0, 1, 0 }, { mixSection, 1, 0, 1, 0 } }, "");

    // The offset spreads the lines' phases: it means nothing with a single line.
    delayLinesGroup = new ParameterGroup({ ParameterGroup::StateParameter(Id::DelayLineCount, { 2, 3, 4 }) },
                                         { Id::DelayLinesOffset }, false);
}

ChorusDesign::~ChorusDesign()
{
    delete page;
    delete mixSection;
    delete chorusSection;
    delete inputSection;
    appLogo.reset();
}

std::vector<ParameterGroup*> ChorusDesign::getParameterGroups()
{
    return { delayLinesGroup };
}

std::vector<Page*> ChorusDesign::getUiStack()
{
    return { page };
}

juce::XmlElement* ChorusDesign::getAppLogo()
{
    return appLogo.get();
}

std::map<int, ParameterUISettings> ChorusDesign::getUiSettings()
{
    // InputFilterResonance has no entry: the filter pad's vertical axis edits it.
    return {
        { Id::DryWet, settings("Dry/Wet", slider) },
        { Id::InputGain, settings("Gain", knob) },
        { Id::InputFilterFrequency, settings("Filter", filterView, { Id::InputFilterResonance }) },
        { Id::InputFilterType, settings("Filter Type", radioButtons, {}, { "lowshelf", "hipass" }) },
        { Id::DelayTime, settings("Time", knob) },
        { Id::DelayLineCount, settings("Delay Lines", knob) },
        { Id::DelayLinesOffset, settings("Offset", knob) },
        { Id::StereoWidth, settings("Width", knob) },
        { Id::Feedback, settings("Feedback", knob) },
        { Id::ModulationRate, settings("Rate", knob) },
        { Id::EqualDepths, settings("", onOff, {}, { "=", "=" }) },
        { Id::ModulationDepthLeft, settings("Left Depth", knob) },
        { Id::ModulationDepthRight, settings("Right Depth", knob) },
        { Id::Oscilloscope, settings("", modulationDisplay) },
    };
}
