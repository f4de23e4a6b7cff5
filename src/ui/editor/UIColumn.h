#pragma once

#include <vector>

/** One control in a section's column. Heights and gaps are in column units; a control may
    be wider than its column and reach into the columns to its right, which leave room for it
    with gapBefore. */
struct UIParameter
{
    int parameterIndex = -1;
    float height = 1.0f;
    /** Empty space above the control. */
    float gapBefore = 0.0f;
    /** A multiple of the column's width. */
    float widthInColumns = 1.0f;
    /** Parameters whose controls share this control's rectangle; they start hidden. */
    std::vector<int> linkedIndices;
};

/** One column of a section: its controls top to bottom and its width relative to the
    section's other columns. */
struct UIColumn
{
    std::vector<UIParameter> parameters;
    float width = 1.0f;
};
