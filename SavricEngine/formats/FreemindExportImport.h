#pragma once

#include "formats/IExportImport.h"

#include <utility>

namespace Quenmar::Savric {

// FreeMind's .mm files: the node tree, texts, folds, branch sides, colours and
// fonts travel (docs/freemind-exchange.md).
class FreemindExportImport : public IExportImport {
public:
    bool Import(std::istream& in, Document* pDocument, ImportProblem* pProblem = nullptr) override;
    bool ImportBytes(std::string_view bytes, Document* pDocument, ImportProblem* pProblem = nullptr) override;
    bool ImportFile(const char* pszFile, Document* pDocument, ImportProblem* pProblem = nullptr) override;
    bool Export(std::ostream& out, Document* pDocument) override;
    bool ExportSubtree(std::ostream& out, Document* pDocument, Node* pGlyph) override;
    // Import and Export tell progress (may be empty) how far they have come.
    void SetProgress(ImportProgress progress) { progress_ = std::move(progress); }

    // The map version written by Export.
    static constexpr const char* kVersion = "0.8.1";

private:
    ImportProgress progress_;
};

} // namespace Quenmar::Savric
