#pragma once

#include "view/MapSearch.h"

#include <QWidget>

#include <vector>

class GLWidget;
class QCheckBox;
class QLabel;
class QLineEdit;

namespace Quenmar::Savric {
class Node;
}

// The bar under the map that finds nodes as the user types: it counts the
// hits ("3 of 17"), selects the current one, unfolds the branches above it
// and brings it into view. Return and F3 go to the next hit, Shift with them
// to the previous one; Escape closes the bar and leaves the hit selected.
class FindBar : public QWidget {
    Q_OBJECT

public:
    FindBar(GLWidget* pView, QWidget* pParent);

    QLineEdit* field() const { return pField_; }
    QString counterText() const;

public slots:
    // Shows the bar with its text selected, ready to be typed over.
    void open();
    void findNext();
    void findPrevious();
    void closeBar();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void search();
    void step(int nDirection);
    void showHit();
    void updateCounter();
    // The index follows the map: any command may have made or removed nodes.
    void markStale() { bStale_ = true; }
    void indexIfStale();
    MapSearch::Options options() const;

    GLWidget* pView_;
    QLineEdit* pField_ = nullptr;
    QLabel* pCounter_ = nullptr;
    QCheckBox* pMatchCase_ = nullptr;
    QCheckBox* pMatchAccents_ = nullptr;
    QCheckBox* pSearchNotes_ = nullptr;
    MapSearch search_;
    bool bStale_ = true;
    std::vector<Quenmar::Savric::Node*> hits_;
    int nCurrent_ = -1;
    // Where the search began: the first hit is the first from here on.
    Quenmar::Savric::Node* pStart_ = nullptr;
};
