#pragma once

#include <QString>

// The outcome of reading or writing a file: success, or the reason in words
// a user understands and, for a file that does not parse, its line.
struct FormatResult {
    bool bOk = true;
    QString qstrReason;
    // 1-based; 0 when no line applies.
    qint64 nLine = 0;

    static FormatResult Success() { return {}; }
    static FormatResult Failure(const QString& qstrReason, qint64 nLine = 0) { return {false, qstrReason, nLine}; }
    explicit operator bool() const { return bOk; }
};
