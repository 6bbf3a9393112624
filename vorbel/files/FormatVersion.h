#pragma once

// Versions of the map element of .vrb files.
namespace FormatVersion {

// What the writer produces; the reader takes this and every version that
// compares higher.
inline constexpr char Current[] = "0.8";
// The layout of earlier releases, which the legacy reader imports instead.
inline constexpr char Legacy[] = "0.5";

} // namespace FormatVersion
