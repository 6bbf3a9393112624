#pragma once

#include <string>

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

} // namespace Quenmar::Savric
