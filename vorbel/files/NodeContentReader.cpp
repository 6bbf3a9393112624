/*
 * Gathers the text runs and images of one node and puts them into the node in a single pass.
 * AddRun and AddImage queue items in arrival order, while nRunEnd_ moves through the text so that
 * each run starts where the one before ended. Finish replays the queue through the document and
 * the node, and from then on runs are dropped and images bypass the queue. SetTextFormat matters
 * only if it comes before Finish and no run was added.
 */
#include "files/NodeContentReader.h"

#include "files/FormatAttributes.h"
#include "files/XmlTag.h"
#include "model/Document.h"
#include "model/GlyphContent.h"
#include "model/Node.h"

#include <algorithm>
#include <cstdint>
#include <utility>

using namespace Quenmar::Savric;

namespace {

// Heights a node's font can hold; others give the node's own height.
constexpr int kMaxHeight = 255;
// Style bits: bold, italic, underline, strike-out.
constexpr int kStyleBits = 0x0F;

} // namespace

// The font is copied here because AppendText later overwrites the node's own, and runs and
// leftover text still need the one it started with.
NodeContentReader::NodeContentReader(Document* pDocument, Node* pNode, QString qstrText, bool bBlackIsNone)
    : pDocument_(pDocument), pNode_(pNode), qstrText_(std::move(qstrText)), bBlackIsNone_(bBlackIsNone),
      nodeFont_(pNode->Font())
{
}

FontSpec NodeContentReader::ReadFormat(const XmlAttributes& attributes, const FormatAttributes& names,
                                       const FontSpec& base, bool bBlackIsNone)
{
    FontSpec font = base;
    const QStringView family = attributes.value(names.family);
    if (!family.isEmpty())
        font.family = family.toString().toStdU16String();
    bool bOk = false;
    // A missing or unreadable number and one out of range, such as 0 or 300, all leave the base
    // height in place.
    const int nHeight = attributes.value(names.height).toInt(&bOk);
    if (bOk && nHeight > 0 && nHeight <= kMaxHeight)
        font.height = static_cast<std::uint8_t>(nHeight);
    const int nStyle = attributes.value(names.style).toInt(&bOk);
    // Bits above the mask are dropped: 19 (binary 10011) becomes 3, bold and italic.
    font.style = bOk ? static_cast<std::uint8_t>(nStyle & kStyleBits) : 0;
    const Color color = attributes.value(names.color).toUInt(&bOk);
    font.color = bOk ? color : 0xFF000000;
    const Color backColor = attributes.value(names.background).toUInt(&bOk);
    font.backColor = bOk && !(bBlackIsNone && backColor == 0xFF000000) ? backColor : 0xFFFFFFFF;
    return font;
}

qsizetype NodeContentReader::RunEnd(const XmlAttributes& attributes, const QString& qstrText, qsizetype nFrom)
{
    bool bOk = false;
    qlonglong nLength = attributes.value(QLatin1String("length")).toLongLong(&bOk);
    if (!bOk)
        return nFrom;
    qsizetype nEnd = nFrom;
    // Counts characters but moves in UTF-16 units: in a text of one letter, a surrogate pair and
    // another letter, length 2 from 0 goes to 1, then 3. A length past the end stops at the end,
    // and a negative one gives nFrom.
    for (; nLength > 0 && nEnd < qstrText.size(); --nLength) {
        const bool bPair =
            qstrText.at(nEnd).isHighSurrogate() && nEnd + 1 < qstrText.size() && qstrText.at(nEnd + 1).isLowSurrogate();
        nEnd += bPair ? 2 : 1;
    }
    return nEnd;
}

void NodeContentReader::SetTextFormat(const XmlAttributes& attributes)
{
    textFormat_ = ReadFormat(attributes, kNodeFormat, nodeFont_, bBlackIsNone_);
    bTextFormat_ = true;
}

void NodeContentReader::AddRun(const XmlAttributes& attributes)
{
    if (bFinished_)
        return;
    // Set before the length is looked at, so even a run without text makes Finish take the path
    // for runs, where textFormat_ is not used.
    bRuns_ = true;
    const qsizetype nEnd = RunEnd(attributes, qstrText_, nRunEnd_);
    if (nEnd == nRunEnd_)
        return; // no length, or the text is used up
    Item item;
    item.font = ReadFormat(attributes, kRunFormat, nodeFont_, bBlackIsNone_);
    item.nStart = nRunEnd_;
    item.nEnd = nRunEnd_ = nEnd;
    items_.push_back(std::move(item));
}

void NodeContentReader::AddImage(Image* pImage, int nIndex)
{
    if (!pImage)
        return;
    if (bFinished_) {
        InsertAtIndex(pImage, nIndex);
        return;
    }
    Item item;
    item.pImage = pImage;
    item.nIndex = nIndex;
    items_.push_back(std::move(item));
}

// An index beyond the content puts the image at the end: it counted the saved
// node's elements, where typed text has one per character.
void NodeContentReader::InsertAtIndex(Image* pImage, int nIndex)
{
    // Negative indexes are raised to 0 before the cast, which would otherwise turn -1 into a huge
    // position at the end.
    const std::uint32_t nPosition = std::min(static_cast<std::uint32_t>(std::max(nIndex, 0)), pNode_->ContentCount());
    pNode_->InsertContent(nPosition, pImage);
}

// Each run is made in the node's font set to the run's format, so it is
// measured once; the node keeps the last format for text typed after it.
void NodeContentReader::AppendText(const FontSpec& font, const QString& qstrText)
{
    pNode_->Font() = font;
    pDocument_->AppendText(pNode_, qstrText.toStdU16String());
}

void NodeContentReader::Finish()
{
    if (bFinished_)
        return;
    bFinished_ = true;
    if (!bRuns_) {
        if (bTextFormat_ && !qstrText_.isEmpty())
            AppendText(textFormat_, qstrText_);
        else
            pDocument_->AppendText(pNode_, qstrText_.toStdU16String());
        // Without runs the queue holds images only. They go in after the text, one by one, so each
        // index also counts the images inserted before it.
        for (const Item& item : items_)
            InsertAtIndex(item.pImage, item.nIndex);
    } else {
        for (const Item& item : items_) {
            if (item.pImage)
                pNode_->AddContent(item.pImage);
            else
                AppendText(item.font, qstrText_.sliced(item.nStart, item.nEnd - item.nStart));
        }
        // Text the runs did not cover comes last, in the node's starting font.
        if (nRunEnd_ < qstrText_.size())
            AppendText(nodeFont_, qstrText_.sliced(nRunEnd_));
    }
    const FontSpec& font = pNode_->Font();
    if (font.family != nodeFont_.family || font.height != nodeFont_.height || font.style != nodeFont_.style ||
        font.color != nodeFont_.color || font.backColor != nodeFont_.backColor)
        pNode_->RaiseStyleChanges();
}
