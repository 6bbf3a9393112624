#include "base/Assert.h"
#include "model/Node.h"
#include "states/SceneState.h"
#include "view/Model.h"

#include <QKeyEvent>

#include <cstdint>

EditingSceneState* EditingSceneState::Instance()
{
    static EditingSceneState instance;
    return &instance;
}

// Selects the node's whole text, caret at the end, ready to be replaced.
bool EditingSceneState::Enter(Quenmar::Savric::Node* pGlyph)
{
    if (!SAVRIC_CHECK(pGlyph))
        return false;
    pGlyph->SetSelection(0, pGlyph->ContentCount());
    pGlyph->SetSelected(true);
    pGlyph->SetActive(true);
    return true;
}

void EditingSceneState::Paint(Model* pModel)
{
    PaintMap(pModel);
}

namespace {

// More characters than any node holds.
constexpr std::int64_t kWholeText = std::int64_t(1) << 32;

bool Extending(const QKeyEvent* pKeyEvent)
{
    return pKeyEvent->modifiers().testFlag(Qt::ShiftModifier);
}

// Control with a deleting key and no selected text: a word goes at once.
bool WholeWord(const QKeyEvent* pKeyEvent, Model* pModel)
{
    const Quenmar::Savric::Node* pActive = pModel->ActiveNode();
    return pKeyEvent->modifiers().testFlag(Qt::ControlModifier) && pActive &&
           pActive->SelectionStart() == pActive->SelectionEnd();
}

} // namespace

bool EditingSceneState::KeyPress(QKeyEvent* pKeyEvent, Model* pModel)
{
    if (!SAVRIC_CHECK(pKeyEvent))
        return false;
    if (!SAVRIC_CHECK(pModel))
        return false;
    switch (pKeyEvent->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_F2:
        ChangeState(SelectionSceneState::Instance(), pModel);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Control or Shift with Return types a line break.
        if (pKeyEvent->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))
            InputText(pKeyEvent->text(), pModel, false);
        else
            ChangeState(SelectionSceneState::Instance(), pModel);
        break;
    case Qt::Key_Insert:
        pModel->CreateChildNode();
        break;
    // Control with them takes the rest of the word, or the next word.
    case Qt::Key_Delete:
        if (WholeWord(pKeyEvent, pModel))
            pModel->CaretByWord(true, true);
        pModel->DeleteForward();
        break;
    case Qt::Key_Backspace:
        if (WholeWord(pKeyEvent, pModel))
            pModel->CaretByWord(false, true);
        pModel->DeleteBackward();
        break;
    // Shift with the caret keys extends the selected text; Control moves by words.
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (pKeyEvent->modifiers().testFlag(Qt::ControlModifier))
            pModel->CaretByWord(pKeyEvent->key() == Qt::Key_Right, Extending(pKeyEvent));
        else if (Extending(pKeyEvent))
            pModel->ExtendTextSelection(pKeyEvent->key() == Qt::Key_Right ? 1 : -1);
        else
            pKeyEvent->key() == Qt::Key_Right ? pModel->CaretRight() : pModel->CaretLeft();
        break;
    case Qt::Key_Home:
        Extending(pKeyEvent) ? pModel->ExtendTextSelection(-kWholeText) : pModel->CaretHome();
        break;
    case Qt::Key_End:
        Extending(pKeyEvent) ? pModel->ExtendTextSelection(kWholeText) : pModel->CaretEnd();
        break;
    case Qt::Key_Shift:
    case Qt::Key_Control:
        break;
    default:
        InputText(pKeyEvent->text(), pModel, false);
        break;
    }
    return false;
}

bool EditingSceneState::TakesKey(const QKeyEvent* pKeyEvent) const
{
    if (!pKeyEvent)
        return false;
    if (TypesText(pKeyEvent))
        return true;
    if (pKeyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (pKeyEvent->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return true;
    default:
        return false;
    }
}

namespace {

// Line breaks and printable units are typed; tab, escape, delete and the other
// control codes are not.
bool IsTypable(char16_t nUnit)
{
    return nUnit == 10 || nUnit == 13 || (nUnit > 31 && nUnit != 127);
}

} // namespace

bool EditingSceneState::InputText(const QString& text, Model* pModel, bool bPreedit)
{
    if (!SAVRIC_CHECK(pModel))
        return false;
    // An empty composition only takes back a pending provisional character.
    if (text.isEmpty()) {
        pModel->InsertCharacter(0, bPreedit);
        return true;
    }
    bool bResult = false;
    for (const QChar unit : text) {
        if (!IsTypable(unit.unicode()))
            continue;
        bResult = pModel->InsertCharacter(static_cast<Model::Int16>(unit.unicode()), bPreedit);
        if (!bResult)
            break;
    }
    return bResult;
}
