#include "files/VrbTextsAhead.h"

#include "files/FormatAttributes.h"
#include "files/NodeContentReader.h"
#include "formats/TextsAhead.h"
#include "model/Node.h"

#include <algorithm>
#include <utility>

using namespace Quenmar::Savric;

VrbTextsAhead::VrbTextsAhead(IBounds* pBounds, bool bRuns, bool bNodeFormat)
    : pBounds_(pBounds), bRuns_(bRuns), bNodeFormat_(bNodeFormat)
{
}

void VrbTextsAhead::Made(const Node* pNode, std::size_t nDepth)
{
    if (nDepth >= levelFonts_.size())
        levelFonts_.resize(nDepth + 1);
    if (!levelFonts_[nDepth])
        levelFonts_[nDepth] = pNode->Font();
}

void VrbTextsAhead::OpenNodes(std::size_t nOpen)
{
    open_.assign(nOpen, true);
    nOpenNodes_ = nOpen;
    pending_ = Pending();
}

void VrbTextsAhead::See(std::span<const XmlTagReader::Tag> tags)
{
    using Name = XmlTagReader::Name;
    for (const XmlTagReader::Tag& tag : tags) {
        if (!tag.bStart) {
            // The map element's end has nothing open below it.
            if (open_.empty())
                continue;
            const bool bNode = open_.back();
            open_.pop_back();
            if (bNode) {
                --nOpenNodes_;
                if (pending_.bOpen && pending_.nDepth == nOpenNodes_)
                    EndNode();
            }
            continue;
        }
        if (tag.name == Name::Picture)
            continue; // comes without an end tag
        if (tag.name == Name::Node) {
            StartNode(tag);
            open_.push_back(true);
            ++nOpenNodes_;
            continue;
        }
        // Runs count only as children of the node, before its first child node.
        if (tag.name == Name::Run && bRuns_ && !open_.empty() && open_.back() && pending_.bOpen &&
            pending_.nDepth + 1 == nOpenNodes_)
            AddRun(tag);
        open_.push_back(false);
    }
}

void VrbTextsAhead::SeenAll()
{
    if (!pBounds_ || texts_.empty())
        return;
    pBounds_->MeasureAhead(std::exchange(texts_, {}));
}

// The text of a node is complete when its first child starts, as the reader
// puts the content in then.
void VrbTextsAhead::StartNode(const XmlTagReader::Tag& tag)
{
    if (pending_.bOpen)
        EndNode();
    pending_ = Pending();
    pending_.bOpen = true;
    pending_.nDepth = nOpenNodes_;
    pending_.qstrText = tag.attributes.value(QLatin1String("text")).toString();
    pending_.base = LevelFont(nOpenNodes_);
    if (bNodeFormat_)
        pending_.format =
            NodeContentReader::ReadFormat(tag.attributes, kNodeFormat, pending_.base.value_or(Unknown()), false);
}

void VrbTextsAhead::AddRun(const XmlTagReader::Tag& tag)
{
    pending_.bRuns = true;
    const qsizetype nEnd = NodeContentReader::RunEnd(tag.attributes, pending_.qstrText, pending_.nRunEnd);
    if (nEnd == pending_.nRunEnd)
        return;
    Add(pending_.qstrText.sliced(pending_.nRunEnd, nEnd - pending_.nRunEnd),
        NodeContentReader::ReadFormat(tag.attributes, kRunFormat, pending_.base.value_or(Unknown()), false));
    pending_.nRunEnd = nEnd;
}

void VrbTextsAhead::EndNode()
{
    pending_.bOpen = false;
    if (pending_.nRunEnd >= pending_.qstrText.size())
        return;
    const std::optional<FontSpec>& font = !pending_.bRuns && pending_.format ? pending_.format : pending_.base;
    if (font)
        Add(pending_.qstrText.sliced(pending_.nRunEnd), *font);
}

// Deeper levels than any made so far mostly look like the deepest.
std::optional<FontSpec> VrbTextsAhead::LevelFont(std::size_t nDepth) const
{
    if (levelFonts_.empty())
        return std::nullopt;
    for (std::size_t nLevel = std::min(nDepth, levelFonts_.size() - 1);; --nLevel) {
        if (levelFonts_[nLevel] || nLevel == 0)
            return levelFonts_[nLevel];
    }
}

// A font whose family and height are unknown: a format that does not give
// them cannot be guessed.
FontSpec VrbTextsAhead::Unknown()
{
    FontSpec font;
    font.family.clear();
    font.height = 0;
    return font;
}

void VrbTextsAhead::Add(const QString& qstrText, const FontSpec& font)
{
    if (font.family.empty() || font.height == 0)
        return;
    TextsAhead::AddLines(qstrText.toStdU16String(), font, texts_);
}
