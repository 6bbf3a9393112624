#include "files/MapSnapshot.h"

#include "model/Document.h"
#include "model/GlyphVisitor.h"
#include "model/TreeWalk.h"

using namespace Quenmar::Savric;

namespace {

// Copies one node's content into the snapshot: characters of one format in a
// row become one piece, and their texts lie next to each other in the pool.
class ContentGatherer : public GlyphContentVisitor {
public:
    ContentGatherer(Document& document, MapSnapshot& snapshot) : document_(document), snapshot_(snapshot) {}

    void Start(MapSnapshot::NodeRecord& record)
    {
        pRecord_ = &record;
        record.nFirstPiece = static_cast<std::uint32_t>(snapshot_.pieces.size());
    }
    void Finish() { pRecord_->nPieces = static_cast<std::uint32_t>(snapshot_.pieces.size()) - pRecord_->nFirstPiece; }

    int VisitCharacter(Character* pChar) override
    {
        MapSnapshot::NodeRecord& record = *pRecord_;
        const WString& strText = pChar->Text();
        if (strText.empty())
            return 1;
        NoteFamily(pChar->FontFamily());
        const std::uint32_t nStart = static_cast<std::uint32_t>(snapshot_.strText.size());
        snapshot_.strText += strText;
        const auto nLength = static_cast<std::uint32_t>(strText.size());
        if (snapshot_.pieces.size() > record.nFirstPiece) {
            MapSnapshot::Piece& last = snapshot_.pieces.back();
            if (last.nImage < 0 && last.nFamily == pChar->FontFamily() && last.nHeight == pChar->FontHeight() &&
                last.nStyle == pChar->Style() && last.color == pChar->GetColor() &&
                last.backColor == pChar->BackColor()) {
                last.text.nLength += nLength;
                return 1;
            }
        }
        MapSnapshot::Piece piece;
        piece.text = {nStart, nLength};
        piece.nFamily = pChar->FontFamily();
        piece.nHeight = pChar->FontHeight();
        piece.nStyle = pChar->Style();
        piece.color = pChar->GetColor();
        piece.backColor = pChar->BackColor();
        snapshot_.pieces.push_back(piece);
        return 1;
    }

    int VisitImage(Image* pImage) override
    {
        MapSnapshot::Piece piece;
        piece.nImage = static_cast<std::int32_t>(snapshot_.pictures.size());
        snapshot_.pieces.push_back(piece);
        snapshot_.pictures.push_back(MapSnapshot::Picture{Pool(snapshot_, pImage->Path()), pImage->SharedPixels(),
                                                          pImage->PictureWidth(), pImage->PictureHeight()});
        return 0;
    }

    static MapSnapshot::Span Pool(MapSnapshot& snapshot, const WString& strText)
    {
        const MapSnapshot::Span span{static_cast<std::uint32_t>(snapshot.strText.size()),
                                     static_cast<std::uint32_t>(strText.size())};
        snapshot.strText += strText;
        return span;
    }

private:
    // The names of the families the pieces use, looked up once each.
    void NoteFamily(Int16 nFamily)
    {
        if (nFamily == nLastFamily_ || nFamily < 0)
            return;
        nLastFamily_ = nFamily;
        const auto nIndex = static_cast<std::size_t>(nFamily);
        if (nIndex >= snapshot_.families.size())
            snapshot_.families.resize(nIndex + 1);
        if (snapshot_.families[nIndex].empty())
            document_.FontFamily(nFamily, snapshot_.families[nIndex]);
    }

    Document& document_;
    MapSnapshot& snapshot_;
    MapSnapshot::NodeRecord* pRecord_ = nullptr;
    Int16 nLastFamily_ = -1;
};

} // namespace

MapSnapshot MapSnapshot::Take(Document& document)
{
    return Take(document, document.Roots());
}

MapSnapshot MapSnapshot::Take(Document& document, const std::vector<Node*>& vTops)
{
    MapSnapshot snapshot;
    snapshot.background = document.BackgroundColor();
    ContentGatherer gatherer(document, snapshot);
    for (Node* pTop : vTops) {
        if (!pTop)
            continue;
        WalkTree(pTop, [&](Node* pNode, int nLevel) {
            NodeRecord& record = snapshot.nodes.emplace_back();
            record.nId = static_cast<std::uint32_t>(pNode->Id());
            record.nDepth = static_cast<std::uint32_t>(nLevel);
            record.bFolded = pNode->IsFolded();
            if (const Node* pParent = pNode->Parent(); pParent && !pParent->Parent())
                record.side = pNode->PlacedSide();
            gatherer.Start(record);
            for (GlyphContent* pContent : pNode->Contents())
                if (pContent)
                    pContent->Accept(&gatherer);
            gatherer.Finish();
            if (!pNode->Link().empty())
                record.link = ContentGatherer::Pool(snapshot, pNode->Link());
            record.nFirstIcon = static_cast<std::uint32_t>(snapshot.icons.size());
            for (const WString& strIcon : pNode->Icons())
                snapshot.icons.push_back(ContentGatherer::Pool(snapshot, strIcon));
            record.nIcons = static_cast<std::uint32_t>(snapshot.icons.size()) - record.nFirstIcon;
            if (pNode->HasNote()) {
                record.bHasNote = true;
                record.note = ContentGatherer::Pool(snapshot, pNode->Note());
            }
            return WalkStep::Descend;
        });
    }
    return snapshot;
}

const WString& MapSnapshot::Family(Int16 nIndex) const
{
    static const WString strNone;
    const auto nAt = static_cast<std::size_t>(nIndex);
    return nIndex >= 0 && nAt < families.size() ? families[nAt] : strNone;
}
