// Linked into every test program that touches the preset folders or the settings file.
// CTest runs each with HOME and XDG_CONFIG_HOME inside the build folder; run any other
// way (straight from a shell), such a program would write into a real user's documents
// and settings. It stops before any test runs unless HOME is inside the build folder or a
// temporary folder, and so is XDG_CONFIG_HOME when it is set to an absolute path (the
// settings file follows it; a relative one is ignored there, for ~/.config).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    std::error_code error;
    const auto root = std::filesystem::weakly_canonical(folder, error);
    if (error || root.empty() || root == root.root_path())
        return false;
    const auto relative = path.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

bool isSafeFolder(const char* folder)
{
    if (folder == nullptr || *folder == '\0')
        return false;
    std::error_code error;
    const auto path = std::filesystem::weakly_canonical(folder, error);
    if (error)
        return false;

    if (isInside(path, TOLVEN_TEST_BUILD_DIR))
        return true;
    const char* temporaries[] = { std::getenv("TMPDIR"), "/tmp", "/var/tmp" };
    for (const char* temporary : temporaries)
        if (temporary != nullptr && *temporary != '\0' && isInside(path, temporary))
            return true;
    return false;
}

[[noreturn]] void refuse(const char* variable, const char* value)
{
    std::fprintf(stderr,
                 "%s (%s) is not inside the build folder or a temporary folder: these tests would write "
                 "into a real user's folders. Run them through ctest.\n",
                 variable, value != nullptr ? value : "");
    std::abort();
}

const bool checked = []
{
    const char* home = std::getenv("HOME");
    if (!isSafeFolder(home))
        refuse("HOME", home);
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome != nullptr && std::filesystem::path(configHome).is_absolute() && !isSafeFolder(configHome))
        refuse("XDG_CONFIG_HOME", configHome);
    return true;
}();
} // namespace
