#include "formats/TextsAhead.h"

#include "base/Utf.h"
#include "formats/XmlPieces.h"
#include "layout/Layout.h"
#include "model/Node.h"
#include <tinyxml.h>

#include <algorithm>
#include <utility>

namespace Quenmar::Savric {

namespace {

// The first nodes are made before any texts are handed, to learn the fonts of
// the first levels; then the texts of so many node elements at a time.
constexpr std::size_t kLearnFirst = 256;
constexpr std::size_t kPerHand = 8192;

} // namespace

TextsAhead::TextsAhead(XmlPieces& xml, IBounds* pBounds, ElementText elementText)
    : xml_(xml), pBounds_(pBounds), elementText_(std::move(elementText))
{
    if (!pBounds_ || !pBounds_->WantsTextsAhead()) {
        pBounds_ = nullptr;
        return;
    }
    if (const XmlPiece* pFirst = xml_.Get(0)) {
        ListPiece(*pFirst);
        nListed_ = 1;
    }
}

void TextsAhead::List()
{
    for (; nListed_ < xml_.Count(); ++nListed_) {
        const XmlPiece* pPiece = xml_.Ready(nListed_);
        if (!pPiece)
            return;
        ListPiece(*pPiece);
    }
}

void TextsAhead::ListPiece(const XmlPiece& piece)
{
    elements_.insert(elements_.end(), piece.vNodes.begin(), piece.vNodes.end());
}

void TextsAhead::Made(const Node* pNode)
{
    if (!pBounds_)
        return;
    if (nMade_ >= elements_.size())
        List(); // the walk has the piece of this node
    if (nMade_ >= elements_.size())
        return;
    // Counted even without a node, so that the count stays with the walk,
    // which lets go of the pieces behind it.
    const std::size_t nLevel = elements_[nMade_++].second;
    if (!pNode)
        return;
    if (nLevel >= levelFonts_.size()) {
        levelFonts_.resize(nLevel + 1);
        levelKnown_.resize(nLevel + 1, false);
    }
    levelFonts_[nLevel] = pNode->Font();
    levelKnown_[nLevel] = true;
    if (nMade_ < kLearnFirst || nMade_ < nHandNext_)
        return;
    if (nHandedTo_ + kPerHand > elements_.size())
        List();
    if (nHandedTo_ >= elements_.size())
        return;
    // The next batch goes when the nodes of the one before start being made.
    const std::size_t nFrom = std::max(nHandedTo_, nMade_);
    Hand(nFrom);
    nHandNext_ = nFrom;
}

bool TextsAhead::Text(const TiXmlElement* pElement, WString& strText)
{
    const std::size_t nElement = nMade_ - 1;
    if (nMade_ > 0 && nElement >= nReadFrom_ && nElement - nReadFrom_ < read_.size() &&
        elements_[nElement].first == pElement) {
        ReadText& read = read_[nElement - nReadFrom_];
        if (read.bRead) {
            read.bRead = false; // taken
            strText = std::move(read.text);
            return read.bHasText;
        }
    }
    return elementText_(pElement, strText);
}

void TextsAhead::Hand(std::size_t nFrom)
{
    const std::size_t nTo = std::min(elements_.size(), nFrom + kPerHand);
    nHandedTo_ = nTo;
    // The texts of the nodes made before the last are done with; the others
    // (the elements up to nFrom) stay.
    const std::size_t nFirstKept = nMade_ - 1;
    const std::size_t nDone = std::min(read_.size(), nFirstKept > nReadFrom_ ? nFirstKept - nReadFrom_ : 0);
    read_.erase(read_.begin(), read_.begin() + static_cast<std::ptrdiff_t>(nDone));
    nReadFrom_ = read_.empty() ? nFrom : nReadFrom_ + nDone;
    read_.resize(nTo - nReadFrom_);
    std::vector<TextInFont> texts;
    texts.reserve(nTo - nFrom);
    for (std::size_t i = nFrom; i < nTo; ++i) {
        // Deeper levels than any made so far mostly look like the deepest.
        std::size_t nLevel = std::min(elements_[i].second, levelKnown_.size() - 1);
        while (nLevel > 0 && !levelKnown_[nLevel])
            --nLevel;
        if (!levelKnown_[nLevel])
            continue;
        ReadText& read = read_[i - nReadFrom_];
        read.bRead = true;
        read.bHasText = elementText_(elements_[i].first, read.text);
        if (read.bHasText)
            AddLines(read.text, levelFonts_[nLevel], texts);
    }
    pBounds_->MeasureAhead(std::move(texts));
}

void TextsAhead::AddLines(const WString& strText, const FontSpec& font, std::vector<TextInFont>& texts)
{
    std::size_t nLine = 0;
    for (std::size_t j = 0; j <= strText.size();) {
        const std::size_t nBreak = j < strText.size() ? LineBreakLength(strText, j) : 1;
        if (nBreak == 0) {
            ++j;
            continue;
        }
        if (j > nLine)
            texts.push_back({strText.substr(nLine, j - nLine), font.family, font.height, font.style});
        j += nBreak;
        nLine = j;
    }
}

} // namespace Quenmar::Savric
