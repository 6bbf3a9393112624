#pragma once

#include "formats/IExportImport.h"
#include "io/IMapFormat.h"

#include <functional>
#include <istream>
#include <ostream>
#include <string_view>

namespace Quenmar::Savric {
class Document;
} // namespace Quenmar::Savric

// A format the engine reads and writes as byte streams (FreeMind, the legacy
// map format, the outlines), described for the list of formats.
class ExchangeFormat : public IMapFormat {
public:
    // The engine's reading of a file's bytes into a document; null for a
    // format that is only written.
    // It tells pProgress (may be null) how far it has come.
    using Reader = std::function<bool(std::string_view bytes, Quenmar::Savric::Document* pDocument,
                                      Quenmar::Savric::ImportProblem& problem, IProgress* pProgress)>;
    // The engine's writing of a document to a stream, telling pProgress (may
    // be null) how far it has come.
    using Writer = std::function<bool(std::ostream& out, Quenmar::Savric::Document* pDocument, IProgress* pProgress)>;

    struct Description {
        QString qstrId;
        // Translated in the "MapFormats" context when shown.
        const char* pszName;
        QStringList suffixes;
        QString qstrMimeType;
    };

    ExchangeFormat(Description description, Reader read, Writer write);

    QString Id() const override { return description_.qstrId; }
    QString Name() const override;
    QStringList Suffixes() const override { return description_.suffixes; }
    QString MimeType() const override { return description_.qstrMimeType; }
    Capabilities Abilities() const override { return read_ ? CanRead | CanWrite : Capabilities(CanWrite); }
    FormatResult Read(const QByteArray& bytes, const QString& qstrFileName, Quenmar::Savric::Document& document,
                      IProgress* pProgress) const override;
    FormatResult Write(QIODevice& out, Model& model, IProgress* pProgress) const override;

    // An engine reader's or writer's progress told to pProgress; empty for null.
    static Quenmar::Savric::ImportProgress ProgressFor(IProgress* pProgress);
    // The reading of the bytes into the document, as a result.
    static FormatResult Import(const Reader& read, const QByteArray& bytes, Quenmar::Savric::Document& document,
                               IProgress* pProgress);

private:
    Description description_;
    Reader read_;
    Writer write_;
};
