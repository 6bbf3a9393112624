#pragma once

#include "io/FormatResult.h"

#include <QByteArray>
#include <QString>

class IMapFormat;
class IProgress;
class Model;

namespace Quenmar::Savric {
class Document;
}

// Map files on disk, read and written through a format with the care every
// format needs: only regular files of a bounded size are read, and a written
// file replaces the previous one only once it is complete on disk.
namespace MapFile {

// Files larger than this are refused before reading. A map of a million
// nodes, each with a format of its own, is saved as about 280 MB: the limit
// leaves room for several times that.
inline constexpr qint64 kMaxBytes = qint64(1024) * 1024 * 1024;

// The whole file, or why it cannot be read as a map (a folder, a device or
// a pipe, too large, unreadable).
FormatResult ReadBytes(const QString& qstrFileName, QByteArray& bytes);
// Reads the file into a fresh document holding only a root, telling
// pProgress (may be null) how far it has come.
FormatResult Read(const IMapFormat& format, const QString& qstrFileName, Quenmar::Savric::Document& document,
                  IProgress* pProgress = nullptr);
// Writes the model's map to the file atomically: on any failure the previous
// file stays as it was.
FormatResult Write(const IMapFormat& format, const QString& qstrFileName, Model& model, IProgress* pProgress = nullptr);

} // namespace MapFile
