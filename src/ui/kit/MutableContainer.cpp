/*
 * Shows a mutation-dependent subset of eight fixed sub-controls (three sliders, three knobs, a
 * radio and an on/off switch), driven by a configuration table that the container does not own.
 * attach hooks the sub-controls and host parameters; setMutation picks one wrapper per table
 * entry, sets titles and values, and lays out the rows by weight. parameterChanged may run on any
 * thread and only writes atomic pending slots, which the next update tick applies. Position i in
 * activeControls pairs with table entry i and parameter i throughout.
 */
#include "ui/kit/MutableContainer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "dsp/parameters/Parameter.h"
#include "ui/kit/KnobContainer.h"
#include "ui/kit/OnOffContainer.h"
#include "ui/kit/RadioContainer.h"
#include "ui/kit/SliderContainer.h"
#include "ui/kit/UIContainerDelegate.h"

namespace
{
Parameter* at(const std::vector<Parameter*>& parameters, std::size_t i)
{
    // Positions past the list give null, so sub-controls beyond the given parameters get no
    // parameter.
    return i < parameters.size() ? parameters[i] : nullptr;
}

// Used for entries without settings: range 0 to 1, default 0, no unit, no link.
const MutableConfiguration::Settings defaultSettings;
} // namespace

MutableContainer::MutableContainer(std::vector<Parameter*> parameters_, std::string title_)
    : UIContainer(parameters_.empty() ? nullptr : parameters_[0], std::move(title_)),
      parameters(std::move(parameters_)),
      pending(new Pending[parameters.size()])
{
    // The sub-controls carry the titles.
    displayTitle = false;
    // The tick applies the parameter values that arrived meanwhile.
    needsUpdate = true;

    slider1 = new SliderContainer(at(parameters, 0), "1");
    slider2 = new SliderContainer(at(parameters, 1), "2");
    slider3 = new SliderContainer(at(parameters, 2), "3");
    knob1 = new KnobContainer(at(parameters, 0), "1");
    knob2 = new KnobContainer(at(parameters, 1), "2");
    knob3 = new KnobContainer(at(parameters, 2), "3");
    // The radio and the switch both bind to parameter 1.
    radio = new RadioContainer(at(parameters, 1), "", { "Chrom", "Major", "Minor" });
    radio->normalised = true;
    onOffSwitch = new OnOffContainer(at(parameters, 1), "", { "ON", "OFF" });
    // allControls owns the eight sub-controls. activeControls holds only wrappers that point into
    // them.
    allControls = { slider1, slider2, slider3, knob1, knob2, knob3, radio, onOffSwitch };
    for (auto* control : allControls)
    {
        // Added hidden; setMutation shows the ones it picks.
        addChildComponent(control);
        control->setMainColor(mainColor);
    }
}

MutableContainer::~MutableContainer()
{
    // First, so that no callback from another thread reaches a container being taken apart.
    listeners.removeAll();
    // Wrappers go first; they do not own the sub-controls deleted next.
    deleteActiveControls();
    for (auto* control : allControls)
        delete control;
    allControls.clear();
}

void MutableContainer::attach(juce::AudioProcessorValueTreeState& state)
{
    // A second attach is ignored, so listeners and hostParameters are not duplicated.
    if (treeState != nullptr)
        return;
    treeState = &state;
    for (UIContainer* control : std::initializer_list<UIContainer*> { slider1, slider2, slider3, knob1, knob2, knob3,
                                                                      onOffSwitch, radio })
        control->attach(state);
    for (auto* p : parameters)
    {
        auto* host = p != nullptr ? state.getParameter(juce::String(p->name)) : nullptr;
        // Pushed even when null, so hostParameters keeps the same indices as parameters.
        hostParameters.push_back(host);
        if (host != nullptr)
            listeners.add(state, juce::String(p->name));
    }
}

void MutableContainer::parameterChanged(const juce::String& id, float value)
{
    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        if (parameters[i] != nullptr && id == parameters[i]->name.c_str())
        {
            // The value is stored before the flag with release order, so the tick's acquire
            // exchange sees it. With duplicate names, the first match takes the value.
            pending[i].value.store(value, std::memory_order_relaxed);
            pending[i].dirty.store(true, std::memory_order_release);
            return;
        }
    }
}

void MutableContainer::update()
{
    // The exchange clears the flag. Several changes between ticks collapse into the latest value,
    // and one that lands after the exchange is applied on the next tick.
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (pending[i].dirty.exchange(false, std::memory_order_acquire))
            updateValue(static_cast<int>(i), pending[i].value.load(std::memory_order_relaxed));
    for (auto* shown : activeControls)
        if (shown->control != nullptr)
            shown->control->update();
}

void MutableContainer::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
    for (auto* control : allControls)
        control->setMainColor(mainColor);
}

void MutableContainer::setConfigurations(const MutableConfiguration::Table* table)
{
    configurations = table;
}

const std::vector<MutableConfiguration::Control*>* MutableContainer::entries() const
{
    if (configurations == nullptr)
        return nullptr;
    // An unknown mutation gives null, so no row is shown.
    const auto found = configurations->find(mutation);
    return found != configurations->end() ? &found->second : nullptr;
}

const MutableConfiguration::Settings& MutableContainer::settingsAt(std::size_t position) const
{
    const auto* list = entries();
    if (list == nullptr || position >= list->size() || (*list)[position] == nullptr
        || (*list)[position]->settings == nullptr)
        return defaultSettings;
    return *(*list)[position]->settings;
}

float MutableContainer::hostValue(std::size_t i) const
{
    auto* host = i < hostParameters.size() ? hostParameters[i] : nullptr;
    // convertFrom0to1 turns the host's normalised value back into the parameter's own range.
    return host != nullptr ? host->convertFrom0to1(host->getValue()) : 0.0f;
}

void MutableContainer::deleteActiveControls()
{
    for (auto* shown : activeControls)
        delete shown;
    activeControls.clear();
}

void MutableContainer::updateControls()
{
    // One wrapper is made per entry, even for a null or unmatched one, so wrapper positions match
    // entry positions.
    deleteActiveControls();
    const auto* list = entries();
    if (list == nullptr)
        return;
    SliderContainer* const sliders[] = { slider1, slider2, slider3 };
    KnobContainer* const knobs[] = { knob1, knob2, knob3 };
    std::size_t slidersUsed = 0;
    bool switchUsed = false;
    bool radioUsed = false;
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        const auto* entry = (*list)[i];
        auto* shown = new Control();
        activeControls.push_back(shown);
        if (entry == nullptr)
            continue;
        shown->weight = entry->weight;
        // Each sub-control exists once: a configuration that asks for more leaves the place empty.
        switch (entry->type)
        {
            case MutableConfiguration::Control::slider:
                // Sliders are handed out in order of request: slider, knob, slider gives slider1,
                // knob2, slider2.
                if (slidersUsed < 3)
                    shown->control = sliders[slidersUsed++];
                break;
            case MutableConfiguration::Control::knob:
                // Knobs are picked by position, so a knob asked for at position 3 or later stays
                // empty.
                if (i < 3)
                    shown->control = knobs[i];
                break;
            case MutableConfiguration::Control::onOffSwitch:
                if (!switchUsed)
                    shown->control = onOffSwitch;
                // Marked used either way, so a second switch request stays empty.
                switchUsed = true;
                break;
            case MutableConfiguration::Control::radio:
                if (!radioUsed)
                    shown->control = radio;
                radioUsed = true;
                break;
            default:
                break;
        }
    }
}

void MutableContainer::setMutation(std::string name)
{
    mutation = std::move(name);
    // Everything is hidden first so sub-controls of the previous mutation do not stay shown.
    for (auto* control : allControls)
        control->setVisible(false);
    updateControls();
    for (auto* shown : activeControls)
        if (shown->control != nullptr)
            shown->control->setVisible(true);

    const auto* list = entries();
    for (std::size_t i = 0; list != nullptr && i < activeControls.size(); ++i)
    {
        // Safe, as updateControls made exactly one wrapper per entry.
        const auto* entry = (*list)[i];
        auto* control = activeControls[i]->control;
        if (entry == nullptr || control == nullptr)
            continue;
        control->setTitle(entry->name);
        if (auto* slider = dynamic_cast<SliderContainer*>(control))
            slider->slider->setDoubleClickReturnValue(true, settingsAt(i).defaultValue);
        // Seeds the value texts and greying from the host's current values.
        if (i < hostParameters.size() && hostParameters[i] != nullptr)
            updateValue(static_cast<int>(i), hostValue(i));
    }
    layoutControls();
    repaint();
}

void MutableContainer::updateValue(int i, float value)
{
    if (i < 0 || static_cast<std::size_t>(i) >= activeControls.size())
        return;
    const auto position = static_cast<std::size_t>(i);
    const auto& s = settingsAt(position);
    // A host may send NaN: the texts and greying stay as the last number left them.
    if (!std::isfinite(value))
        return;
    float shown = value;
    if (s.denormalize != nullptr)
        s.denormalize(s.min, s.max, &shown, 1);
    else
        shown = s.min + value * (s.max - s.min);

    // Greying uses the host's current value, not the value argument; a zero there greys the linked
    // row, whose index is a position among the shown rows.
    if (s.linkedIndex >= 0 && static_cast<std::size_t>(s.linkedIndex) < activeControls.size()
        && position < hostParameters.size() && hostParameters[position] != nullptr)
    {
        auto* linked = activeControls[static_cast<std::size_t>(s.linkedIndex)]->control;
        if (linked != nullptr)
            linked->setIsGrey(hostValue(position) == 0.0f);
    }
    if (auto* slider = dynamic_cast<SliderContainer*>(activeControls[position]->control))
        slider->setValueText(juce::String(shown, 1) + s.unit);
}

void MutableContainer::resized()
{
    layoutControls();
}

void MutableContainer::layoutControls()
{
    // 64-bit sums keep height × weight from overflowing. At height 300 with weights 1 and 2, row 0
    // gets y 0 and height 100, row 1 gets y 100 and height 200. Negative weights count as 0, and
    // an empty row still takes its band.
    juce::int64 sum = 0;
    for (auto* shown : activeControls)
        sum += std::max(0, shown->weight);
    const juce::int64 height = getHeight();
    juce::int64 before = 0;
    for (auto* shown : activeControls)
    {
        const juce::int64 weight = std::max(0, shown->weight);
        if (shown->control != nullptr)
        {
            // Weights that add up to nothing give every row no height.
            if (sum <= 0)
                shown->control->setBounds(0, 0, getWidth(), 0);
            else
                shown->control->setBounds(0, static_cast<int>(height * before / sum), getWidth(),
                                          static_cast<int>(height * weight / sum));
        }
        before += weight;
    }
}

void MutableContainer::mouseDown(const juce::MouseEvent& event)
{
    if (!isNewRightClick(event) || delegate == nullptr)
        return;
    const auto* list = entries();
    if (list == nullptr)
        return;

    juce::int64 sum = 0;
    for (auto* shown : activeControls)
        sum += std::max(0, shown->weight);
    const float y = event.getEventRelativeTo(this).position.y;
    const juce::int64 height = getHeight();
    std::size_t row = activeControls.size();
    juce::int64 upTo = 0;
    // Finds the first row whose lower edge, computed with the same integer division as the layout,
    // lies below y. At height 300 with weights 1 and 2, y = 150 passes edge 100 and stops at edge
    // 300, giving row 1. A y beyond every edge leaves row at size, and the click is ignored.
    for (std::size_t k = 0; sum > 0 && k < activeControls.size(); ++k)
    {
        upTo += std::max(0, activeControls[k]->weight);
        if (static_cast<float>(height * upTo / sum) > y)
        {
            row = k;
            break;
        }
    }
    if (row >= list->size() || (*list)[row] == nullptr)
        return;
    const auto& s = settingsAt(row);
    // The delegate gets the row's name, its parameter (null past the list) and its settings,
    // including both conversions.
    delegate->onRightClickOnControl({ ControlParameter(juce::String((*list)[row]->name), at(parameters, row),
                                                       s.defaultValue, s.unit, s.min, s.max, s.normalize,
                                                       s.denormalize) });
}
