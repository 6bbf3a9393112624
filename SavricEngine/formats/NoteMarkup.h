#pragma once

// Note markup: how a node's note is held. It is an XHTML fragment, what an
// HTML body element would hold: paragraphs (p, br), b, i, u, s, lists (ul,
// ol, li) and links (a href) as the editor writes them; notes from other
// programs may hold other XHTML.

#include "base/Types.h"

namespace Quenmar::Savric {

// The note as plain lines (see HtmlPlainText): blocks and br end lines, runs
// of white space are one space. Markup that is not well-formed gives its text
// with the tags left out.
WString NotePlainText(const WString& strNote);

// A note of the plain text: each line a paragraph; empty for a text of
// nothing but white space.
WString NoteFromPlainText(const WString& strText);

// The note as HTML to put into a page: only paragraphs, line breaks, b, i,
// u, s, strong, em, code, pre, blockquote, headings, lists and links to
// web, mail or relative addresses stay; other elements give their text, and
// scripts, styles and embedded objects nothing. Markup that is not
// well-formed gives its text in paragraphs.
WString NoteSafeHtml(const WString& strNote);

// The first line of the note's plain text.
WString NoteFirstLine(const WString& strNote);

} // namespace Quenmar::Savric
