// The Model's moves by where nodes are drawn: arrow keys that go the way they
// point, and moving the active node among its siblings and levels.
#include "view/Model.h"

#include "base/Assert.h"
#include "model/Document.h"

using namespace Quenmar::Savric;

bool Model::SelectOnScreen(ScreenDirection direction)
{
    Node* pActive = ActiveNode();
    if (!SAVRIC_CHECK(pActive))
        return false;
    pDocument_->UpdateLayout();
    const ScreenNavigation navigation(Root());
    Node* pNext = navigation.Next(pActive, direction);
    if (!pNext)
        return false;
    // Going out of a folded node shows what it hid.
    if (pNext->Parent() == pActive && pActive->IsFolded())
        pActive->SetFolded(false);
    Activate(pNext);
    return true;
}

bool Model::MoveOnScreen(ScreenDirection direction)
{
    Node* pActive = ActiveNode();
    if (!SAVRIC_CHECK(pActive))
        return false;
    Node* pParent = pActive->Parent();
    if (!pParent)
        return false;
    pDocument_->UpdateLayout();
    const ScreenNavigation navigation(Root());
    if (direction == ScreenDirection::Up || direction == ScreenDirection::Down) {
        Node* pPast = navigation.SiblingOnScreen(pActive, direction);
        if (!pPast)
            return false;
        // Before a sibling that comes earlier in the list, after a later one.
        Node* pPrevious = pPast->ChildIndex() < pActive->ChildIndex() ? pPast->PreviousSibling() : pPast;
        return Commit(pDocument_->MoveNode(pActive, pParent, pPrevious));
    }
    if (ScreenNavigation::IsOutwards(navigation.SideOf(pActive), direction)) {
        Node* pNewParent = navigation.SiblingOnScreen(pActive, ScreenDirection::Up);
        if (!pNewParent)
            return false;
        pNewParent->SetFolded(false);
        return Commit(pDocument_->MoveNode(pActive, pNewParent, pNewParent->LastChild()));
    }
    Node* pGrandParent = pParent->Parent();
    if (!pGrandParent)
        return false;
    return Commit(pDocument_->MoveNode(pActive, pGrandParent, pParent));
}
