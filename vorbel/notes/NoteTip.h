#pragma once

#include <QObject>

class GLWidget;

// Shows the first line of a node's note as the tooltip of the node under the
// pointer in the map view.
class NoteTip : public QObject {
    Q_OBJECT

public:
    explicit NoteTip(GLWidget* pView);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    GLWidget* pView_;
};
