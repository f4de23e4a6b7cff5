#include "presets/SafeWrite.h"

#include "presets/SafeXml.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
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

// The path a link's text names, or nothing when the system could not open it as a file.
// The system reads a relative text from the folder the link really lies in, not from the
// path it was reached by: through a linked folder, ".." leads out of the link's target.
// The result names that folder by its canonical path, so that it holds no ".." (which the
// framework's files would take away by the letters). A text that ends in a folder's name
// ("x/", ".", "..") names no file, and one whose folder cannot be reached (a missing folder
// before "..", a file used as a folder) opens nothing: both are refused, never written as
// some other path.
std::optional<std::string> linkTargetPath(const std::string& link, const std::string& text)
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
        return std::nullopt;
    const auto folder = canonical(folderOf(joined));
    if (!folder.has_value())
        return std::nullopt;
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
            // The end of the chain, given to the framework only when its strings hold the
            // path exactly (a target may hold any bytes).
            return hops == 0 ? file : SafeXml::fileAt(path);
        // More links in a row than the system itself follows: a loop.
        if (hops == maximumLinks)
            return {};
        std::vector<char> text(static_cast<size_t>(PATH_MAX) + 1);
        const auto length = ::readlink(path.c_str(), text.data(), text.size() - 1);
        if (length <= 0)
            return {};
        const auto next = linkTargetPath(path, std::string(text.data(), static_cast<size_t>(length)));
        if (!next.has_value())
            return {};
        path = *next;
    }
}

std::string realPath(const juce::File& file)
{
    const std::string path = file.getFullPathName().toRawUTF8();
    if (path.empty())
        return {};
    return canonical(path).value_or(std::string());
}

bool replaceFile(const juce::File& target, const void* data, size_t size)
{
    const std::string path = target.getFullPathName().toRawUTF8();
    if (path.empty() || path.back() == '/' || !SafeXml::heldExactly(path))
        return false;

    // Only a regular file is replaced, or nothing, or a link itself (the settings file's link
    // to nothing): never a folder (which a move would remove when empty), a device or a FIFO.
    struct stat existing {};
    const bool found = ::lstat(path.c_str(), &existing) == 0;
    if (found ? !(S_ISREG(existing.st_mode) || S_ISLNK(existing.st_mode)) : errno != ENOENT)
        return false;
    const bool exists = found && S_ISREG(existing.st_mode);

    // A new name beside the target, made by this save alone (O_EXCL); the system applies
    // the user's umask to a new file.
    const auto folder = folderOf(path);
    std::string temporary;
    int descriptor = -1;
    for (int attempt = 0; attempt < 16 && descriptor < 0; ++attempt)
    {
        temporary = folder + "/.saving_"
                    + juce::String::toHexString(juce::Random::getSystemRandom().nextInt()).toStdString() + ".tmp";
        descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (descriptor < 0 && errno != EEXIST)
            return false;
    }
    if (descriptor < 0)
        return false;

    // Every byte written and on the disk before the temporary file takes the target's place;
    // any failure (a full disk, a file-size limit) removes it and leaves the target as it was.
    bool written = true;
    const auto* bytes = static_cast<const char*>(data);
    for (size_t done = 0; written && done < size;)
    {
        const auto count = ::write(descriptor, bytes + done, size - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            written = false;
        else
            done += static_cast<size_t>(count);
    }
    // The user's choice of mode (a private 0600, a read-only 0444) survives the save.
    if (written && exists)
        written = ::fchmod(descriptor, existing.st_mode & 07777) == 0;
    if (written)
        written = ::fsync(descriptor) == 0;
    if (::close(descriptor) != 0)
        written = false;

    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0)
    {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}
} // namespace SafeWrite
