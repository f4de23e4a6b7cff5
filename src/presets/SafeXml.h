#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/**
    The one way in for XML and text that come from outside the plug-in: preset and
    pack files, the host's stored state and the settings file.

    The framework's XML parser has weak spots that a damaged or hostile text could hit,
    and its strings assume well-formed UTF-8 (on a stray lead byte they step past the
    end of their buffer). Everything read from outside passes through here before any
    parser or string operation sees it:
    - bytes that are not well-formed UTF-8 read as U+FFFD;
    - the parser recurses once per level of element nesting (about 320 bytes of stack a
      level in an optimised build, 500 unoptimised), so a text with more element
      openings than maximumElements is refused: nesting can be no deeper than that, which
      stays well within a 1 MB thread stack;
    - it never returns from a processing instruction inside an element before text:
      processing instructions carry nothing the plug-in uses and are dropped, all but a
      leading XML declaration;
    - it expands entity declarations recursively without limit and may read files they
      name: a text that declares entities is refused, and any '&' that does not start a
      predefined reference (&amp; &lt; &gt; &quot; &apos;) or a numeric reference to a
      Unicode character ending in ';' is read as a plain '&'. So the parser never looks
      up an entity, never reads past the end on a reference cut off by the end of the
      text, and never writes a character that is not valid UTF-8 for a reference.
    Everything else is left as it is: text the plug-in wrote itself reads exactly as
    before.

    Files are read only when they are regular files (a link is followed to one): a FIFO,
    device or socket is never opened. Reading is bounded in size.

    [any thread] No state.
*/
namespace SafeXml
{
/** More element openings than any preset, pack, state or settings file of the plug-in
    holds by far (a preset has about seventy, a host state about twenty). */
constexpr int maximumElements = 1024;

/** The longest preset or pack file read (a preset is a few kilobytes). The parser may
    pass over what follows a close tag once per level of nesting: with at most
    maximumElements levels, this keeps a hostile text to well under a second. */
constexpr size_t maximumPresetFileBytes = 256u << 10;

/** The longest XML text of a host state read (the plug-in writes about two kilobytes),
    bounded for the same reason. */
constexpr size_t maximumStoredXmlBytes = 256u << 10;

/** Whether size bytes from data are well-formed UTF-8 (shortest forms, no surrogates,
    nothing above U+10FFFF). A zero byte is a character like any other here. */
bool isValidUtf8(const char* data, size_t size) noexcept;

/** The text of UTF-8 bytes from outside, up to the first zero byte or size: every byte
    that is not part of a well-formed sequence reads as U+FFFD. */
juce::String textFromUtf8(const void* data, size_t size);

/** text when its bytes are well-formed UTF-8, otherwise a copy repaired as textFromUtf8
    does. Reads no further than text's terminating zero, whatever the bytes before it. */
juce::String withValidUtf8(const juce::String& text);

/** text made safe for the framework's XML parser as described above; nothing when it
    must be refused (entity declarations, too many elements). */
std::optional<juce::String> prepare(const juce::String& text);

/** A document for text, to read with juce::XmlDocument's getDocumentElement: built from
    the prepared text, or from an empty text when text is refused. It has no input
    source, so it never reads another file. */
std::unique_ptr<juce::XmlDocument> makeDocument(const juce::String& text);

/** The outer element of text; null when text is refused or holds no complete element. */
std::unique_ptr<juce::XmlElement> parse(const juce::String& text);

/**
    The XML stored in the framework's binary form (juce::AudioProcessor::copyXmlToBinary:
    a magic number, the length of the text, the UTF-8 text and a zero byte), read within
    size bytes and parsed through parse. Null when the bytes are not that form, the text
    is longer than maximumStoredXmlBytes, or the XML is refused; also when an attribute
    carries binary data ("base64:" names), which juce::ValueTree::fromXml would decode
    without bounds: a stored state never holds any.
*/
std::unique_ptr<juce::XmlElement> parseStoredXml(const void* data, size_t size);

/** What readFile found. */
enum class FileStatus
{
    read,       ///< the bytes of a regular file
    missing,    ///< nothing of that name (or a link to nothing)
    unreadable, ///< something that is not a regular file, or a file that cannot be opened or read
    tooLarge    ///< a regular file longer than allowed
};

struct FileBytes
{
    FileStatus status = FileStatus::missing;
    juce::MemoryBlock bytes;
};

/** Whether the framework's strings hold size bytes from data exactly. They read each
    character from a lead byte and the continuation bytes after it, and size themselves
    and copy by what they read: a sequence they read as a zero ends the text early (a
    lone 0x80, an overlong zero such as C0 80), and one they read as a character of
    another length (an overlong form, a sequence cut short) gives a string whose length
    they misjudge. Both are refused here. Well-formed UTF-8 is always held exactly; so is
    an older system's ISO 8859-1 name, whose single high bytes read as characters of one
    byte each. */
bool heldExactly(const char* data, size_t size) noexcept;
bool heldExactly(const std::string& bytes) noexcept;

/** The file at path, its bytes kept as they are and never parsed by the framework (which
    would take ".." and "//" away as letters); an empty file when the framework's strings
    cannot hold path exactly, or when it is not absolute. */
juce::File fileAt(const std::string& path);

/** What listFolder lists. */
enum class EntryKind
{
    files,  ///< regular files, and links to them
    folders ///< folders, and links to them
};

/** The entries of folder of kind whose names end in suffix (compared by their bytes; an
    empty suffix takes every name), in the order the system lists them, read by their
    bytes. A name the framework's strings cannot hold exactly (heldExactly), or one that
    holds a line end (which no favourites line could name), is left out and never touched.
    Nothing when folder cannot be read. */
std::vector<juce::File> listFolder(const juce::File& folder, EntryKind kind, const std::string& suffix = {});

/** The name of file (what follows the last "/"), its bytes kept as they are. */
juce::String fileName(const juce::File& file);

/** The name of file without its extension (from its last dot on), taken from the bytes of
    its name; a name whose only dot comes first is kept whole. A name that is well-formed
    UTF-8 reads as UTF-8; any other (an older system's "Caf\xe9.chprs") reads as ISO 8859-1,
    each byte one character, so that names of different bytes never read alike. */
juce::String fileNameWithoutExtension(const juce::File& file);

/** The name of file without its extension as the version before read it: every byte that
    is not part of well-formed UTF-8 as U+FFFD. Its favourites were stored under that name. */
juce::String fileNameWithoutExtensionRepaired(const juce::File& file);

/** Whether a and b hold the same bytes. File names and paths that must match exactly are
    compared so: the framework's own comparison decodes both, and reads two different stray
    bytes alike ("Caf\xe9" equals "Caf\xc9" there). */
bool sameBytes(const juce::String& a, const juce::String& b) noexcept;

/** Whether file is a regular file, or a link to one. Opens nothing. */
bool isRegularFile(const juce::File& file);

/** The bytes of file when it is a regular file (links followed) of at most
    maximumBytes. Anything else (a folder, FIFO, device or socket) is never opened. */
FileBytes readFile(const juce::File& file, size_t maximumBytes);
} // namespace SafeXml
