// Linked into every test program that touches the preset folders or the settings file.
// CTest runs each with HOME inside the build folder; run any other way (straight from a
// shell), such a program would write into a real user's documents and settings. It stops
// before any test runs unless HOME is inside the build folder or a temporary folder.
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

bool homeIsSafe()
{
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0')
        return false;
    std::error_code error;
    const auto path = std::filesystem::weakly_canonical(home, error);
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

const bool checked = []
{
    if (!homeIsSafe())
    {
        const char* home = std::getenv("HOME");
        std::fprintf(stderr,
                     "HOME (%s) is not inside the build folder or a temporary folder: these tests would write "
                     "into a real user's folders. Run them through ctest.\n",
                     home != nullptr ? home : "");
        std::abort();
    }
    return true;
}();
} // namespace
