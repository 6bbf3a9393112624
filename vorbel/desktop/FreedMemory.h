#pragma once

#include <QObject>

class GLWidget;

// Gives the heap's free memory back to the system. After a map is replaced,
// or once start-up is over, the process would otherwise keep the high-water
// mark of what it held at once (two maps, or the fonts and shaders that
// starting up worked through).
void ReturnFreedMemory();

// Returns freed memory a little after the view's next frame: that frame lets
// go of what the view kept for a map that was replaced (its textures), and
// the driver frees its start-up work only once its first frames are done.
class FreedMemoryAfterFrame : public QObject {
    Q_OBJECT

public:
    // Asks for it after the view's first frame too.
    explicit FreedMemoryAfterFrame(GLWidget* pView);
    // The map was replaced: return what goes with the old one after the next frame.
    void request();

private:
    GLWidget* pView_;
    bool bPending_ = true;
};
