#include "model/GlyphContent.h"

#include "base/Assert.h"
#include "model/GlyphVisitor.h"
#include "model/Node.h"
#include "painter/Painter.h"

#include <atomic>
#include <memory>

namespace Quenmar::Savric {

// GlyphContent: the answers of an element that is neither text nor a row.

GlyphContent::GlyphContent(Node* pNode) : pNode_(pNode) {}

bool GlyphContent::GetBounds(int& nX, int& nY, int& nWidth, int& nHeight, Painter*)
{
    nX = nX_;
    nY = nY_;
    nWidth = nWidth_;
    nHeight = nHeight_;
    return true;
}

void GlyphContent::Prepare(GlyphFactory*) {}

bool GlyphContent::GetSelectionRect(int& nX, int& nY, int& nWidth, int& nHeight)
{
    nX = nY = nWidth = nHeight = 0;
    return false;
}

bool GlyphContent::Intersects(int, int)
{
    return false;
}

bool GlyphContent::SetSelectionRect(int, int, int, int)
{
    return false;
}

void GlyphContent::Add(GlyphContent*) {}

void GlyphContent::Remove(GlyphContent*) {}

void GlyphContent::Clear() {}

bool GlyphContent::IsEmpty() const
{
    return true;
}

std::uint32_t GlyphContent::Length() const
{
    return 0;
}

bool GlyphContent::IsComposite() const
{
    return false;
}

const GlyphContent::ContentList& GlyphContent::Elements() const
{
    static const ContentList noElements;
    return noElements;
}

void GlyphContent::SetVisible(bool) {}

bool GlyphContent::IsVisible() const
{
    return true;
}

bool GlyphContent::IsText() const
{
    return true;
}

namespace {

std::atomic<std::uint32_t>& SizeEpochCounter()
{
    static std::atomic<std::uint32_t> nEpoch{1};
    return nEpoch;
}

} // namespace

void GlyphContent::SetBounds(int nX, int nY, int nWidth, int nHeight)
{
    nX_ = nX;
    nY_ = nY;
    if (nWidth == nWidth_ && nHeight == nHeight_)
        return;
    nWidth_ = nWidth;
    nHeight_ = nHeight;
    std::atomic<std::uint32_t>& nEpoch = SizeEpochCounter();
    if (nEpoch.fetch_add(1, std::memory_order_relaxed) + 1 == 0)
        nEpoch.store(1, std::memory_order_relaxed);
}

std::uint32_t GlyphContent::SizeEpoch()
{
    return SizeEpochCounter().load(std::memory_order_relaxed);
}

// Character

Character::Character(Node* pNode, WChar nCode, Int16 nFontFamily, Int16 nFontHeight, Int16 nStyle, Color color,
                     Color backColor)
    : Character(pNode, WString(1, nCode), nFontFamily, nFontHeight, nStyle, color, backColor)
{
}

Character::Character(Node* pNode, const WString& strText, Int16 nFontFamily, Int16 nFontHeight, Int16 nStyle,
                     Color color, Color backColor)
    : GlyphContent(pNode), strText_(strText), nFontFamily_(nFontFamily), nFontHeight_(nFontHeight), nStyle_(nStyle)
{
    color_ = color;
    backColor_ = backColor;
}

bool Character::Paint(int, int, int&, int&, Painter* pPainter, bool)
{
    if (!SAVRIC_CHECK(pPainter))
        return false;
    pPainter->DrawCharacter(pNode_, this);
    return true;
}

int Character::Accept(GlyphContentVisitor* pVisitor)
{
    if (!SAVRIC_CHECK(pVisitor))
        return 0;
    return pVisitor->VisitCharacter(this);
}

void Character::Prepare(GlyphFactory* pFactory)
{
    SAVRIC_CHECK(pFactory);
}

bool Character::IsEmpty() const
{
    return strText_.empty();
}

std::uint32_t Character::Length() const
{
    return static_cast<std::uint32_t>(strText_.size());
}

void Character::SetVisible(bool bVisible)
{
    bVisible_ = bVisible;
}

bool Character::IsVisible() const
{
    return bVisible_;
}

// Image

Image::Image(Node* pNode, const WString& strPath, const unsigned char* pData, int nDataSize, int nWidth, int nHeight)
    : GlyphContent(pNode), strPath_(strPath), nPictureWidth_(nWidth), nPictureHeight_(nHeight)
{
    if (pData && nDataSize > 0)
        data_.assign(pData, pData + nDataSize);
}

bool Image::Paint(int, int, int&, int&, Painter* pPainter, bool)
{
    if (!SAVRIC_CHECK(pPainter))
        return false;
    pPainter->DrawImage(pNode_, this);
    return true;
}

int Image::Accept(GlyphContentVisitor* pVisitor)
{
    if (!SAVRIC_CHECK(pVisitor))
        return 0;
    return pVisitor->VisitImage(this);
}

bool Image::GetBounds(int& nX, int& nY, int& nWidth, int& nHeight, Painter*)
{
    nX = 0;
    nY = 0;
    nWidth = nPictureWidth_;
    nHeight = nPictureHeight_;
    return true;
}

bool Image::IsText() const
{
    return false;
}

// CompositeGlyphContent

CompositeGlyphContent::CompositeGlyphContent(Node* pNode) : GlyphContent(pNode) {}

CompositeGlyphContent::~CompositeGlyphContent()
{
    Clear();
}

bool CompositeGlyphContent::Paint(int nX, int nY, int& nWidth, int& nHeight, Painter* pPainter, bool bFlag)
{
    for (GlyphContent* pContent : contents_)
        pContent->Paint(nX, nY, nWidth, nHeight, pPainter, bFlag);
    return true;
}

int CompositeGlyphContent::Accept(GlyphContentVisitor* pVisitor)
{
    if (!SAVRIC_CHECK(pVisitor))
        return 0;
    for (GlyphContent* pContent : contents_)
        pContent->Accept(pVisitor);
    return 1;
}

bool CompositeGlyphContent::GetSelectionRect(int& nX, int& nY, int& nWidth, int& nHeight)
{
    nX = nSelX_;
    nY = nSelY_;
    nWidth = nSelWidth_;
    nHeight = nSelHeight_;
    return true;
}

bool CompositeGlyphContent::SetSelectionRect(int nX, int nY, int nWidth, int nHeight)
{
    nSelX_ = nX;
    nSelY_ = nY;
    nSelWidth_ = nWidth;
    nSelHeight_ = nHeight;
    return true;
}

void CompositeGlyphContent::Add(GlyphContent* pContent)
{
    if (!SAVRIC_CHECK(pContent))
        return;
    contents_.push_back(pContent);
}

// Rows are rebuilt as a whole, never edited element by element.
void CompositeGlyphContent::Remove(GlyphContent* pContent)
{
    SAVRIC_CHECK(pContent);
}

// A composition owns its rows; a row does not own its elements. Each row's
// list is emptied before the row goes, so deleting rows never looks at their
// elements: the factory may already have destroyed them.
void CompositeGlyphContent::Clear()
{
    if (contents_.empty() || !contents_.front()->IsComposite())
        return;
    for (GlyphContent* pRow : contents_) {
        static_cast<CompositeGlyphContent*>(pRow)->contents_.clear();
        delete pRow;
    }
    contents_.clear();
}

bool CompositeGlyphContent::IsEmpty() const
{
    return contents_.empty();
}

std::uint32_t CompositeGlyphContent::Length() const
{
    return static_cast<std::uint32_t>(contents_.size());
}

bool CompositeGlyphContent::IsComposite() const
{
    return true;
}

const GlyphContent::ContentList& CompositeGlyphContent::Elements() const
{
    return contents_;
}

// ReturnCompositor

namespace {

bool IsLineBreak(GlyphContent* pContent)
{
    CheckLineBreakerVisitor visitor;
    pContent->Accept(&visitor);
    return visitor.Found();
}

} // namespace

// A CR or LF element closes its row; a second break right after it (CR LF, or
// LF LF) joins the same row.
bool ReturnCompositor::Compose(GlyphContent::ContentList::const_iterator first,
                               GlyphContent::ContentList::const_iterator last, CompositeGlyphContent* pContents)
{
    if (!SAVRIC_CHECK(pContents))
        return false;
    auto pRow = std::make_unique<CompositeGlyphContent>(pNode_);
    for (auto it = first; it != last; ++it) {
        pRow->Add(*it);
        if (!IsLineBreak(*it))
            continue;
        auto next = it + 1;
        if (next != last && IsLineBreak(*next)) {
            pRow->Add(*next);
            it = next;
        }
        pContents->Add(pRow.release());
        pRow = std::make_unique<CompositeGlyphContent>(pNode_);
    }
    pContents->Add(pRow.release());
    return true;
}

} // namespace Quenmar::Savric
