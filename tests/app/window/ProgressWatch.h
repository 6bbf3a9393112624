#pragma once

#include "window/Vorbel.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>

#include <functional>
#include <vector>

namespace Quenmar::Savric::Support {

// Reading this many nodes takes well over the moment after which a window
// shows its progress, on a quiet machine too.
constexpr int kSlowReadNodes = 400000;

// A map file large enough that reading it takes longer than the moment after
// which a window shows its progress: a root and nNodes nodes of about 30
// characters in a hundred branches under it.
inline bool WriteBigMap(const QString& strPath, int nNodes)
{
    QByteArray xml("<?xml version=\"1.0\"?><map version=\"0.9\"><node id=\"1\" text=\"Big map\">");
    xml.reserve(qsizetype(nNodes) * 64);
    const int nPerBranch = nNodes / 100;
    int nId = 2;
    for (int nBranch = 0; nBranch < 100; ++nBranch) {
        xml += "<node id=\"" + QByteArray::number(nId++) + "\" text=\"Branch " + QByteArray::number(nBranch) + "\">";
        for (int i = 1; i < nPerBranch; ++i)
            xml += "<node id=\"" + QByteArray::number(nId++) + "\" text=\"Leaf " + QByteArray::number(i) +
                   " with a few more words\"/>";
        xml += "</node>";
    }
    xml += "</node></map>";
    QFile file(strPath);
    return file.open(QIODevice::WriteOnly) && file.write(xml) == xml.size();
}

// What the user sees of a long read or write: a timer (which the work's
// progress lets run) looks at every main window every few milliseconds and
// records the progress bars shown, and the values they were painted with.
class ProgressWatch : public QObject {
public:
    ProgressWatch()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
        timer_.start();
    }

    // Runs once, at the first look that finds a window showing its bar.
    std::function<void(Vorbel&)> onBar;
    // Runs at every look that finds a window showing its bar.
    std::function<void(Vorbel&)> whileBar;

    int nLooksWithBar = 0;
    // The bar's values as it was painted, in order.
    std::vector<int> paintedValues;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint)
            if (auto* pBar = qobject_cast<QProgressBar*>(pWatched))
                paintedValues.push_back(pBar->value());
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    void Poll()
    {
        for (QWidget* pWidget : QApplication::topLevelWidgets()) {
            auto* pWindow = qobject_cast<Vorbel*>(pWidget);
            QProgressBar* pBar = pWindow ? pWindow->statusBar()->findChild<QProgressBar*>() : nullptr;
            if (!pBar)
                continue;
            if (!watched_.contains(pBar)) {
                watched_.append(pBar);
                pBar->installEventFilter(this);
            }
            if (!pWindow->isVisible() || !pBar->isVisible())
                continue;
            if (nLooksWithBar++ == 0 && onBar)
                onBar(*pWindow);
            if (whileBar)
                whileBar(*pWindow);
        }
    }

    QTimer timer_;
    QList<QPointer<QProgressBar>> watched_;
};

} // namespace Quenmar::Savric::Support
