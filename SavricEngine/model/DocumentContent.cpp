// The document's content primitives: making, adding, removing and formatting
// content elements, and the split of text runs into editable characters.
#include "model/Document.h"

#include "base/Assert.h"
#include "base/Utf.h"
#include "layout/Layout.h"
#include "model/Factory.h"
#include "model/GlyphContent.h"
#include "model/GlyphVisitor.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace Quenmar::Savric {

namespace {

// UTF-16 units of the character that starts at nIndex: 2 for a CR LF pair and
// for a surrogate pair, else 1.
std::size_t CharacterLength(const WString& strText, std::size_t nIndex)
{
    // The last unit of the text has no partner, so it counts as one. Past this test nIndex + 1 can
    // be read.
    if (nIndex + 1 >= strText.size())
        return 1;
    if (LineBreakLength(strText, nIndex) == 2)
        return 2;
    const WChar nFirst = strText[nIndex];
    const WChar nSecond = strText[nIndex + 1];
    // Only a high surrogate followed by a low one makes a pair: D83D DE00 gives 2, while a
    // surrogate standing alone gives 1. Stepping through "a", CR, LF, "b" by these lengths visits
    // indexes 0, 1 and 3.
    if (nFirst >= 0xD800 && nFirst <= 0xDBFF && nSecond >= 0xDC00 && nSecond <= 0xDFFF)
        return 2;
    return 1;
}

Character* AsCharacter(GlyphContent* pContent)
{
    // A fresh visitor is used for each element, so an earlier match cannot leak into this answer.
    // Callers treat null as content that is not text.
    CheckCharacterVisitor visitor;
    pContent->Accept(&visitor);
    return visitor.Found();
}

bool IsRun(GlyphContent* pContent)
{
    Character* pChar = AsCharacter(pContent);
    // The text is a run when something follows its first character. "ab" compares 2 with 1 and is
    // a run; CR LF compares 2 with 2 and is not. Empty text compares 0 with 1 and is not one
    // either.
    return pChar && pChar->Text().size() > CharacterLength(pChar->Text(), 0);
}

// UTF-16 units of the word that starts at nIndex with the spaces after it.
std::size_t WordLength(const WString& strText, std::size_t nIndex)
{
    // In "ab  cd" the word at 0 ends at 2 and the next starts at 4, so the length is 4; from 4 no
    // space follows and the remaining 2 units are returned. Leading spaces form a piece of their
    // own. For an index inside the text the result is at least 1, which keeps the loop in
    // SplitRuns moving.
    std::size_t nEnd = strText.find_first_of(u" \t", nIndex);
    if (nEnd == WString::npos)
        return strText.size() - nIndex;
    nEnd = strText.find_first_not_of(u" \t", nEnd);
    return (nEnd == WString::npos ? strText.size() : nEnd) - nIndex;
}

} // namespace

Character* Document::NewCharacter(Node* pParent, WChar nChar)
{
    // This only makes the element. Putting it into the node's content is a separate step, done by
    // AddContent or by a command.
    if (!SAVRIC_CHECK(pParent) || !SAVRIC_CHECK(pGlyphFactory_) || !SAVRIC_CHECK(pBounds_))
        return nullptr;
    Character* pChar = pGlyphFactory_->CreateCharacter(pParent, nChar, pBounds_);
    if (!SAVRIC_CHECK(pChar))
        return nullptr;
    return pChar;
}

Image* Document::NewImage(Node* pParent, const WString& strPath, const unsigned char* pImageData, int nBytes,
                          int nWidth, int nHeight)
{
    if (!SAVRIC_CHECK(pParent) || !SAVRIC_CHECK(pImageData))
        return nullptr;
    // Literal texts: formatting would space the expressions out.
    if (nWidth <= 0) {
        SAVRIC_FAIL("0<nWidth");
        return nullptr;
    }
    if (nHeight <= 0) {
        SAVRIC_FAIL("0<nHeight");
        return nullptr;
    }
    if (!SAVRIC_CHECK(pGlyphFactory_))
        return nullptr;
    Image* pImage = pGlyphFactory_->CreateImage(pParent, strPath, pImageData, nBytes, nWidth, nHeight);
    if (!SAVRIC_CHECK(pImage))
        return nullptr;
    return pImage;
}

Image* Document::NewImage(Node* pParent, const WString& strPath, Image::Pixels pixels, int nWidth, int nHeight)
{
    if (!SAVRIC_CHECK(pGlyphFactory_))
        return nullptr;
    return pGlyphFactory_->CreateImage(pParent, strPath, std::move(pixels), nWidth, nHeight);
}

Character* Document::AddCharacter(Node* pGlyph, WChar nChar)
{
    if (!SAVRIC_CHECK(pGlyph))
        return nullptr;
    // Splitting first keeps the node's content at one element per character. Unlike
    // InsertCharacter, this leaves the history alone and takes a CR as it is.
    SplitTextRuns(pGlyph);
    Character* pChar = NewCharacter(pGlyph, nChar);
    if (pChar && !AddContent(pGlyph, pChar))
        return nullptr;
    return pChar;
}

bool Document::AddContent(Node* pGlyph, GlyphContent* pContent)
{
    if (!SAVRIC_CHECK(pGlyph) || !SAVRIC_CHECK(pContent))
        return false;
    return pGlyph->AddContent(pContent);
}

bool Document::RemoveContent(Node* pGlyph, GlyphContent* pContent)
{
    if (!SAVRIC_CHECK(pGlyph) || !SAVRIC_CHECK(pGlyphFactory_) || !SAVRIC_CHECK(pContent))
        return false;
    return pGlyph->RemoveContent(pContent);
}

bool Document::RemoveContentFromEnd(Node* pGlyph, GlyphContent* pContent)
{
    if (!SAVRIC_CHECK(pGlyph) || !SAVRIC_CHECK(pGlyphFactory_) || !SAVRIC_CHECK(pContent))
        return false;
    return pGlyph->RemoveContentFromEnd(pContent);
}

bool Document::DestroyContent(GlyphContent* pContent)
{
    // Elements are made by the factory, so they are also given back through it, not deleted
    // directly.
    if (!SAVRIC_CHECK(pGlyphFactory_) || !SAVRIC_CHECK(pContent))
        return false;
    return pGlyphFactory_->DestroyContent(pContent);
}

Character* Document::CloneCharacter(Character* pChar)
{
    if (!SAVRIC_CHECK(pChar) || !SAVRIC_CHECK(pGlyphFactory_))
        return nullptr;
    return pGlyphFactory_->CloneCharacter(pChar);
}

void Document::CopyContent(Node* pSrc, Node* pDest)
{
    if (!SAVRIC_CHECK(pSrc) || !SAVRIC_CHECK(pDest))
        return;
    // The list is copied, not referenced, so it survives ClearContent below even when source and
    // destination are the same node.
    const Node::ContentList vContents = pSrc->Contents();
    const std::uint32_t nStart = pSrc->SelectionStart();
    const std::uint32_t nEnd = pSrc->SelectionEnd();
    // The elements are shared, not moved: each keeps the node it belongs to.
    std::vector<Node*> vOwners;
    vOwners.reserve(vContents.size());
    for (GlyphContent* pContent : vContents) {
        // Old marks are cleared before the selection is set at the end, since setting it only adds
        // marks.
        pContent->SetSelected(false);
        vOwners.push_back(pContent->GetNode());
    }
    pDest->ClearContent();
    if (!vContents.empty())
        pDest->AddContents(vContents);
    // Owner i belongs to element i, so both lists must keep the same order. This has to follow
    // AddContents, so that the recorded owner is the one that remains.
    for (std::size_t i = 0; i < vContents.size(); ++i)
        vContents[i]->SetNode(vOwners[i]);
    pDest->SetSelection(nStart, nEnd);
}

bool Document::ApplyFont(Node* pGlyph, const WString& strFamily, Int16 nHeight, Int16 nStyle, Color color,
                         Color backColor)
{
    if (!SAVRIC_CHECK(pGlyphFactory_) || !SAVRIC_CHECK(pGlyph))
        return false;
    // One visitor carries the format to all the elements of the node.
    SetCharacterFontVisitor visitor(pGlyphFactory_.get(), strFamily, nHeight, nStyle, color, backColor);
    for (GlyphContent* pContent : pGlyph->Contents()) {
        pContent->Accept(&visitor);
        // Measuring comes after the visitor has changed the font, because the old size no longer
        // fits. Without a bounds object the font still changes and the measuring is skipped.
        if (Character* pChar = AsCharacter(pContent); pChar && pBounds_)
            pBounds_->Measure(pChar, strFamily);
    }
    // The node's own font is updated along with its characters, so that text added later starts
    // from the same format.
    FontSpec& font = pGlyph->Font();
    font.family = strFamily;
    // Height and style are stored in one byte each, so only their low eight bits are kept.
    font.height = static_cast<std::uint8_t>(nHeight & 0xFF);
    font.style = static_cast<std::uint8_t>(nStyle & 0xFF);
    font.color = color;
    font.backColor = backColor;
    // New sizes move where the rows wrap.
    if (!SplitWideRuns(pGlyph))
        pGlyph->RebuildRows();
    return true;
}

void Document::SelectContent(Node* pGlyph, std::uint32_t nStart, std::uint32_t nEnd)
{
    if (!SAVRIC_CHECK(pGlyph))
        return;
    // The node only adds marks; marks left from an earlier selection would
    // make the next typed character replace text that is not selected.
    for (GlyphContent* pContent : pGlyph->Contents())
        pContent->SetSelected(false);
    pGlyph->SetSelection(nStart, nEnd);
}

bool Document::IsLineBreak(GlyphContent* pContent, int nIndex) const
{
    if (!SAVRIC_CHECK(pContent))
        return false;
    CheckLineBreakerVisitor visitor(nIndex);
    pContent->Accept(&visitor);
    return visitor.Found();
}

Node::ContentList Document::MakeTextElements(Node* pGlyph, const WString& strText)
{
    Node::ContentList vElements;
    if (!SAVRIC_CHECK(pGlyph) || !SAVRIC_CHECK(pGlyphFactory_) || !SAVRIC_CHECK(pBounds_))
        return vElements;
    // A character takes at least one unit, so the text's length is an upper bound for the number
    // of elements.
    vElements.reserve(strText.size());
    for (std::size_t i = 0; i < strText.size();) {
        const std::size_t nLength = CharacterLength(strText, i);
        Character* pChar = nullptr;
        // A single unit fits the WChar call. A pair must stay in one element and is passed as a
        // string; neither of its units can be zero, so the terminated pointer carries both.
        if (nLength == 1) {
            pChar = pGlyphFactory_->CreateCharacter(pGlyph, strText[i], pBounds_);
        } else {
            pChar = pGlyphFactory_->CreateText(pGlyph, strText.substr(i, nLength).c_str(), pBounds_);
            // A line break is not drawn, like a typed one.
            if (pChar && strText[i] < 32)
                pChar->SetVisible(false);
        }
        if (!SAVRIC_CHECK(pChar))
            return {};
        vElements.push_back(pChar);
        i += nLength;
    }
    return vElements;
}

bool Document::SplitTextRuns(Node* pGlyph)
{
    // Each piece is exactly one character and no longer counts as a run, so calling this again
    // finds nothing to split and returns false.
    return SplitRuns(
        pGlyph, [](Character* pRun) { return IsRun(pRun); }, CharacterLength);
}

bool Document::SplitWideRuns(Node* pGlyph)
{
    const int nWrapWidth = WrapWidth();
    if (nWrapWidth <= 0)
        return false;
    // A single character wider than the wrap width is not a run and stays whole, since there is
    // nothing left to divide.
    const auto IsWide = [nWrapWidth](Character* pRun) {
        return pRun->IsVisible() && pRun->Width() > nWrapWidth && IsRun(pRun);
    };
    const auto IsWideWithSpaces = [&IsWide](Character* pRun) {
        return IsWide(pRun) && pRun->Text().find_first_of(u" \t") != WString::npos;
    };
    // Words go first, so only those still too wide are broken up by the second pass. With a wrap
    // width of 100, "hello wonderful" might give pieces 60 and 90 wide, and the second pass leaves
    // both alone. In reverse order every wide run would fall into single characters.
    const bool bWords = SplitRuns(pGlyph, IsWideWithSpaces, WordLength);
    // A word wider than a whole row breaks between its characters.
    const bool bCharacters = SplitRuns(pGlyph, IsWide, CharacterLength);
    // Both passes have already run and been stored, so the short circuit here cannot skip the
    // second one.
    return bWords || bCharacters;
}

bool Document::SplitRuns(Node* pGlyph, const std::function<bool(Character*)>& bSplit,
                         const std::function<std::size_t(const WString&, std::size_t)>& nPieceLength)
{
    if (!SAVRIC_CHECK(pGlyph))
        return false;
    const Node::ContentList& vOld = pGlyph->Contents();
    const auto Splits = [&](GlyphContent* pContent) {
        Character* pChar = AsCharacter(pContent);
        return pChar && bSplit(pChar);
    };
    // With nothing to split the node is not touched at all, which keeps the repeated calls before
    // each edit cheap.
    if (std::none_of(vOld.begin(), vOld.end(), Splits) || !SAVRIC_CHECK(pGlyphFactory_) || !SAVRIC_CHECK(pBounds_))
        return false;

    Node::ContentList vNew;
    // Where each old element's first character lands, for moving the selection.
    std::vector<std::uint32_t> vNewIndex;
    vNewIndex.reserve(vOld.size());
    for (GlyphContent* pContent : vOld) {
        // For old elements "ab", an image and "c", with "ab" split in two, the recorded indexes
        // are 0, 2 and 3 and the new list has 4 elements.
        vNewIndex.push_back(static_cast<std::uint32_t>(vNew.size()));
        if (!Splits(pContent)) {
            vNew.push_back(pContent);
            continue;
        }
        Character* pRun = AsCharacter(pContent);
        const WString& strText = pRun->Text();
        const WString strFamily = pGlyphFactory_->FontFamily(pRun->FontFamily());
        // Every piece is a copy of a first piece, so copying stays cheap
        // however long the run is.
        Character* pPrototype = nullptr;
        for (std::size_t i = 0; i < strText.size();) {
            const std::size_t nLength = nPieceLength(strText, i);
            // The first copy comes from the run and carries its format; later copies come from
            // that short piece, not from the long text.
            Character* pPiece =
                pPrototype ? pGlyphFactory_->CloneCharacter(pPrototype) : pGlyphFactory_->CloneCharacter(pRun);
            if (!SAVRIC_CHECK(pPiece))
                return false;
            pPiece->SetText(strText.substr(i, nLength));
            // Control characters alone (a line break, a tab) are not drawn.
            const WString& strPiece = pPiece->Text();
            // A piece is drawn when at least one of its units is 32 or above, so a word with a tab
            // after it stays visible while a tab alone does not.
            pPiece->SetVisible(std::any_of(strPiece.begin(), strPiece.end(), [](WChar c) { return c >= 32; }));
            // The piece must have its own text before it is measured; a copy measured earlier
            // would get the size of the text it was copied from.
            pBounds_->Measure(pPiece, strFamily);
            if (!pPrototype)
                pPrototype = pPiece;
            vNew.push_back(pPiece);
            // The length function must return at least 1, or this loop would not end.
            i += nLength;
        }
    }
    // A position equal to the old element count means the end of the content and maps to the new
    // count. In the example above, position 1 becomes 2 and position 3 becomes 4.
    const auto Moved = [&](std::uint32_t nPosition) {
        return nPosition < vNewIndex.size() ? vNewIndex[nPosition] : static_cast<std::uint32_t>(vNew.size());
    };
    // Both positions are read and translated before the content is cleared, while they still refer
    // to the old elements.
    const std::uint32_t nStart = Moved(pGlyph->SelectionStart());
    const std::uint32_t nEnd = Moved(pGlyph->SelectionEnd());
    // The content is replaced only after all the pieces exist, so a failed copy above leaves the
    // node's list as it was. Afterwards a split run is no longer among the node's elements, so a
    // pointer to it must not be used as one.
    pGlyph->ClearContent();
    pGlyph->AddContents(vNew);
    // The marks are set afresh from the translated positions, so that a selection covering a whole
    // run covers all of its pieces.
    SelectContent(pGlyph, nStart, nEnd);
    return true;
}

} // namespace Quenmar::Savric
