#pragma once

#include <QString>

class QTextDocument;

// The note markup of a rich-text document (formats/NoteMarkup.h): paragraphs,
// line breaks, bold, italic, underline, strike-out, links, pictures and
// lists, as well-formed XHTML that other programs' notes can take. A document
// holding only white space gives an empty text: no note.
QString NoteHtml(const QTextDocument& document);
