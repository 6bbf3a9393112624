#pragma once

#include <QSettings>

// The program's settings where the desktop keeps them: under the XDG
// configuration folder (~/.config/vorbel/vorbel.conf), whatever folder the
// program was started from. Earlier releases kept them in a "vorbel.ini" in
// the working folder; while no settings exist yet, such a file is read once
// and carried over, and the working folder is never written to.
class ProgramSettings : public QSettings {
public:
    ProgramSettings();
};
