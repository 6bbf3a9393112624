/*
 * Supplies the do-nothing base answers of the visitors and the small visitors that search, read or
 * format characters and look for folders. An element's Accept calls the matching Visit method, and
 * the searching visitors keep their result for Found().
 */
#include "model/GlyphVisitor.h"

#include "base/Assert.h"
#include "model/Factory.h"
#include "model/GlyphContent.h"

namespace Quenmar::Savric {

int GlyphVisitor::VisitConnector(Connector*)
{
    return 0;
}

int GlyphVisitor::VisitNode(Node*)
{
    return 0;
}

int GlyphVisitor::EnterConnector(Connector*)
{
    return 0;
}

int GlyphVisitor::EnterNode(Node*)
{
    return 0;
}

int GlyphVisitor::LeaveConnector(Connector*)
{
    return 0;
}

// Node::Traverse returns this answer for the node it started at and drops the others.
int GlyphVisitor::LeaveNode(Node*)
{
    return 0;
}

// Pictures end here unless overridden, so the searching visitors find nothing in them.
int GlyphContentVisitor::VisitImage(Image*)
{
    return 0;
}

int GlyphContentVisitor::VisitCharacter(Character*)
{
    return 0;
}

int GlyphDecoratorVisitor::VisitFolder(Folder*)
{
    return 0;
}

int CheckCharacterVisitor::VisitCharacter(Character* pChar)
{
    if (!SAVRIC_CHECK(pChar))
        return 0;
    // Borrowed from the element, and replaced if another character is visited.
    pFound_ = pChar;
    return 1;
}

int CheckLineBreakerVisitor::VisitCharacter(Character* pChar)
{
    if (!SAVRIC_CHECK(pChar))
        return -1;
    const WString& strText = pChar->Text();
    auto isBreak = [](WChar nCode) { return nCode == 13 || nCode == 10; };
    // -1 searches the whole text. For the text "ab" followed by CR, -1 and position 2 find a
    // break, while position 1 does not.
    if (nPosition_ == -1) {
        if (strText.find(WChar{13}) == WString::npos && strText.find(WChar{10}) == WString::npos)
            return 0;
    } else if (nPosition_ < 0 || static_cast<std::size_t>(nPosition_) >= strText.size() ||
               !isBreak(strText[static_cast<std::size_t>(nPosition_)])) {
        return 0;
    }
    // Nothing resets this, so each separate question needs a fresh visitor, as IsLineBreak makes.
    bFound_ = true;
    return 1;
}

int CollectCharacterVisitor::VisitCharacter(Character* pChar)
{
    if (!SAVRIC_CHECK(pChar))
        return 0;
    strOut_ += pChar->Text();
    return 0;
}

SetCharacterFontVisitor::SetCharacterFontVisitor(GlyphFactory* pFactory, const WString& strFamily, Int16 nHeight,
                                                 Int16 nStyle, Color color, Color backColor)
    : pFactory_(pFactory), strFamily_(strFamily), nHeight_(nHeight), nStyle_(nStyle), color_(color),
      backColor_(backColor)
{
}

// Sets the format only; the caller measures the character again.
int SetCharacterFontVisitor::VisitCharacter(Character* pChar)
{
    // Checked before the first setter, so a refused call leaves the character's format as it was.
    if (!SAVRIC_CHECK(pChar) || !SAVRIC_CHECK(pFactory_) || !SAVRIC_CHECK(!strFamily_.empty()))
        return -1;
    // The setters leave width and height alone, so GlyphContent::SizeEpoch does not move until
    // SetBounds stores a new size.
    pChar->SetFontFamily(pFactory_->FontFamilyIndex(strFamily_));
    pChar->SetFontHeight(nHeight_);
    pChar->SetStyle(nStyle_);
    pChar->SetColor(color_);
    pChar->SetBackColor(backColor_);
    return 0;
}

int CheckFolderDecoratorVisitor::VisitFolder(Folder*)
{
    bFound_ = true;
    return 0;
}

} // namespace Quenmar::Savric
