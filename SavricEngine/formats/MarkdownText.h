#pragma once

#include "base/Types.h"

namespace Quenmar::Savric {

// One line of a node text as Markdown inline text that renderers show as the
// text itself: markup characters are escaped with backslashes (those both
// common renderers accept), the HTML ones and tabs as character references,
// and the spaces at either end as references too, since renderers drop them.
// bBlockStart: the line starts a heading's or a list item's text, where a
// leading "-", "+" or "1." would start a list.
WString EscapeMarkdownLine(const WString& strLine, bool bBlockStart);

// Markdown inline text as a renderer shows it: backslash escapes, character
// references, code spans, "<br>" as a line break, links and images as their
// text, autolinks as their address, emphasis markers and other inline tags
// left out. Markers without a partner stay text.
WString DecodeMarkdownInline(const WString& strText);

} // namespace Quenmar::Savric
