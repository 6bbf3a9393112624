#pragma once

#include <QString>

class QWidget;

// The file dialogs of the window, each kind ("map", "import", "export",
// "pdf", "image") starting in the folder last used for that kind, kept in
// the settings. strStart, when given, is where the dialog starts instead
// (the current map's file for Save As). An empty name: the user cancelled.
QString AskOpenFileName(QWidget* pParent, const QString& strKind, const QString& strTitle, const QString& strFilter);
QString AskSaveFileName(QWidget* pParent, const QString& strKind, const QString& strTitle, const QString& strFilter,
                        const QString& strStart = QString());
