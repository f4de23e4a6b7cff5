#include "presets/SafeXml.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    #include <cerrno>
    #include <dirent.h>
    #include <fcntl.h>
    #include <sys/stat.h>
    #include <unistd.h>
    #define TOLVEN_POSIX_FILES 1
#else
    #define TOLVEN_POSIX_FILES 0
#endif

namespace SafeXml
{
namespace
{
using Byte = unsigned char;

/** juce::AudioProcessor's mark of its stored XML ("VC2!"). */
constexpr uint32_t storedXmlMagic = 0x21324356;

/** The length of the well-formed UTF-8 sequence that starts at p (p < end); 0 when none
    does. */
size_t sequenceLength(const Byte* p, const Byte* end) noexcept
{
    const auto lead = p[0];

    if (lead < 0x80)
        return 1;

    size_t length = 0;
    Byte low = 0x80;
    Byte high = 0xBF;

    if (lead >= 0xC2 && lead <= 0xDF)
    {
        length = 2;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        else if (lead == 0xED)
            high = 0x9F; // no surrogates
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    }
    else
    {
        return 0;
    }

    if (static_cast<size_t>(end - p) < length || p[1] < low || p[1] > high)
        return 0;

    for (size_t i = 2; i < length; ++i)
        if ((p[i] & 0xC0) != 0x80)
            return 0;

    return length;
}

juce::String stringOf(const char* begin, const char* end)
{
    if (begin == end)
        return {};
    // The same-encoding constructor copies the bytes as they are.
    return juce::String(juce::CharPointer_UTF8(begin), juce::CharPointer_UTF8(end));
}

juce::String stringOf(const std::string& bytes)
{
    return stringOf(bytes.data(), bytes.data() + bytes.size());
}

/** The bytes from begin to end, every byte outside a well-formed sequence replaced by
    U+FFFD. */
std::string repaired(const Byte* p, const Byte* end)
{
    std::string out;
    out.reserve(static_cast<size_t>(end - p) + 16);

    while (p < end)
    {
        if (const auto length = sequenceLength(p, end); length > 0)
        {
            out.append(reinterpret_cast<const char*>(p), length);
            p += length;
        }
        else
        {
            out += "\xEF\xBF\xBD";
            ++p;
        }
    }

    return out;
}

bool isAsciiSpace(Byte c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

Byte asciiLower(Byte c) noexcept
{
    return c >= 'A' && c <= 'Z' ? static_cast<Byte>(c + ('a' - 'A')) : c;
}

bool startsWithIgnoringCase(const Byte* p, const Byte* end, const char* word) noexcept
{
    for (; *word != 0; ++word, ++p)
        if (p == end || asciiLower(*p) != asciiLower(static_cast<Byte>(*word)))
            return false;
    return true;
}

bool containsIgnoringCase(const Byte* p, const Byte* end, const char* word) noexcept
{
    for (; p < end; ++p)
        if (startsWithIgnoringCase(p, end, word))
            return true;
    return false;
}

int hexValue(Byte c) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/**
    Whether the '&' at p starts a reference that the framework's parser reads safely and
    as meant: a predefined one (compared without case, as the parser does), or a numeric
    one of at most as many digits as the parser reads, ending in ';', naming a Unicode
    character other than zero. The parser writes any number it reads as a character,
    even one that is not a character at all, and steps past the end of the text on a
    hexadecimal reference that the end cuts off.
*/
bool startsSafeReference(const Byte* p, const Byte* end) noexcept
{
    ++p;

    for (const char* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        if (startsWithIgnoringCase(p, end, name))
            return true;

    if (p == end || *p != '#')
        return false;

    ++p;
    const bool hexadecimal = p < end && (*p == 'x' || *p == 'X');
    if (hexadecimal)
        ++p;

    uint64_t value = 0;
    int digits = 0;

    for (; p < end && *p != ';'; ++p)
    {
        const int digit = hexadecimal ? hexValue(*p) : (*p >= '0' && *p <= '9' ? *p - '0' : -1);

        if (digit < 0 || ++digits > (hexadecimal ? 8 : 12))
            return false;

        value = value * (hexadecimal ? 16u : 10u) + static_cast<uint64_t>(digit);
    }

    return p < end && digits > 0 && value > 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}

int countElementOpenings(const Byte* p, const Byte* end) noexcept
{
    int openings = 0;

    for (; p < end; ++p)
        if (*p == '<' && (p + 1 == end || (p[1] != '/' && p[1] != '?')))
            ++openings;

    return openings;
}
} // namespace

bool isValidUtf8(const char* data, size_t size) noexcept
{
    const auto* p = reinterpret_cast<const Byte*>(data);
    const auto* end = p + size;

    while (p < end)
    {
        const auto length = sequenceLength(p, end);

        if (length == 0)
            return false;

        p += length;
    }

    return true;
}

juce::String textFromUtf8(const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return {};

    const auto* begin = static_cast<const char*>(data);
    const auto* zero = static_cast<const char*>(std::memchr(begin, 0, size));
    const auto* end = zero != nullptr ? zero : begin + size;

    if (isValidUtf8(begin, static_cast<size_t>(end - begin)))
        return stringOf(begin, end);

    return stringOf(repaired(reinterpret_cast<const Byte*>(begin), reinterpret_cast<const Byte*>(end)));
}

juce::String withValidUtf8(const juce::String& text)
{
    const auto* bytes = text.toRawUTF8();
    const auto size = std::strlen(bytes);

    if (isValidUtf8(bytes, size))
        return text;

    const auto* begin = reinterpret_cast<const Byte*>(bytes);
    return stringOf(repaired(begin, begin + size));
}

std::optional<juce::String> prepare(const juce::String& text)
{
    const auto valid = withValidUtf8(text);
    const auto* begin = reinterpret_cast<const Byte*>(valid.toRawUTF8());
    const auto* end = begin + std::strlen(valid.toRawUTF8());

    if (containsIgnoringCase(begin, end, "<!ENTITY"))
        return std::nullopt;

    const auto* leading = begin;
    while (leading < end && isAsciiSpace(*leading))
        ++leading;

    std::string changed;
    const Byte* keptFrom = begin;

    const auto keep = [&](const Byte* upTo) {
        changed.append(reinterpret_cast<const char*>(keptFrom), static_cast<size_t>(upTo - keptFrom));
    };

    for (const auto* p = begin; p < end;)
    {
        if (*p == '<' && p + 1 < end && p[1] == '?')
        {
            const auto* close = p + 2;
            while (close < end && !(close[0] == '?' && close + 1 < end && close[1] == '>'))
                ++close;
            const auto* after = close < end ? close + 2 : end;

            if (p != leading)
            {
                keep(p);
                keptFrom = after;
            }

            p = after;
            continue;
        }

        if (*p == '&' && !startsSafeReference(p, end))
        {
            keep(p + 1);
            changed += "amp;";
            keptFrom = p + 1;
        }

        ++p;
    }

    juce::String result = valid;

    if (keptFrom != begin)
    {
        keep(end);
        result = stringOf(changed);
    }

    const auto* resultBegin = reinterpret_cast<const Byte*>(result.toRawUTF8());
    if (countElementOpenings(resultBegin, resultBegin + std::strlen(result.toRawUTF8())) > maximumElements)
        return std::nullopt;

    return result;
}

std::unique_ptr<juce::XmlDocument> makeDocument(const juce::String& text)
{
    return std::make_unique<juce::XmlDocument>(prepare(text).value_or(juce::String()));
}

std::unique_ptr<juce::XmlElement> parse(const juce::String& text)
{
    if (auto prepared = prepare(text))
        return juce::XmlDocument(*prepared).getDocumentElement();

    return nullptr;
}

std::unique_ptr<juce::XmlElement> parseStoredXml(const void* data, size_t size)
{
    // The framework's layout: the magic number and the text's length (both 32 bits,
    // little-endian), the text, a zero byte. Its reader takes the length as a signed
    // number (nothing when not positive) and reads no further than the data.
    if (data == nullptr || size <= 8)
        return nullptr;

    const auto* bytes = static_cast<const char*>(data);

    if (juce::ByteOrder::littleEndianInt(bytes) != storedXmlMagic)
        return nullptr;

    const auto storedLength = juce::ByteOrder::littleEndianInt(bytes + 4);
    if (storedLength == 0 || storedLength > static_cast<uint32_t>(std::numeric_limits<int>::max()))
        return nullptr;

    const auto length = std::min(size - 8, static_cast<size_t>(storedLength));
    const auto* zero = static_cast<const char*>(std::memchr(bytes + 8, 0, length));
    const auto textLength = zero != nullptr ? static_cast<size_t>(zero - (bytes + 8)) : length;

    if (textLength > maximumStoredXmlBytes)
        return nullptr;

    const auto text = textFromUtf8(bytes + 8, textLength);

    // An attribute whose name starts so is decoded by juce::ValueTree::fromXml as binary
    // data of a length the text states, with no bound and no check of the allocation.
    // Attribute names are copied from the text as they stand.
    if (text.contains("base64:"))
        return nullptr;

    return parse(text);
}

bool heldExactly(const char* data, size_t size) noexcept
{
    // The framework's own reading of UTF-8 (juce::CharPointer_UTF8::getAndAdvance): the
    // lead byte's high bits say how many continuation bytes follow, at most three, and
    // reading stops early at a byte that is no continuation. Its strings size and copy
    // themselves by the characters so read: each must take as many bytes written as it
    // took read, and none may read as the zero that ends a text.
    const auto* p = reinterpret_cast<const Byte*>(data);
    const auto* end = p + size;

    while (p < end)
    {
        const auto lead = *p++;

        if (lead < 0x80)
        {
            if (lead == 0)
                return false;
            continue;
        }

        uint32_t value = lead;
        uint32_t mask = 0x7f;
        uint32_t bit = 0x40;
        int continuations = 0;

        while ((value & bit) != 0 && bit > 0x8)
        {
            mask >>= 1;
            ++continuations;
            bit >>= 1;
        }

        value &= mask;
        size_t read = 1;

        for (; continuations > 0 && p < end && (*p & 0xc0) == 0x80; --continuations, ++p, ++read)
            value = (value << 6) | (*p & 0x3fu);

        const size_t written = value < 0x80 ? 1 : value < 0x800 ? 2 : value < 0x10000 ? 3 : 4;

        if (value == 0 || written != read)
            return false;
    }

    return true;
}

bool heldExactly(const std::string& bytes) noexcept
{
    return heldExactly(bytes.data(), bytes.size());
}

juce::File fileAt(const std::string& path)
{
    if (path.empty() || path.front() != '/' || !heldExactly(path))
        return {};
    return juce::File::createFileWithoutCheckingPath(stringOf(path));
}

std::vector<juce::File> listFolder(const juce::File& folder, EntryKind kind, const std::string& suffix)
{
    std::vector<juce::File> result;
    std::string base = folder.getFullPathName().toRawUTF8();

    if (base.empty() || !heldExactly(base))
        return result;

#if TOLVEN_POSIX_FILES
    // The framework's own folder listing sizes a name's string by its reading of the bytes
    // and then copies the bytes up to the real end: a name it reads shorter than it is
    // writes past the string. The names are read here as bytes and only those it holds
    // exactly are given to it.
    DIR* directory = ::opendir(base.c_str());

    if (directory == nullptr)
        return result;

    if (base.back() != '/')
        base += '/';

    while (const auto* entry = ::readdir(directory))
    {
        const std::string name = entry->d_name;

        if (name == "." || name == ".." || name.size() < suffix.size()
            || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;

        if (!heldExactly(name) || name.find_first_of("\n\r") != std::string::npos)
            continue;

        const auto path = base + name;
        struct stat info {};

        if (::stat(path.c_str(), &info) != 0)
            continue;

        if (kind == EntryKind::files ? !S_ISREG(info.st_mode) : !S_ISDIR(info.st_mode))
            continue;

        result.push_back(fileAt(path));
    }

    ::closedir(directory);
#else
    const auto what = kind == EntryKind::files ? juce::File::findFiles : juce::File::findDirectories;
    for (const auto& file : folder.findChildFiles(what, false, "*"))
        if (file.getFileName().endsWith(juce::String::fromUTF8(suffix.c_str())))
            result.push_back(file);
#endif

    return result;
}

juce::String fileName(const juce::File& file)
{
    // The framework's own string operations step over a stray lead byte together with
    // the bytes after it (a "/" or a dot among them): work on the bytes instead.
    const char* bytes = file.getFullPathName().toRawUTF8();
    const char* slash = std::strrchr(bytes, '/');
    const char* name = slash != nullptr ? slash + 1 : bytes;
    return stringOf(name, name + std::strlen(name));
}

namespace
{
// The bytes of file's name before its extension (its last dot); a name whose only dot
// comes first is kept whole.
std::string nameBytesWithoutExtension(const juce::File& file)
{
    const auto whole = fileName(file);
    const char* name = whole.toRawUTF8();
    const char* stop = std::strrchr(name, '.');
    if (stop == nullptr || stop == name)
        stop = name + std::strlen(name);
    return std::string(name, stop);
}
} // namespace

juce::String fileNameWithoutExtension(const juce::File& file)
{
    const auto bytes = nameBytesWithoutExtension(file);
    if (isValidUtf8(bytes.data(), bytes.size()))
        return stringOf(bytes);

    // An older system's name (ISO 8859-1, as such names almost always are): each byte is
    // one character, so two names that differ in their bytes never read alike.
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
        {
            text += static_cast<char>(byte);
        }
        else
        {
            text += static_cast<char>(0xc0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3f));
        }
    }
    return stringOf(text);
}

juce::String fileNameWithoutExtensionRepaired(const juce::File& file)
{
    const auto bytes = nameBytesWithoutExtension(file);
    return textFromUtf8(bytes.data(), bytes.size());
}

bool sameBytes(const juce::String& a, const juce::String& b) noexcept
{
    return std::strcmp(a.toRawUTF8(), b.toRawUTF8()) == 0;
}

bool isRegularFile(const juce::File& file)
{
    const auto path = file.getFullPathName();

    if (path.isEmpty())
        return false;

#if TOLVEN_POSIX_FILES
    struct stat info {};
    return ::stat(path.toRawUTF8(), &info) == 0 && S_ISREG(info.st_mode);
#else
    return file.existsAsFile();
#endif
}

FileBytes readFile(const juce::File& file, size_t maximumBytes)
{
    FileBytes result;
    const auto path = file.getFullPathName();

    if (path.isEmpty())
        return result;

#if TOLVEN_POSIX_FILES
    struct stat info {};

    if (::stat(path.toRawUTF8(), &info) != 0)
    {
        result.status = errno == ENOENT || errno == ENOTDIR ? FileStatus::missing : FileStatus::unreadable;
        return result;
    }

    result.status = FileStatus::unreadable;

    if (!S_ISREG(info.st_mode))
        return result;

    // Without blocking, and checked again once open: the name may have been given to
    // something else in between.
    const int descriptor = ::open(path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);

    if (descriptor < 0)
        return result;

    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode))
    {
        if (info.st_size >= 0 && static_cast<uint64_t>(info.st_size) > maximumBytes)
        {
            result.status = FileStatus::tooLarge;
        }
        else
        {
            // The file may grow while it is read: one byte more than allowed tells.
            char buffer[16384];
            result.status = FileStatus::read;

            while (result.bytes.getSize() <= maximumBytes)
            {
                const auto count = ::read(descriptor, buffer, sizeof(buffer));

                if (count < 0 && errno == EINTR)
                    continue;

                if (count < 0)
                    result.status = FileStatus::unreadable;

                if (count <= 0)
                    break;

                result.bytes.append(buffer, static_cast<size_t>(count));
            }

            if (result.status == FileStatus::read && result.bytes.getSize() > maximumBytes)
                result.status = FileStatus::tooLarge;
        }
    }

    ::close(descriptor);

    if (result.status != FileStatus::read)
        result.bytes.reset();
#else
    if (!file.exists())
        return result;

    result.status = FileStatus::unreadable;

    if (!file.existsAsFile())
        return result;

    if (file.getSize() > static_cast<juce::int64>(maximumBytes))
    {
        result.status = FileStatus::tooLarge;
        return result;
    }

    juce::FileInputStream in(file);
    if (in.openedOk() && in.readIntoMemoryBlock(result.bytes) <= maximumBytes && !in.getStatus().failed())
        result.status = FileStatus::read;
    else
        result.bytes.reset();
#endif

    return result;
}
} // namespace SafeXml
