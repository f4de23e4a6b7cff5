#pragma once

class Section;

/** Where a section stands on its page. Widths and heights are relative to the page's other
    sections; a new row starts under the bottom and at the left edge of the section at
    position `anchor` of the previous row (read for the first section of a row only). */
struct UISection
{
    /** Not owned. */
    Section* section = nullptr;
    float width = 1.0f;
    int row = 0;
    float height = 1.0f;
    int anchor = 0;
};
