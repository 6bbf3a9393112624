#pragma once

#include "base/Types.h"

#include <string>
#include <string_view>

class TiXmlElement;

namespace Quenmar::Savric {

// The plain text of a FreeMind node element's rich content: its first
// `richcontent` child whose TYPE is pszType ("NODE" for the node's text,
// "NOTE" for its note), holding XHTML. White space runs
// as HTML shows them (one space), paragraphs, list items, headings, rows and
// other blocks end lines, each `br` is a line break, table cells are
// separated by tabs, `pre` keeps its white space, the head (title, style,
// script) is skipped. Only white space inside `pre` can surround the text.
// The bytes keep the file's encoding. False when the element has no such child.
bool RichContentText(const TiXmlElement* pNode, std::string& strText, const char* pszType = "NODE");
// The plain text of the XHTML inside the element, by the same rules.
std::string HtmlPlainText(const TiXmlElement* pElement);

// Rich texts are padded with spaces and no-break spaces that show as
// nothing: the text without them at either end.
WString TrimmedRichText(const WString& strText);

// Appends the text of rich content escaped for XML text and attribute values
// (&, <, > and "), without kRichTextBlankMark.
void AppendRichEscaped(std::string& strOut, std::string_view text);

} // namespace Quenmar::Savric
