#include "io/MapFile.h"

#include "io/IMapFormat.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

QString Tr(const char* pszText)
{
    return QCoreApplication::translate("MapFile", pszText);
}

// Why writing stopped, in the user's words where Qt's are technical.
QString WriteError(const QFileDevice& file)
{
    if (file.error() == QFileDevice::ResourceError)
        return Tr("the disk is full");
    return file.errorString();
}

FormatResult TooLarge()
{
    return FormatResult::Failure(
        Tr("the file is larger than %1 MB, the most a map may have").arg(MapFile::kMaxBytes / (1024 * 1024)));
}

} // namespace

namespace MapFile {

FormatResult ReadBytes(const QString& qstrFileName, QByteArray& bytes)
{
    bytes.clear();
    const QFileInfo info(qstrFileName);
    if (!info.exists())
        return FormatResult::Failure(Tr("No such file or directory"));
    if (info.isDir())
        return FormatResult::Failure(Tr("it is a folder, not a file"));
    // Devices and pipes could block the program or never end.
    if (!info.isFile())
        return FormatResult::Failure(Tr("it is not a regular file (a device or a pipe)"));
    if (info.size() > kMaxBytes)
        return TooLarge();
    QFile file(qstrFileName);
    if (!file.open(QIODevice::ReadOnly))
        return FormatResult::Failure(file.errorString());
    // Room for what the file holds, not for the limit: one byte more shows
    // a file growing while it is read, which still stops at the limit.
    bytes = file.read(info.size() + 1);
    while (bytes.size() > info.size() && bytes.size() <= kMaxBytes && file.error() == QFileDevice::NoError) {
        const QByteArray more = file.read(std::min<qint64>(kMaxBytes + 1 - bytes.size(), qint64(1) << 20));
        if (more.isEmpty())
            break;
        bytes += more;
    }
    if (file.error() != QFileDevice::NoError)
        return FormatResult::Failure(file.errorString());
    if (bytes.size() > kMaxBytes) {
        bytes.clear();
        return TooLarge();
    }
    return FormatResult::Success();
}

FormatResult Read(const IMapFormat& format, const QString& qstrFileName, Quenmar::Savric::Document& document,
                  IProgress* pProgress)
{
    QByteArray bytes;
    const FormatResult result = ReadBytes(qstrFileName, bytes);
    if (!result)
        return result;
    return format.Read(bytes, qstrFileName, document, pProgress);
}

FormatResult Write(const IMapFormat& format, const QString& qstrFileName, Model& model, IProgress* pProgress)
{
    QSaveFile file(qstrFileName);
    if (!file.open(QIODevice::WriteOnly))
        return FormatResult::Failure(file.errorString());
    const FormatResult result = format.Write(file, model, pProgress);
    // An uncommitted file removes its temporary copy.
    if (!result)
        return file.error() != QFileDevice::NoError ? FormatResult::Failure(WriteError(file)) : result;
    // A short write of the buffer shows only when flushing.
    if (!file.flush() || !file.commit())
        return FormatResult::Failure(WriteError(file));
    return FormatResult::Success();
}

} // namespace MapFile
