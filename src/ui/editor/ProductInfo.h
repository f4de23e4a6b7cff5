#pragma once

// The version is the CMake project's (one source for the plug-in bundle and the editor); the
// web site is a build setting (TOLVEN_WEBSITE_URL).
#if !defined(TOLVEN_PRODUCT_VERSION) || !defined(TOLVEN_WEBSITE_URL)
    #error "TOLVEN_PRODUCT_VERSION and TOLVEN_WEBSITE_URL come from the build (src/ui/CMakeLists.txt)"
#endif

/** The product's name, version and maker as the editor shows them. */
namespace ProductInfo
{
inline constexpr const char* name = "TOLVEN Chorus";
inline constexpr const char* makerName = "TOLVEN";
inline constexpr const char* version = TOLVEN_PRODUCT_VERSION;
/** The maker's web site: the maker logo, the about box's link and the base of the update page. */
inline constexpr const char* website = TOLVEN_WEBSITE_URL;
/** The update page below the web site; the product identifier is appended to it. */
inline constexpr const char* updatePagePath = "/update?product=";
} // namespace ProductInfo
