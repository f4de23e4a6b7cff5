/*
 * Shows and edits a stepped parameter as one item of a list: item i stands for the whole value
 * firstValue + i. Host callbacks on any thread store the item index and then a release flag;
 * update() on the message thread takes the flag and shows the title or picture, and selects combo
 * id index + 1. Arrows and popup choices write through UserEdit::clickPlain, and the display then
 * follows the parameter's callback. Rebuilding, clearing or retitling the popup only sets the flag
 * again, so the selection is restored at the next tick.
 */
#include "ui/kit/DropdownListContainer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "dsp/maths/DSPMath.h"
#include "dsp/parameters/Parameter.h"
#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/UserEdit.h"

namespace
{
/** A whole value of a parameter's range, saturated to the int range (NaN gives 0). */
int wholeValue(float value)
{
    // Truncates toward zero, so -2.7 gives -2. The bounds are floats that lie inside the int range
    // (2147483520 is the largest float below 2^31), so the cast cannot overflow.
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(value), -2147483648.0f, 2147483520.0f));
}
} // namespace

// With a formatter, there is one title per whole value from the minimum up to the maximum: min 0
// and max 3 give four titles, for 0 to 3. Item colours are used only when some were given.
DropdownListContainer::DropdownListContainer(ParameterBase* parameter_, std::string title_,
                                             std::vector<std::string> names, std::vector<juce::Colour> colours)
    : UIContainer(parameter_, std::move(title_))
{
    label = new juce::Label();
    imageView = new juce::ImageComponent();
    comboBox = new juce::ComboBox();
    previousButton = new CustomArrowButton("previous", 0.5f, mainColor);
    nextButton = new CustomArrowButton("next", 0.0f, mainColor);
    needsUpdate = true;

    dspParameter = dynamic_cast<Parameter*>(parameter_);
    if (dspParameter != nullptr)
        firstValue = wholeValue(dspParameter->min);
    if (dspParameter != nullptr && dspParameter->formatter != nullptr)
    {
        for (int i = firstValue; static_cast<float>(i) <= dspParameter->max; ++i)
            titles.add(juce::String(dspParameter->formatter(i, static_cast<float>(i))));
    }
    else
    {
        for (const auto& name : names)
            titles.add(juce::String(splitWords(name)));
    }

    useItemColours = !forceMainColour && !colours.empty();
    itemColours = std::move(colours);
    rebuildItems(mainColor);

    label->setJustificationType(juce::Justification::centred);
    label->setInterceptsMouseClicks(false, false);
    imageView->setInterceptsMouseClicks(false, false);
    label->setColour(juce::Label::textColourId, mainColor);
    comboLookAndFeel.popupColour = mainColor;
    comboBox->setLookAndFeel(&comboLookAndFeel);

    addAndMakeVisible(label);
    addAndMakeVisible(comboBox);
    addAndMakeVisible(previousButton);
    addAndMakeVisible(nextButton);

    previousButton->onClick = [this] { onPreviousClick(); };
    nextButton->onClick = [this] { onNextClick(); };
    comboBox->onChange = [this] { onDropdownItemSelected(); };
    previousButton->setColor(mainColor);
    nextButton->setColor(mainColor);
}

// The look and feel is a member and is destroyed after this body, so the box must stop using it
// first; JUCE asserts when a LookAndFeel in use is deleted.
DropdownListContainer::~DropdownListContainer()
{
    // First, so that no callback from another thread reaches a container being taken apart.
    listeners.removeAll();
    comboBox->clear(juce::dontSendNotification);
    comboBox->setLookAndFeel(nullptr);
    delete nextButton;
    delete previousButton;
    delete comboBox;
    delete imageView;
    delete label;
}

// Only ASCII capitals count, and the first character never gets a blank, so "ABC" gives "A B C".
// Reserving twice the size covers the case where every character is a capital.
std::string DropdownListContainer::splitWords(const std::string& name)
{
    std::string split;
    split.reserve(name.size() * 2);
    for (std::size_t i = 0; i < name.size(); ++i)
    {
        if (i > 0 && name[i] >= 'A' && name[i] <= 'Z')
            split.push_back(' ');
        split.push_back(name[i]);
    }
    return split;
}

int DropdownListContainer::itemCount() const
{
    return images.empty() ? titles.size() : static_cast<int>(images.size());
}

// The sum is made in 64 bits, so a firstValue near the int limits cannot overflow. For example,
// firstValue -2 and i 3 give 1.0.
float DropdownListContainer::valueOfIndex(int i) const
{
    return static_cast<float>(static_cast<juce::int64>(firstValue) + i);
}

// With firstValue 1, the value 3.5 rounds to 4 and gives item 3, and 0.4 gives -1. Values below
// firstValue and NaN all give -1.
int DropdownListContainer::indexOfValue(float value) const
{
    if (std::isnan(value))
        return -1;
    return static_cast<int>(
        std::clamp<juce::int64>(static_cast<juce::int64>(DSPMath::roundHalfAwayToInt(value)) - firstValue, -1, INT_MAX));
}

// Without a host parameter, treeState stays null, so a later attach can try again. The flag alone
// makes the next tick show the index held now.
void DropdownListContainer::attach(juce::AudioProcessorValueTreeState& state)
{
    if (treeState != nullptr)
        return;
    hostParameter = dspParameter != nullptr ? listeners.addAndReport(state, juce::String(dspParameter->name)) : nullptr;
    if (hostParameter == nullptr)
    {
        indexChanged.store(true, std::memory_order_release);
        return;
    }
    treeState = &state;
}

// The id is ignored because only one parameter is listened to. The index is stored before the
// release flag, so update's acquire sees it.
void DropdownListContainer::parameterChanged(const juce::String&, float value)
{
    index.store(indexOfValue(value), std::memory_order_relaxed);
    indexChanged.store(true, std::memory_order_release);
}

// JUCE's StringArray gives an empty string for an index out of range, so -1 shows no text. The
// INT_MAX test keeps index + 1 from overflowing, and any other index gives id 0.
void DropdownListContainer::update()
{
    if (!indexChanged.exchange(false, std::memory_order_acquire))
        return;
    const int current = index.load(std::memory_order_relaxed);
    if (images.empty())
        label->setText(titles[current], juce::dontSendNotification);
    else
        imageView->setImage(current >= 0 && static_cast<std::size_t>(current) < images.size()
                                ? images[static_cast<std::size_t>(current)]
                                : juce::Image());
    comboBox->setSelectedId(current >= 0 && current < INT_MAX ? current + 1 : 0, juce::dontSendNotification);
}

// Shows an item without writing the parameter.
void DropdownListContainer::setIndex(int newIndex)
{
    index.store(newIndex, std::memory_order_relaxed);
    indexChanged.store(true, std::memory_order_release);
}

// The index is stored at once, so a second arrow click before the callback steps on from the new
// item.
void DropdownListContainer::writeIndex(int newIndex)
{
    index.store(newIndex, std::memory_order_relaxed);
    // The shown item follows through parameterChanged.
    UserEdit::clickPlain(treeState, hostParameter, valueOfIndex(newIndex));
}

// With four items, 2 gives 1, while 0 and -1 wrap to 3. An index beyond the list also goes to the
// last item.
void DropdownListContainer::onPreviousClick()
{
    const int count = itemCount();
    if (count <= 0)
        return;
    const int current = index.load(std::memory_order_relaxed);
    writeIndex(current < 1 || current > count ? count - 1 : current - 1);
}

// With four items, 2 gives 3, while 3 wraps to 0. An index of -1 or beyond the list also gives 0.
void DropdownListContainer::onNextClick()
{
    const int count = itemCount();
    if (count <= 0)
        return;
    const int current = index.load(std::memory_order_relaxed);
    writeIndex(current >= -1 && current + 1 < count ? current + 1 : 0);
}

// Comparing with the parameter's plain value keeps a choice of the item already held from adding
// an undo step.
void DropdownListContainer::onDropdownItemSelected()
{
    // Id 0 is no choice: the box was cleared or nothing is selected.
    const int id = comboBox->getSelectedId();
    if (id <= 0)
        return;
    const int chosen = id - 1;
    index.store(chosen, std::memory_order_relaxed);
    if (hostParameter == nullptr || treeState == nullptr)
        return;
    const float current = hostParameter->convertFrom0to1(hostParameter->getValue());
    const float target = valueOfIndex(chosen);
    if (current == target)
        return;
    UserEdit::clickPlain(treeState, hostParameter, target);
}

void DropdownListContainer::clearItems()
{
    comboBox->clear(juce::dontSendNotification);
    // The cleared box shows no selection: the next tick selects the current item again.
    indexChanged.store(true, std::memory_order_release);
}

// The id is i + 1 because JUCE's ComboBox keeps id 0 for no selection; the item is enabled and not
// ticked.
void DropdownListContainer::addItem(int i, juce::Colour colour)
{
    comboBox->getRootMenu()->addColouredItem(i + 1, titles[i], colour, true, false, juce::Image());
}

// In picture mode, the items are named by their number and carry their picture. Otherwise, a title
// without its own colour takes colour: with five titles and three colours, the last two use it.
void DropdownListContainer::rebuildItems(juce::Colour colour)
{
    clearItems();
    if (!images.empty())
    {
        for (std::size_t i = 0; i < images.size(); ++i)
            comboBox->getRootMenu()->addColouredItem(static_cast<int>(i) + 1, juce::String(static_cast<int>(i)), colour,
                                                     true, false, images[i]);
        return;
    }
    for (int i = 0; i < titles.size(); ++i)
    {
        const bool own = useItemColours && static_cast<std::size_t>(i) < itemColours.size();
        addItem(i, own ? itemColours[static_cast<std::size_t>(i)] : colour);
    }
}

// The rebuild is tested before the base class takes the new colour, so it only runs when the items
// use the main colour and that colour changed. Grey shows the main colour at alpha 0.4.
void DropdownListContainer::setMainColor(juce::Colour colour)
{
    if (!useItemColours && images.empty() && colour != mainColor)
        rebuildItems(colour);
    UIContainer::setMainColor(colour);
    const juce::Colour shown = isGrey ? mainColor.withAlpha(0.4f) : mainColor;
    comboLookAndFeel.popupColour = shown;
    label->setColour(juce::Label::textColourId, shown);
    previousButton->setColor(shown);
    nextButton->setColor(shown);
}

// Passing the current colour rebuilds nothing; it only recomputes the shown colour for the new
// grey state.
void DropdownListContainer::setIsGrey(bool grey)
{
    UIContainer::setIsGrey(grey);
    setMainColor(mainColor);
}

// Ignored once forceUseMainColor has been called.
void DropdownListContainer::setColors(std::vector<juce::Colour> colours)
{
    if (forceMainColour)
        return;
    useItemColours = true;
    itemColours = std::move(colours);
    rebuildItems(mainColor);
}

void DropdownListContainer::forceUseMainColor()
{
    useItemColours = false;
    forceMainColour = true;
    rebuildItems(mainColor);
}

void DropdownListContainer::useArrows(bool enabled)
{
    arrowsEnabled = enabled;
    if (!enabled)
    {
        previousButton->setVisible(false);
        nextButton->setVisible(false);
        resized();
    }
}

// The popup's look and feel switches to picture mode before the items are rebuilt from the
// pictures.
void DropdownListContainer::initWithImages(std::vector<juce::Image> newImages)
{
    comboBox->clear(juce::dontSendNotification);
    images = std::move(newImages);
    addAndMakeVisible(imageView);
    // Above the text and below the box, which takes the clicks.
    imageView->toBehind(comboBox);
    comboLookAndFeel.imageMode = true;
    rebuildItems(mainColor);
    resized();
}

// Every new item takes the main colour, whatever item colours were set.
void DropdownListContainer::setTitles(std::vector<std::string> newTitles)
{
    titles.clear();
    for (const auto& t : newTitles)
        titles.add(juce::String(t));
    clearItems();
    for (int i = 0; i < titles.size(); ++i)
        addItem(i, mainColor);
}

// std::map orders the sections by header. Headers take no index or id, so items are numbered
// across sections by entries only.
void DropdownListContainer::setTitles(std::map<std::string, std::vector<std::string>> sections)
{
    titles.clear();
    clearItems();
    for (const auto& [header, entries] : sections)
    {
        comboBox->getRootMenu()->addSectionHeader(juce::String(header));
        for (const auto& t : entries)
        {
            titles.add(juce::String(t));
            addItem(titles.size() - 1, mainColor);
        }
    }
}

// Unlike the map version, the given order is kept; headers again take no index.
void DropdownListContainer::setTitles(std::vector<DropdownItem> items)
{
    titles.clear();
    clearItems();
    for (const auto& item : items)
    {
        if (item.isSectionHeader)
        {
            comboBox->getRootMenu()->addSectionHeader(juce::String(item.title));
            continue;
        }
        titles.add(juce::String(item.title));
        addItem(titles.size() - 1, mainColor);
    }
}

// The arrow width aw is the least of a quarter width, 0.8 of the content height and 18 line
// widths. With w 200, c 40 and line width 1, aw is 18 and the content starts at x 20 with width
// 160. The box spans the whole width, but the arrows were added after it and sit above it, so they
// take their own clicks. The label and picture let clicks through to the box.
void DropdownListContainer::resized()
{
    UIContainer::resized();
    const float w = static_cast<float>(getWidth());
    const float t = labelHeight;
    const float c = static_cast<float>(getHeight()) - t;
    const float lw2 = 2.0f * CommonLookAndFeel::getLineWidth(*this);
    const float aw = arrowsEnabled
                         ? std::min({ 0.25f * w, 0.8f * c, 18.0f * CommonLookAndFeel::getLineWidth(*this) })
                         : 0.0f;

    previousButton->setBounds(static_cast<int>(lw2), static_cast<int>(t), static_cast<int>(aw), static_cast<int>(c));
    nextButton->setBounds(static_cast<int>(w - aw), static_cast<int>(t), static_cast<int>(aw), static_cast<int>(c));
    const juce::Rectangle<int> content(static_cast<int>(lw2 + aw), static_cast<int>(t),
                                       static_cast<int>(w - 2.0f * aw - 2.0f * lw2), static_cast<int>(c - lw2));
    imageView->setBounds(content);
    label->setBounds(content);
    comboBox->setBounds(0, static_cast<int>(t), getWidth(), static_cast<int>(c));
    label->setFont(CommonLookAndFeel::getValueFont(*this));
}
