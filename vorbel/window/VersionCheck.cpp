#include "window/VersionCheck.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Compares two runs of decimal digits by value, however long they are.
int CompareNumber(QString strLeft, QString strRight)
{
    while (strLeft.size() > 1 && strLeft.startsWith(QLatin1Char('0')))
        strLeft.remove(0, 1);
    while (strRight.size() > 1 && strRight.startsWith(QLatin1Char('0')))
        strRight.remove(0, 1);
    if (strLeft.size() != strRight.size())
        return strLeft.size() < strRight.size() ? -1 : 1;
    return QString::compare(strLeft, strRight);
}

bool IsDottedNumber(const QString& strText)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    return pattern.match(strText).hasMatch();
}

} // namespace

QString ParseVersionAnswer(const QByteArray& answer)
{
    // The service answers with plain text; anything after a zero byte is not part of it.
    const qsizetype nEnd = answer.indexOf('\0');
    const QString strText = QString::fromLatin1(nEnd < 0 ? answer : answer.left(nEnd)).trimmed();
    return IsDottedNumber(strText) ? strText : QString();
}

bool IsNewerVersion(const QString& strAnswer, const QString& strOwnVersion)
{
    const QString strVersion = strAnswer.trimmed();
    if (!IsDottedNumber(strVersion) || !IsDottedNumber(strOwnVersion))
        return false;
    const QStringList vTheirs = strVersion.split(QLatin1Char('.'));
    const QStringList vOurs = strOwnVersion.split(QLatin1Char('.'));
    // Missing numbers count as 0, so "0.8" equals "0.8.0".
    for (qsizetype i = 0; i < qMax(vTheirs.size(), vOurs.size()); ++i) {
        const QString strTheirs = i < vTheirs.size() ? vTheirs[i] : QStringLiteral("0");
        const QString strOurs = i < vOurs.size() ? vOurs[i] : QStringLiteral("0");
        const int nOrder = CompareNumber(strTheirs, strOurs);
        if (nOrder != 0)
            return nOrder > 0;
    }
    return false;
}
