#pragma once

#include <QString>

// The program's folder for what it keeps between runs but is no setting and
// no user document (recovery copies, backups): $XDG_STATE_HOME/vorbel, by
// default ~/.local/state/vorbel.
QString StateFolder();
