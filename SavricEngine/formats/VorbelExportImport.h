#pragma once

#include "formats/IExportImport.h"

#include <utility>

namespace Quenmar::Savric {

// The legacy map format (version "0.5"): the node tree with each node's text
// and, once the user has restyled a node, its font and border.
class VorbelExportImport : public IExportImport {
public:
    bool Import(std::istream& in, Document* pDocument, ImportProblem* pProblem = nullptr) override;
    bool ImportBytes(std::string_view bytes, Document* pDocument, ImportProblem* pProblem = nullptr) override;
    bool ImportFile(const char* pszFile, Document* pDocument, ImportProblem* pProblem = nullptr) override;
    bool Export(std::ostream& out, Document* pDocument) override;
    bool ExportSubtree(std::ostream& out, Document* pDocument, Node* pGlyph) override;
    // Import and Export tell progress (may be empty) how far they have come.
    void SetProgress(ImportProgress progress) { progress_ = std::move(progress); }

    static constexpr const char* kVersion = "0.5";
    // Read font heights above this become this; font styles above kMaxFontStyle become 0.
    static constexpr int kMaxFontHeight = 300;
    static constexpr int kMaxFontStyle = 16;
    // Gradient stops written per node.
    static constexpr std::size_t kMaxStops = 3;

private:
    ImportProgress progress_;
};

} // namespace Quenmar::Savric
