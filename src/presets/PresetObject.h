#pragma once

#include <juce_core/juce_core.h>

/**
    An entry of the preset browser's lists: a preset or a directory.

    The preset manager creates, owns and deletes every object; nothing here is
    synchronised, the owner guards shared access.
*/
class PresetObject
{
public:
    /** objectKind values. */
    static constexpr int presetObject = 0;
    static constexpr int directoryObject = 1;

    PresetObject() = default;
    virtual ~PresetObject();

    /** Always upper case for presets and directories. */
    juce::String name;
    int objectKind = presetObject;
    /** The preset's file, the directory's folder, or empty. */
    juce::File file;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetObject)
};
