#pragma once

// Versions of the map element of .vrb files.
namespace FormatVersion {

// What the writer produces. A node's text in one format without images has
// its format in the node's attributes instead of a run element: read so from
// files of this and every version that compares higher.
inline constexpr char Current[] = "1.1";
// The version that added notes: read from files of this and every version
// that compares higher.
inline constexpr char Notes[] = "1.0";
// The version that added format runs, folds and embedded pictures: they are
// read from files of this and every version that compares higher.
inline constexpr char Runs[] = "0.9";
// The last version whose writer put opaque black behind every run formatted
// through the tool bar, which offered no text background: in files of this
// and every version that compares lower, that background means none.
inline constexpr char BlackRunBackground[] = "1.0";
// The first version of the layout: the reader takes this and every version
// that compares higher.
inline constexpr char Oldest[] = "0.8";
// The layout of earlier releases, which the legacy reader imports instead.
inline constexpr char Legacy[] = "0.5";

} // namespace FormatVersion
