#pragma once

#include <ostream>

namespace Quenmar::Savric {

class Document;

// OPML 2.0 outlines, always UTF-8: every node an "outline" element whose
// "text" is the node's text (line breaks as character references), nested
// as the map; the head's title is the root's first line.
class OpmlFormat {
public:
    bool Export(std::ostream& out, Document* pDocument);
};

} // namespace Quenmar::Savric
