#pragma once

// Writing side of the TinyXML map formats. Include only from their sources.

#include "model/Document.h"

#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quenmar::Savric {

class ICharacterConverter;

// The document's converter, set to UTF-8 for writing; null, reported, when
// the document or its converter is missing.
ICharacterConverter* WritingConverter(Document* pDocument);

// Writes XML as TinyXML prints a document to a stream: no white space between
// the markup, attribute values escaped by TinyXML's rules and quoted with '
// when they hold a ". Writing the text straight away spares the element tree
// that a large map would otherwise be copied into first.
class XmlStreamWriter {
public:
    // <?xml version="..." encoding="..." ?>
    void Declaration(const char* pszVersion, const char* pszEncoding);
    // Opens a start tag: attributes follow, then EndStart.
    void Start(const char* pszName);
    void Attribute(std::string_view name, std::string_view value);
    void Attribute(std::string_view name, int nValue);
    // Closes the start tag; an element without content ends there.
    void EndStart(bool bHasContent);
    // The end tag of an element with content.
    void End(const char* pszName);
    // Character content, escaped as attribute values are.
    void Characters(std::string_view text);
    // A line break and nIndent spaces between elements, for files people read.
    void NewLine(int nIndent);
    // White space between elements as it is (spaces, tabs, line breaks):
    // readers of rich text keep it, where they drop it written as references.
    void Blanks(std::string_view blanks);

    const std::string& Text() const { return strText_; }

private:
    void AppendEscaped(std::string_view text);

    std::string strText_;
};

// A map element's attributes: names and values as written.
using XmlAttributes = std::vector<std::pair<const char*, std::string>>;

// Writes a whole map to out: the declaration (unless bDeclaration is false),
// the map element with its attributes and each root's subtree by
// writeNode(writer, pRoot), which answers false when it fails. Nothing is
// written then.
template <class WriteNode>
bool WriteMap(std::ostream& out, const Document& document, const XmlAttributes& attributes, WriteNode writeNode,
              bool bDeclaration = true)
{
    XmlStreamWriter writer;
    if (bDeclaration)
        writer.Declaration("1.0", "utf-8");
    writer.Start("map");
    for (const auto& [pszName, strValue] : attributes)
        writer.Attribute(pszName, strValue);
    const bool bHasRoots = !document.Roots().empty();
    writer.EndStart(bHasRoots);
    for (Node* pRoot : document.Roots())
        if (!writeNode(writer, pRoot))
            return false;
    if (bHasRoots)
        writer.End("map");
    out << writer.Text();
    return static_cast<bool>(out);
}

// Writes one subtree by writeNode(writer); nothing when that fails.
template <class WriteNode> bool WriteSubtree(std::ostream& out, WriteNode writeNode)
{
    XmlStreamWriter writer;
    if (!writeNode(writer))
        return false;
    out << writer.Text();
    return static_cast<bool>(out);
}

} // namespace Quenmar::Savric
