#pragma once

class GLWidget;
class IProgress;
class QPrinter;

// Prints the view's map flowing downwards onto the printer's pages at its
// resolution, fitted onto one page (rScale 0) or at rScale times its natural
// size across as many pages as that needs. pProgress (may be null) hears how
// far the drawing has come.
void PrintMap(GLWidget& view, QPrinter& printer, double rScale, IProgress* pProgress = nullptr);
