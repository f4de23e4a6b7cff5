#pragma once

#include <memory>
#include <vector>

#include "ui/editor/ControlEditorParameter.h"
#include "ui/editor/EditableParameter.h"
#include "ui/editor/Overlay.h"

/**
    The right-click value editor: a panel in the middle of the page area with one row per
    parameter of the clicked control (one or two). Confirming or resetting a row hides it, and
    so does a click beside the panel (which writes nothing). The editor owns one for its whole
    life; its component ID is "value-editor", its rows "value-row-0" and "value-row-1".
    [message thread]
*/
class ControlEditorOverlay : public Overlay, private ControlEditorParameterDelegate
{
public:
    static constexpr size_t maxRows = 2;

    ControlEditorOverlay();
    ~ControlEditorOverlay() override;

    /** Fills a row for each of the first two entries of list and hides the rows left over. */
    void setControls(std::vector<EditableParameter> list);

    void paint(juce::Graphics& g) override;
    void resized() override;

    ControlEditorParameter& getRow(size_t index) { return *rows.at(index); }
    size_t getNumParameters() const { return parameters.size(); }

private:
    void onConfirm() override;

    std::vector<std::unique_ptr<ControlEditorParameter>> rows;
    std::vector<EditableParameter> parameters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ControlEditorOverlay)
};
