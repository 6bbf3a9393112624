/*
 * Formats a whole node and undoes it from a clone of the node's first character. The clone must be
 * taken before ApplyFont runs, because afterwards the old format can no longer be read from the
 * node. Execute and Unexecute both mark the node changed, and they raise and lower its style
 * change count as a pair.
 */
#include "commands/FontCommand.h"

#include "base/Assert.h"
#include "model/Document.h"
#include "model/GlyphContent.h"

#include <cstddef>

namespace Quenmar::Savric {

FontCommand::FontCommand(Document* pDocument, Node* pGlyph, const WString& strFamily, Int16 nHeight, Int16 nStyle,
                         Color color, Color backColor)
    : pDocument_(pDocument), pGlyph_(pGlyph), strFamily_(strFamily), nHeight_(nHeight), nStyle_(nStyle), color_(color),
      backColor_(backColor)
{
}

Node* FontCommand::Execute()
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(pGlyph_) || !SAVRIC_CHECK(false == strFamily_.empty()))
        return nullptr;
    Character* pContent = pGlyph_->FirstCharacter();
    // A node without characters keeps everything; there is nothing to undo then.
    if (!SAVRIC_CHECK(NULL != pContent))
        return pGlyph_;
    pChar_ = pDocument_->CloneCharacter(pContent);
    if (!pChar_)
        return nullptr;
    if (!pDocument_->ApplyFont(pGlyph_, strFamily_, nHeight_, nStyle_, color_, backColor_))
        return nullptr;
    pGlyph_->RaiseStyleChanges();
    // A drawn node keeps its size and image until it is marked changed.
    pGlyph_->SetDirty(true);
    return pGlyph_;
}

Node* FontCommand::Unexecute()
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(pGlyph_) || !SAVRIC_CHECK(pChar_))
        return nullptr;
    WString strFamily;
    // The clone gives the family in the form the document looks up, while ApplyFont takes a name.
    // A failed lookup returns before anything has changed.
    if (!pDocument_->FontFamily(pChar_->FontFamily(), strFamily))
        return nullptr;
    if (!pDocument_->ApplyFont(pGlyph_, strFamily, pChar_->FontHeight(), pChar_->Style(), pChar_->GetColor(),
                               pChar_->BackColor()))
        return nullptr;
    // Takes back the raise in Execute; a count left above zero would make exports treat the node
    // as styled.
    pGlyph_->LowerStyleChanges();
    pGlyph_->SetDirty(true);
    return pGlyph_;
}

} // namespace Quenmar::Savric
