#pragma once

#include "commands/Command.h"

#include <QCoreApplication>
#include <QString>

// The names the Edit menu gives the undo steps ("Undo Typing").
class CommandNames {
    Q_DECLARE_TR_FUNCTIONS(CommandNames)

public:
    static QString Name(Quenmar::Savric::CommandKind kind);
};
