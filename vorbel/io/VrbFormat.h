#pragma once

#include "io/IMapFormat.h"

// The program's own .vrb maps. Files of the legacy layout (version 0.5),
// which share the suffix, are read with the legacy reader.
class VrbFormat : public IMapFormat {
public:
    QString Id() const override { return QStringLiteral("vrb"); }
    QString Name() const override;
    QStringList Suffixes() const override { return {QStringLiteral("vrb")}; }
    QString MimeType() const override { return QStringLiteral("application/x-vorbel-map"); }
    Capabilities Abilities() const override { return CanRead | CanWrite; }
    FormatResult Read(const QByteArray& bytes, const QString& qstrFileName, Quenmar::Savric::Document& document,
                      IProgress* pProgress) const override;
    FormatResult Write(QIODevice& out, Model& model, IProgress* pProgress) const override;
};
