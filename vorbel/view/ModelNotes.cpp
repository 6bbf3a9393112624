// Notes of nodes, changed from the note panel.
#include "model/Document.h"
#include "view/Model.h"

bool Model::ChangeNote(Node* pNode, const Quenmar::Savric::WString& strNote)
{
    if (!pNode || !pDocument_ || !pDocument_->ChangeNote(pNode, strNote))
        return false;
    EmitUndoRedoState();
    return true;
}

void Model::EndEditStep()
{
    if (pDocument_)
        pDocument_->History().EndStep();
}
