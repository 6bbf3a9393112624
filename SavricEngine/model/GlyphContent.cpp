#include "model/GlyphContent.h"

#include "base/Assert.h"
#include "model/GlyphVisitor.h"
#include "model/Node.h"
#include "painter/Painter.h"

#include <atomic>
#include <memory>
#include <utility>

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
    : Image(pNode, strPath,
            pData && nDataSize > 0 ? std::make_shared<const std::vector<unsigned char>>(pData, pData + nDataSize)
                                   : Pixels(),
            nWidth, nHeight)
{
}

Image::Image(Node* pNode, const WString& strPath, Pixels pixels, int nWidth, int nHeight)
    : GlyphContent(pNode), strPath_(strPath), pPixels_(std::move(pixels)), nPictureWidth_(nWidth),
      nPictureHeight_(nHeight)
{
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

const WString* TextOf(GlyphContent* pContent)
{
    CheckCharacterVisitor visitor;
    pContent->Accept(&visitor);
    return visitor.Found() ? &visitor.Found()->Text() : nullptr;
}

// A CR element followed by an LF element: one line break typed or pasted in
// two halves.
bool IsSplitPair(GlyphContent* pBreak, GlyphContent* pNext)
{
    const WString* pFirst = TextOf(pBreak);
    const WString* pSecond = TextOf(pNext);
    return pFirst && pSecond && !pFirst->empty() && pFirst->back() == u'\r' && !pSecond->empty() &&
           pSecond->front() == u'\n';
}

bool EndsWithSpace(GlyphContent* pContent)
{
    const WString* pText = TextOf(pContent);
    return pText && !pText->empty() && (pText->back() == u' ' || pText->back() == u'\t');
}

bool IsSpace(GlyphContent* pContent)
{
    const WString* pText = TextOf(pContent);
    return pText && !pText->empty() && pText->find_first_not_of(u" \t") == WString::npos;
}

// The room an element takes in its row; elements that are not drawn take none.
int RowWidthOf(GlyphContent* pContent)
{
    if (!pContent->IsVisible())
        return 0;
    int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
    pContent->GetBounds(nX, nY, nWidth, nHeight, nullptr);
    return nWidth;
}

// The row being filled: its elements, their width and where it may wrap.
class RowBuilder {
public:
    RowBuilder(Node* pNode, CompositeGlyphContent* pContents) : pNode_(pNode), pContents_(pContents) {}

    void Add(GlyphContent* pContent)
    {
        vElements_.push_back(pContent);
        nWidth_ += RowWidthOf(pContent);
        if (EndsWithSpace(pContent))
            nWrapAt_ = vElements_.size();
    }

    // Wraps before pContent when it would make the row wider than nWrapWidth.
    // Spaces may hang beyond the edge, so that a row ends after them.
    void WrapBefore(GlyphContent* pContent, int nWrapWidth)
    {
        if (nWrapWidth <= 0 || vElements_.empty() || IsSpace(pContent))
            return;
        const int nWidth = RowWidthOf(pContent);
        if (nWidth_ + nWidth <= nWrapWidth)
            return;
        if (nWrapAt_ > 0)
            Close(nWrapAt_);
        // What is left is one word; wider than a row it breaks here.
        if (!vElements_.empty() && nWidth_ + nWidth > nWrapWidth)
            Close(vElements_.size());
    }

    // Closes a row of the first nCount elements; the rest begin the next one.
    void Close(std::size_t nCount)
    {
        auto pRow = std::make_unique<CompositeGlyphContent>(pNode_);
        for (std::size_t i = 0; i < nCount; ++i)
            pRow->Add(vElements_[i]);
        pContents_->Add(pRow.release());
        vElements_.erase(vElements_.begin(), vElements_.begin() + static_cast<std::ptrdiff_t>(nCount));
        nWidth_ = 0;
        nWrapAt_ = 0;
        for (GlyphContent* pContent : vElements_)
            nWidth_ += RowWidthOf(pContent);
    }

    std::size_t Size() const { return vElements_.size(); }

private:
    Node* pNode_;
    CompositeGlyphContent* pContents_;
    std::vector<GlyphContent*> vElements_;
    int nWidth_ = 0;
    std::size_t nWrapAt_ = 0; // elements before the last place to wrap; 0: none
};

} // namespace

// A CR or LF element closes its row, so every line break starts a new row
// and two breaks leave an empty line between; a CR element followed by an LF
// element is one break. The last row is added even when it is empty.
bool ReturnCompositor::Compose(GlyphContent::ContentList::const_iterator first,
                               GlyphContent::ContentList::const_iterator last, CompositeGlyphContent* pContents)
{
    if (!SAVRIC_CHECK(pContents))
        return false;
    RowBuilder row(pNode_, pContents);
    for (auto it = first; it != last; ++it) {
        row.WrapBefore(*it, nWrapWidth_);
        row.Add(*it);
        if (!IsLineBreak(*it))
            continue;
        auto next = it + 1;
        if (next != last && IsSplitPair(*it, *next)) {
            row.Add(*next);
            it = next;
        }
        row.Close(row.Size());
    }
    row.Close(row.Size());
    return true;
}

} // namespace Quenmar::Savric
