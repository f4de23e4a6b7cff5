#include "presets/SafeWrite.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <sys/stat.h>

namespace SafeWrite
{
juce::File followLinks(juce::File file)
{
    for (int hops = 0; hops < 40 && file.isSymbolicLink(); ++hops)
        file = file.getLinkedTarget();
    return file.isSymbolicLink() ? juce::File() : file;
}

juce::String realPath(const juce::File& file)
{
    if (file == juce::File())
        return {};
    char resolved[PATH_MAX];
    if (::realpath(file.getFullPathName().toRawUTF8(), resolved) == nullptr)
        return {};
    return juce::String(juce::CharPointer_UTF8(resolved));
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
