#include "presets/SafeWrite.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace SafeWrite
{
namespace
{
// As many links in a row as the system follows (Linux's MAXSYMLINKS).
constexpr int maximumLinks = 40;

// The canonical path of path, or nothing when it cannot be resolved (it does not exist).
std::optional<std::string> canonical(const std::string& path)
{
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr)
        return std::nullopt;
    return std::string(resolved);
}

// The folder part of path (up to its last "/"), "/" for a file in the root.
std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The path a link's text names. The system reads a relative text from the folder the link
// really lies in, not from the path it was reached by: through a linked folder, ".." leads
// out of the link's target. The result names that folder by its canonical path, so that it
// holds no ".." (which the framework's files would take away by the letters).
std::string linkTargetPath(const std::string& link, const std::string& text)
{
    std::string joined = text;
    if (text.empty() || text.front() != '/')
    {
        const auto folder = folderOf(link);
        const auto real = canonical(folder);
        joined = (real.has_value() ? *real : folder) + "/" + text;
    }

    const auto slash = joined.rfind('/');
    const auto name = joined.substr(slash + 1);
    if (name.empty() || name == "." || name == "..")
        return canonical(joined).value_or(joined);
    const auto folder = canonical(folderOf(joined));
    if (!folder.has_value())
        return joined;
    return (*folder == "/" ? std::string() : *folder) + "/" + name;
}
} // namespace

juce::File followLinks(juce::File file)
{
    std::string path = file.getFullPathName().toRawUTF8();
    for (int hops = 0;; ++hops)
    {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        {
            if (hops == 0)
                return file;
            return juce::File(juce::String(juce::CharPointer_UTF8(path.data()),
                                           juce::CharPointer_UTF8(path.data() + path.size())));
        }
        // More links in a row than the system itself follows: a loop.
        if (hops == maximumLinks)
            return {};
        std::vector<char> text(static_cast<size_t>(PATH_MAX) + 1);
        const auto length = ::readlink(path.c_str(), text.data(), text.size() - 1);
        if (length <= 0)
            return {};
        path = linkTargetPath(path, std::string(text.data(), static_cast<size_t>(length)));
    }
}

juce::String realPath(const juce::File& file)
{
    if (file == juce::File())
        return {};
    const auto resolved = canonical(file.getFullPathName().toRawUTF8());
    if (!resolved.has_value())
        return {};
    // The bytes as they are, whether or not they are well-formed UTF-8.
    return juce::String(juce::CharPointer_UTF8(resolved->data()),
                        juce::CharPointer_UTF8(resolved->data() + resolved->size()));
}

bool replaceFile(const juce::File& target, const void* data, size_t size)
{
    if (target == juce::File())
        return false;

    const auto temporaryFile = target.getParentDirectory().getNonexistentChildFile(
        ".saving_" + juce::String::toHexString(juce::Random::getSystemRandom().nextInt()), ".tmp", false);
    // Deletes the temporary file on every path that does not rename it.
    juce::TemporaryFile temporary(target, temporaryFile);
    {
        juce::FileOutputStream out(temporary.getFile());
        if (!out.openedOk())
            return false;
        if (size > 0 && !out.write(data, size))
            return false;
        // Flushing also syncs the file to the disk before it replaces the target.
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    // The stream reports no short write (a full disk, a file-size limit): only a
    // temporary file that holds every byte may replace the target.
    if (temporary.getFile().getSize() != static_cast<juce::int64>(size))
        return false;

    // The user's choice of mode (a private 0600, a read-only 0444) survives the save.
    struct stat existing {};
    if (::stat(target.getFullPathName().toRawUTF8(), &existing) == 0 && S_ISREG(existing.st_mode))
        if (::chmod(temporary.getFile().getFullPathName().toRawUTF8(), existing.st_mode & 07777) != 0)
            return false;

    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace SafeWrite
