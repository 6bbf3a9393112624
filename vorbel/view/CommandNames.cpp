/*
 * Turns an undo step's kind into a translated label for the menu.
 */
#include "view/CommandNames.h"

using Quenmar::Savric::CommandKind;

QString CommandNames::Name(CommandKind kind)
{
    // Without a default label, compilers can warn when a new kind has no case here. The literals
    // stay inside tr() so that Qt's translation tools can extract them.
    switch (kind) {
    case CommandKind::Typing:
        return tr("Typing");
    case CommandKind::InsertImage:
        return tr("Insert Image");
    case CommandKind::NewNode:
        return tr("New Node");
    case CommandKind::DeleteNode:
        return tr("Delete Node");
    case CommandKind::MoveNode:
        return tr("Move Node");
    case CommandKind::Paste:
        return tr("Paste");
    case CommandKind::Format:
        return tr("Format");
    case CommandKind::BackgroundColor:
        return tr("Background Color");
    case CommandKind::Fold:
        return tr("Fold");
    case CommandKind::Link:
        return tr("Link");
    case CommandKind::Icons:
        return tr("Icons");
    case CommandKind::Note:
        return tr("Note");
    case CommandKind::Edit:
        // Shares the final return, which also catches values outside the enumeration.
        break;
    }
    return tr("Edit");
}
