#pragma once

#include <QtGlobal>

class IProgress;
class Model;

// Follows a long drawing of the map (a picture, a PDF, pages) for a progress:
// the painter counts each node it draws, and every so often the progress
// hears how far the drawing has come.
class DrawProgress {
public:
    // pProgress may be null; nDone of the nTotal nodes were drawn before
    // (on earlier pages).
    DrawProgress(IProgress* pProgress, qint64 nTotal, qint64 nDone = 0);

    void NodeDrawn();

private:
    IProgress* pProgress_;
    qint64 nTotal_;
    qint64 nDone_;
    qint64 nDrawn_ = 0;
};

// The nodes a drawing of the whole map shows: every node outside a folded one.
qint64 ShownNodes(Model& model);
