#pragma once

#include <QStringList>

class QSettings;

// The maps opened or saved last, newest first, at most kMaxRecentFiles of
// them, kept in the settings so that every window and the next start see
// the same list.
inline constexpr int kMaxRecentFiles = 10;

QStringList RecentFiles(const QSettings& settings);
// Puts the file first, once, dropping the oldest beyond the limit.
void AddRecentFile(QSettings& settings, const QString& strFile);
// Drops the files that no longer exist; returns them.
QStringList DropMissingRecentFiles(QSettings& settings);
void ClearRecentFiles(QSettings& settings);

// Whether a start without files opens the newest recent map (off unless the
// user turned it on).
bool ReopensLastMap(const QSettings& settings);
void SetReopensLastMap(QSettings& settings, bool bReopen);
