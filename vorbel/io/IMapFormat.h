#pragma once

#include "io/FormatResult.h"

#include <QFlags>
#include <QString>
#include <QStringList>

class IProgress;
class Model;
class QIODevice;

namespace Quenmar::Savric {
class Document;
}

// One file format a map can be read from or written to. Every format of the
// program lives behind this; the menus, file dialogs, drag-and-drop and the
// command-line converter are built from the list of them (MapFormats).
class IMapFormat {
public:
    enum Capability {
        // Builds a map from a file: Open (the native format) or Import.
        CanRead = 0x1,
        // Writes the whole map: Save (the native format) or Export.
        CanWrite = 0x2,
    };
    Q_DECLARE_FLAGS(Capabilities, Capability)

    virtual ~IMapFormat() = default;

    // A short fixed name for the command line ("vrb", "freemind").
    virtual QString Id() const = 0;
    // The name users see in menus and file dialogs ("FreeMind map").
    virtual QString Name() const = 0;
    // File suffixes without the dot, the one written first.
    virtual QStringList Suffixes() const = 0;
    virtual QString MimeType() const = 0;
    virtual Capabilities Abilities() const = 0;

    // Reads a whole file's bytes into a fresh document that holds only a
    // root; qstrFileName is where they came from (for pictures beside it).
    // A failure may leave the document partly filled: the caller drops it.
    // A format that can tell how far it has come tells pProgress (may be null).
    virtual FormatResult Read(const QByteArray& bytes, const QString& qstrFileName, Quenmar::Savric::Document& document,
                              IProgress* pProgress) const = 0;
    // Writes the model's map to out. The caller makes the file appear only
    // when this succeeds and the bytes reached the disk.
    virtual FormatResult Write(QIODevice& out, Model& model, IProgress* pProgress) const = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(IMapFormat::Capabilities)
