#pragma once

#include "presets/PackInfo.h"

#include <juce_data_structures/juce_data_structures.h>

#include <map>
#include <memory>
#include <vector>

class ParameterList;

/**
    Converts between preset documents (XML property lists: "plist", "dict",
    then key and value pairs) and the parameter tree's state (a ValueTree whose
    children carry "id" and "value"), and reads a preset's categories and a
    pack's "packInfo.plist".

    Reading takes whatever it can use from any input and skips the rest: a
    missing or broken document gives the default state, no categories, or an
    empty Folder PackInfo. A value that is not finite ("nan", "inf", or a number
    too large for a float) reads as the parameter's default; a finite value
    outside a parameter's range is clamped to it.

    [any thread] The library's parser keeps no state besides extraStringKeys,
    which a product fills at construction.
*/
class PresetParser
{
public:
    /** The result of reading a preset. */
    struct PresetData
    {
        juce::ValueTree state;
        /** Values collected for extraStringKeys, by key. */
        std::map<juce::String, juce::String> extraValues;
        /** The document was a preset: it parsed and holds the element of key and value
            pairs. Without it, state is the default state and nothing was read. */
        bool readable = false;
    };

    PresetParser();
    virtual ~PresetParser();

    /** The state for a preset document, built on a deep copy of defaultState
        (which is left alone). A parameter the document does not mention keeps
        its default; when a key occurs twice, the later value wins. Says whether
        the document was readable as a preset at all. */
    virtual PresetData valueTreeFromPreset(juce::ValueTree defaultState, juce::XmlDocument* document,
                                           ParameterList* parameters);

    /** A new document for state; the caller owns it. Categories are written
        first, lower-cased, when there are any. */
    virtual juce::XmlElement* presetFromValueTree(juce::ValueTree state, ParameterList* parameters,
                                                  std::vector<juce::String> categories);

    /** Hook called while writing, after the categories and before the parameters. */
    virtual void writeExtraKeys(juce::XmlElement* dict);

    /** The directory description of a "packInfo.plist"; always of type Folder. */
    virtual PackInfo packInfoFromPlist(juce::XmlDocument* document);

    /** Hooks of the host state; nothing in the library. */
    virtual void writeExtraState(juce::ValueTree* state);
    virtual void readExtraState(juce::XmlElement* xml);

    /** The preset's categories in lower case, from the first "array" under the
        key "Categories"; empty texts are skipped. */
    std::vector<juce::String> categoriesFromPreset(juce::XmlDocument* document);

    /** Documents to hand to the readers above. Open every preset and pack file
        through these rather than juce::XmlDocument's own constructors: the text
        goes through SafeXml (never a reference to another file; documents the
        framework's parser cannot read safely, such as entity declarations or absurd
        nesting, read as empty documents), and a file is read only when it is a
        regular file of at most SafeXml::maximumPresetFileBytes (anything else reads
        as an empty document; a FIFO or device is never opened). */
    static std::unique_ptr<juce::XmlDocument> makeDocument(const juce::String& text);
    static std::unique_ptr<juce::XmlDocument> makeDocument(const juce::File& file);

    /** Keys whose "string" values a product wants collected while reading. */
    std::vector<juce::String> extraStringKeys;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetParser)
};
