#pragma once

/** The owner of the pages (the editor): a click on a page selector button arrives here.
    [message thread] */
class PageSelectorDelegate
{
public:
    virtual ~PageSelectorDelegate() = default;
    virtual void onPageSelected(int page) = 0;
};
