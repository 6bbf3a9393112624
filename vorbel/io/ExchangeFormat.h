#pragma once

#include "io/IMapFormat.h"

#include <functional>
#include <memory>

namespace Quenmar::Savric {
class IExportImport;
}

// A format the engine reads and writes as XML byte streams (FreeMind, the
// legacy map format), described for the list of formats.
class ExchangeFormat : public IMapFormat {
public:
    using Engine = std::function<std::unique_ptr<Quenmar::Savric::IExportImport>()>;

    struct Description {
        QString qstrId;
        // Translated in the "MapFormats" context when shown.
        const char* pszName;
        QStringList suffixes;
        QString qstrMimeType;
    };

    ExchangeFormat(Description description, Engine engine);

    QString Id() const override { return description_.qstrId; }
    QString Name() const override;
    QStringList Suffixes() const override { return description_.suffixes; }
    QString MimeType() const override { return description_.qstrMimeType; }
    Capabilities Abilities() const override { return CanRead | CanWrite; }
    FormatResult Read(const QByteArray& bytes, const QString& qstrFileName,
                      Quenmar::Savric::Document& document) const override;
    FormatResult Write(QIODevice& out, Model& model) const override;

    // The engine's reading of the bytes into the document, as a result.
    static FormatResult Import(Quenmar::Savric::IExportImport& engine, const QByteArray& bytes,
                               Quenmar::Savric::Document& document);

private:
    Description description_;
    Engine engine_;
};
