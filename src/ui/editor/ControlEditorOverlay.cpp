/*
 * Shows the value editor as a panel of one or two rows. setControls hands each row one parameter
 * record and hides the rows left over, and resized sizes the panel by how many rows are in use. A
 * row that has written a value calls back onConfirm, which hides the whole overlay. Both rows
 * exist from construction and are only refilled, shown and hidden afterwards.
 */
#include "ui/editor/ControlEditorOverlay.h"

#include <algorithm>

#include "ui/kit/Tolven.h"

ControlEditorOverlay::ControlEditorOverlay()
{
    setComponentID("value-editor");
    // Both rows are made up front as hidden children, so that setControls only refills them and
    // toggles their visibility.
    for (size_t i = 0; i < maxRows; ++i)
    {
        rows.push_back(std::make_unique<ControlEditorParameter>());
        auto& row = *rows.back();
        row.delegate = this;
        row.setComponentID("value-row-" + juce::String(static_cast<int>(i)));
        addChildComponent(row);
    }
}

ControlEditorOverlay::~ControlEditorOverlay() = default;

void ControlEditorOverlay::setControls(std::vector<EditableParameter> list)
{
    // A control hands over one or two records; the panel has room for two.
    if (list.size() > maxRows)
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(maxRows), list.end());
    parameters = std::move(list);

    for (size_t i = rows.size(); i-- > 0;)
    {
        if (i < parameters.size())
        {
            rows[i]->setControl(parameters[i]);
            rows[i]->setVisible(true);
        }
        else
            rows[i]->setVisible(false);
    }
    resized();
}

void ControlEditorOverlay::onConfirm()
{
    // Hides the whole panel once any row has written; the other row's text is left as typed and is
    // not written.
    setVisible(false);
}

void ControlEditorOverlay::paint(juce::Graphics& g)
{
    g.setColour(Tolven::blue.darker(2.0f));
    g.fillRoundedRectangle(panelBounds.toFloat(), 0.015f * static_cast<float>(panelBounds.getHeight()));
}

void ControlEditorOverlay::resized()
{
    // Before the first right click there are no rows: the panel is laid out as for one.
    const int n = static_cast<int>(parameters.size());
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    // The side inset shrinks as rows are added: at width 1000, one row gives an inset of 400 and a
    // 200 wide panel, and two rows give an inset of 200 and a 600 wide panel split 300 each.
    const int ix = static_cast<int>(w * (0.4f / static_cast<float>(std::max(1, n))));
    const int iy = static_cast<int>(h * 0.35f);
    panelBounds = { ix, iy, std::max(0, getWidth() - 2 * ix), std::max(0, getHeight() - 2 * iy) };

    for (int i = n; i-- > 0;)
        rows[static_cast<size_t>(i)]->setBounds(panelBounds.getX() + (panelBounds.getWidth() * i) / n,
                                                 panelBounds.getY(), panelBounds.getWidth() / n,
                                                 panelBounds.getHeight());
}
