#pragma once

#include <istream>
#include <ostream>

namespace Quenmar::Savric {

class Document;
class Node;

// An XML exchange format working on byte streams.
class IExportImport {
public:
    virtual ~IExportImport() = default;
    virtual bool Import(std::istream& in, Document* pDocument) = 0;
    virtual bool ImportFile(const char* pszFile, Document* pDocument) = 0;
    virtual bool Export(std::ostream& out, Document* pDocument) = 0;
    virtual bool ExportSubtree(std::ostream& out, Document* pDocument, Node* pGlyph) = 0;
};

} // namespace Quenmar::Savric
