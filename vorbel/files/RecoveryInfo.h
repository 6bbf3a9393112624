#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// What a recovery copy tells about the map it holds, kept beside the map in a
// small JSON file: the file the map was last opened from or saved to (empty
// for a map never saved) and when the copy was taken.
struct RecoveryInfo {
    QString strFileName;
    QDateTime taken;
};

// Writes and reads the description of a recovery copy.
class RecoveryInfoFormat {
public:
    // Descriptions are a few hundred bytes; anything much larger is no description of ours.
    static constexpr int MaxBytes = 64 * 1024;

    static QByteArray Write(const RecoveryInfo& info);
    // False, with the reason in *pError, when the bytes are no description
    // this program wrote (or a later, unknown version of one).
    static bool Read(const QByteArray& bytes, RecoveryInfo* pInfo, QString* pError);
};
