#pragma once

class IProgress;
class Model;
class QIODevice;

// Writes the map to out as a PDF document of one page sized to the map (see
// PlaceMap), drawn as it is printed (MapPicture). The writer reports no
// failed write: the device keeps it (a QSaveFile refuses to commit).
// pProgress (may be null) hears of the nodes drawn.
void WriteMapPdf(Model& model, QIODevice& out, IProgress* pProgress = nullptr);
