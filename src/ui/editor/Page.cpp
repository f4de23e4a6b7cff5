#include "ui/editor/Page.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "ui/editor/Section.h"

namespace
{
int truncated(float value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::clamp(value, -1.0e9f, 1.0e9f));
}
} // namespace

Page::Page(std::vector<UISection> sections_, std::string name_) : sections(std::move(sections_)), name(std::move(name_))
{
    // Rows in order of first appearance: a row's width is the sum of its sections' widths,
    // its height the smallest of their heights.
    std::vector<int> rowOrder;
    std::map<int, float> rowWidths;
    std::map<int, float> rowHeights;
    for (const auto& s : sections)
    {
        if (s.section != nullptr)
            addAndMakeVisible(s.section);
        if (rowWidths.find(s.row) == rowWidths.end())
        {
            rowOrder.push_back(s.row);
            rowWidths[s.row] = 0.0f;
            rowHeights[s.row] = s.height;
        }
        rowWidths[s.row] += s.width;
        rowHeights[s.row] = std::min(rowHeights[s.row], s.height);
    }
    for (int row : rowOrder)
    {
        totalWidth = std::max(totalWidth, rowWidths[row]);
        totalHeight += rowHeights[row];
    }
}

void Page::resized()
{
    const float pageWidth = static_cast<float>(getWidth());
    const float pageHeight = static_cast<float>(getHeight());
    float x = 0.0f;
    float y = 0.0f;
    int currentRow = 0;
    std::vector<float> lefts;
    std::vector<float> bottoms;
    for (const auto& s : sections)
    {
        if (s.row != currentRow)
        {
            // An anchor outside the previous row (a fault of the description) is taken as
            // its nearest section; a row with no row before it starts at the top left.
            if (!lefts.empty())
            {
                const auto last = static_cast<int>(lefts.size()) - 1;
                const auto anchor = static_cast<std::size_t>(std::clamp(s.anchor, 0, last));
                x = lefts[anchor];
                y = bottoms[anchor];
            }
            else
            {
                x = 0.0f;
                y = 0.0f;
            }
            lefts.clear();
            bottoms.clear();
            currentRow = s.row;
        }
        const float w = totalWidth > 0.0f ? s.width * pageWidth / totalWidth : 0.0f;
        const float h = totalHeight > 0.0f ? s.height * pageHeight / totalHeight : 0.0f;
        if (s.section != nullptr)
            s.section->setBounds(truncated(x), truncated(y), std::max(0, truncated(w)), std::max(0, truncated(h)));
        lefts.push_back(x);
        bottoms.push_back(y + h);
        x += w;
    }
}
