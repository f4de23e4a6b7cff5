#pragma once

#include <juce_graphics/juce_graphics.h>

/** A line icon drawn as a path that fills the box (0, 0, width, height); the caller positions,
    strokes or fills it. x and y are ignored. Nothing is cached inside an icon. */
class IconPath
{
public:
    virtual ~IconPath() = default;
    virtual juce::Path path(float x, float y, float width, float height) = 0;
};

/** The header's undo arrow (mirrored for redo). */
class UndoPath : public IconPath
{
public:
    juce::Path path(float x, float y, float width, float height) override;
};

/** The header's randomize die. */
class DicePath : public IconPath
{
public:
    juce::Path path(float x, float y, float width, float height) override;
};

/** An open box with an arrow leaving it: a web link. */
class WebUrlPath : public IconPath
{
public:
    juce::Path path(float x, float y, float width, float height) override;
};

/** The favourite star, centred at (h/2, h/2): it sits at the left of a wide box. */
class StarPath : public IconPath
{
public:
    juce::Path path(float x, float y, float width, float height) override;
};

/** A folder outline: a preset pack. */
class PresetPackPath : public IconPath
{
public:
    juce::Path path(float x, float y, float width, float height) override;
};
