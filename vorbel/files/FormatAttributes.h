#pragma once

#include <QLatin1StringView>

// The attribute names of a text format in .vrb files: on a run element, and
// on a node element whose text is one run without its element.
struct FormatAttributes {
    QLatin1StringView family;
    QLatin1StringView height;
    QLatin1StringView style;
    QLatin1StringView color;
    QLatin1StringView background;
};

inline constexpr FormatAttributes kRunFormat{QLatin1StringView("family"), QLatin1StringView("height"),
                                             QLatin1StringView("style"), QLatin1StringView("color"),
                                             QLatin1StringView("background")};
inline constexpr FormatAttributes kNodeFormat{QLatin1StringView("text-family"), QLatin1StringView("text-height"),
                                              QLatin1StringView("text-style"), QLatin1StringView("text-color"),
                                              QLatin1StringView("text-background")};
