#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace Quenmar::Savric {

class Document;
class Node;

// Why an import failed: the reason in words and, for a file that does not
// parse, the line it stopped at (0 when no line applies).
struct ImportProblem {
    std::string strReason;
    int nLine = 0;
};

// Told how far an import or an export has come: nDone of nTotal parts of it
// are done.
using ImportProgress = std::function<void(std::size_t nDone, std::size_t nTotal)>;

// An XML exchange format working on byte streams. A failed import fills
// *pProblem when given; nothing is printed.
class IExportImport {
public:
    virtual ~IExportImport() = default;
    virtual bool Import(std::istream& in, Document* pDocument, ImportProblem* pProblem = nullptr) = 0;
    // The same with a file's bytes at hand, which are read where they are.
    virtual bool ImportBytes(std::string_view bytes, Document* pDocument, ImportProblem* pProblem = nullptr) = 0;
    virtual bool ImportFile(const char* pszFile, Document* pDocument, ImportProblem* pProblem = nullptr) = 0;
    virtual bool Export(std::ostream& out, Document* pDocument) = 0;
    virtual bool ExportSubtree(std::ostream& out, Document* pDocument, Node* pGlyph) = 0;
};

} // namespace Quenmar::Savric
