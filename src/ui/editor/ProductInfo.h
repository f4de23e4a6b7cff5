#pragma once

/** The product's name and version as the editor shows them. */
namespace ProductInfo
{
inline constexpr const char* name = "TOLVEN Chorus";
inline constexpr const char* version = "1.6.0";
} // namespace ProductInfo
