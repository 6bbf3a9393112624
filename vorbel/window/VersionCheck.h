#pragma once

#include <QByteArray>
#include <QString>

// Whether the version service's answer names a newer release than
// strOwnVersion. Only a dotted number (digits and dots, surrounding white space
// ignored) counts, compared number by number, so "0.10.0" is newer than
// "0.7.0" and an error page or an empty answer never is.
bool IsNewerVersion(const QString& strAnswer, const QString& strOwnVersion);

// The answer as a release number ("0.8.0"), or an empty string when it is none.
QString ParseVersionAnswer(const QByteArray& answer);
