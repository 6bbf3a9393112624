/*
 * Turns a recovery description into JSON bytes and back. Write stores a version number beside the
 * two fields, and Read checks size, syntax, version and fields in that order, stopping at the
 * first failure with a translated reason.
 */
#include "files/RecoveryInfo.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {

constexpr int kVersion = 1;

QString Tr(const char* pszText)
{
    return QCoreApplication::translate("RecoveryInfoFormat", pszText);
}

} // namespace

QByteArray RecoveryInfoFormat::Write(const RecoveryInfo& info)
{
    QJsonObject object;
    object.insert(QStringLiteral("version"), kVersion);
    object.insert(QStringLiteral("file"), info.strFileName);
    // Written in UTC, so the moment reads back the same after a change of time zone.
    object.insert(QStringLiteral("taken"), info.taken.toUTC().toString(Qt::ISODateWithMs));
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

bool RecoveryInfoFormat::Read(const QByteArray& bytes, RecoveryInfo* pInfo, QString* pError)
{
    QString strError;
    // Lets the checks below set a reason even if the caller passed no pError.
    QString& error = pError ? *pError : strError;
    if (bytes.size() > MaxBytes) {
        error = Tr("the recovery description is larger than %1 KiB").arg(MaxBytes / 1024);
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error = Tr("the recovery description is damaged: %1").arg(parseError.errorString());
        return false;
    }
    const QJsonObject object = document.object();
    // A missing or non-numeric version reads as 0, which never equals kVersion.
    if (!document.isObject() || object.value(QStringLiteral("version")).toInt() != kVersion) {
        error = Tr("the recovery description is of an unknown version");
        return false;
    }
    const QJsonValue file = object.value(QStringLiteral("file"));
    const QDateTime taken = QDateTime::fromString(object.value(QStringLiteral("taken")).toString(), Qt::ISODateWithMs);
    // An empty file name passes, as it is still a string; a missing one does not.
    if (!file.isString() || !taken.isValid()) {
        error = Tr("the recovery description lacks the file name or the time");
        return false;
    }
    // Filled only after every check, so a failed read leaves *pInfo untouched.
    if (pInfo) {
        pInfo->strFileName = file.toString();
        pInfo->taken = taken;
    }
    return true;
}
