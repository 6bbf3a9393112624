#include "files/MapSnapshot.h"

#include "model/Document.h"
#include "model/Factory.h"
#include "model/GlyphVisitor.h"

#include <algorithm>
#include <atomic>
#include <thread>

using namespace Quenmar::Savric;

namespace {

// The text a node holds, about, in UTF-16 units. The pool grows beyond it as
// needed.
constexpr std::size_t kTextPerNode = 16;

} // namespace

// Copies one node's content into the snapshot: characters of one format in a
// row become one piece, and their texts lie next to each other in the pool.
class MapSnapshot::ContentGatherer : public GlyphContentVisitor {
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

MapSnapshot MapSnapshot::Take(Document& document)
{
    return Take(document, document.Roots());
}

MapSnapshot MapSnapshot::Take(Document& document, const std::vector<Node*>& vTops)
{
    MapSnapshot snapshot;
    snapshot.Fill(document, vTops);
    snapshot.Join();
    return snapshot;
}

void MapSnapshot::Retake(Document& document)
{
    Clear();
    Fill(document, document.Roots());
}

void MapSnapshot::Clear()
{
    vCuts_.clear();
    nodes.clear();
    pieces.clear();
    icons.clear();
    pictures.clear();
    families.clear();
    strText.clear();
}

std::size_t MapSnapshot::NodesAbout(const Document& document)
{
    // Every node but a root comes with its connector; undo may keep some
    // off the map.
    const GlyphFactory* pFactory = document.Factory();
    return pFactory ? pFactory->GlyphCount() / 2 + 1 : 0;
}

namespace {

// Below this many nodes a map is read on one thread; above, on one thread
// for each that many more, up to a few.
constexpr std::size_t kNodesPerThread = 16384;
constexpr std::size_t kMostThreads = 4;
// The parts the waiting nodes are cut into, for each thread, and how many
// nodes wait for each part before they are cut.
constexpr std::size_t kPartsPerThread = 8;
constexpr std::size_t kTopsPerPart = 16;

std::size_t ThreadsFor(std::size_t nNodes)
{
    const std::size_t nCores = std::max(1u, std::thread::hardware_concurrency());
    return std::min({kMostThreads, nCores, std::max<std::size_t>(1, nNodes / kNodesPerThread)});
}

} // namespace

void MapSnapshot::MakeRoom(std::size_t nNodes)
{
    // Filled and emptied: emptying keeps the room, and the filling made the
    // system hand out its pages.
    vWide_.resize(nNodes);
    vWide_.clear();
    nodes.resize(nNodes);
    nodes.clear();
    pieces.resize(nNodes);
    pieces.clear();
    strText.resize(nNodes * kTextPerNode);
    strText.clear();
}

namespace {

// Asks for the bytes to be brought into the caches.
void Prefetch(const void* pObject, std::size_t nBytes)
{
    const auto* pBytes = static_cast<const char*>(pObject);
    for (std::size_t nOffset = 0; nOffset < nBytes; nOffset += 64)
        __builtin_prefetch(pBytes + nOffset);
}

// How far ahead of the node being read its successors' memory is asked for,
// in nodes: the node itself, then its lists of children and of content, then
// the first element, then that element's text.
constexpr std::size_t kNodeAhead = 64;
constexpr std::size_t kListAhead = 40;
constexpr std::size_t kElementAhead = 24;
constexpr std::size_t kTextAhead = 12;

} // namespace

// Nodes lie in memory in the order they were made, and in a depth-first walk
// each node is a few lists away from the next one, which the walk has to
// wait for in turn. Read breadth first, the nodes to come are known well
// ahead, and their memory is fetched while the ones before are copied.
void MapSnapshot::Fill(Document& document, const std::vector<Node*>& vTops)
{
    background = document.BackgroundColor();
    vWide_.clear();
    for (Node* pTop : vTops)
        if (pTop)
            vWide_.push_back(pTop);
    nTops = vWide_.size();
    // Growing step by step would copy and touch the arrays again and again.
    const std::size_t nNodes = NodesAbout(document);
    vWide_.reserve(nNodes);
    nodes.reserve(nNodes);
    pieces.reserve(nNodes);
    strText.reserve(nNodes * kTextPerNode);
    const std::size_t nThreads = ThreadsFor(nNodes);
    ContentGatherer gatherer(document, *this);
    // The tops and their children here: the side of a root's child is
    // worked out from its place, which caches what it finds.
    std::size_t nRead = Read(0, nTops, SIZE_MAX, gatherer);
    nRead = Read(nRead, vWide_.size(), SIZE_MAX, gatherer);
    nRead = Read(nRead, SIZE_MAX, nThreads > 1 ? nThreads * kPartsPerThread * kTopsPerPart : SIZE_MAX, gatherer);
    if (nRead < vWide_.size())
        Share(document, nRead, nThreads);
    vWide_.clear();
}

std::size_t MapSnapshot::Read(std::size_t nFrom, std::size_t nUpTo, std::size_t nShareAt, ContentGatherer& gatherer)
{
    std::size_t i = nFrom;
    for (; i < std::min(nUpTo, vWide_.size()) && vWide_.size() - i < nShareAt; ++i) {
        const std::size_t nKnown = vWide_.size();
        if (i + kNodeAhead < nKnown) {
            const Node* pNode = vWide_[i + kNodeAhead];
            __builtin_prefetch(pNode);
            __builtin_prefetch(&pNode->Children());
            __builtin_prefetch(&pNode->Contents());
        }
        if (i + kListAhead < nKnown) {
            const Node* pNode = vWide_[i + kListAhead];
            if (!pNode->Contents().empty())
                __builtin_prefetch(pNode->Contents().data());
            if (!pNode->Children().empty())
                __builtin_prefetch(pNode->Children().data());
        }
        if (i + kElementAhead < nKnown)
            if (const Node::ContentList& contents = vWide_[i + kElementAhead]->Contents(); !contents.empty())
                Prefetch(contents.front(), sizeof(Character));
        if (i + kTextAhead < nKnown)
            if (const Node::ContentList& contents = vWide_[i + kTextAhead]->Contents();
                !contents.empty() && contents.front()->IsText())
                __builtin_prefetch(static_cast<const Character*>(contents.front())->Text().data());
        Node* pNode = vWide_[i];
        Gather(pNode, gatherer);
        const Node::NodeList& children = pNode->Children();
        nodes.back().nFirstChild = static_cast<std::uint32_t>(vWide_.size());
        nodes.back().nChildren = static_cast<std::uint32_t>(children.size());
        vWide_.insert(vWide_.end(), children.begin(), children.end());
    }
    return i;
}

// Where a part's records, pieces, icons, pictures and texts go in the whole.
struct MapSnapshot::PartBase {
    std::size_t nNode = 0, nPiece = 0, nIcon = 0, nPicture = 0, nText = 0;
};

// The waiting nodes are the children of the last records read, one
// record's children after the other's. They are cut into parts of whole
// families, so that each record's children stay next to each other, and the
// threads take the parts one by one, the quicker ones more. The document is
// only read meanwhile: the window waits for the snapshot.
void MapSnapshot::Share(Document& document, std::size_t nFrom, std::size_t nThreads)
{
    const std::size_t nWaiting = vWide_.size() - nFrom;
    const std::size_t nParts = nThreads * kPartsPerThread;
    nJoinFrom_ = nFrom;
    vCuts_.assign(1, nFrom);
    for (const NodeRecord& record : nodes) {
        const std::size_t nEnd = std::size_t{record.nFirstChild} + record.nChildren;
        if (record.nChildren == 0 || record.nFirstChild < nFrom || vCuts_.size() == nParts)
            continue;
        if ((nEnd - nFrom) * nParts >= vCuts_.size() * nWaiting && nEnd < vWide_.size())
            vCuts_.push_back(nEnd);
    }
    vCuts_.push_back(vWide_.size());
    const std::size_t nCount = vCuts_.size() - 1;
    vParts_.resize(std::max(vParts_.size(), nCount));
    std::atomic<std::size_t> nToRead{0};
    const auto Work = [&] {
        for (std::size_t nPart; (nPart = nToRead.fetch_add(1)) < nCount;)
            ReadPart(document, vCuts_[nPart], vCuts_[nPart + 1], vParts_[nPart]);
    };
    std::vector<std::thread> vThreads;
    for (std::size_t i = 1; i < nThreads; ++i)
        vThreads.emplace_back(Work);
    Work();
    for (std::thread& thread : vThreads)
        thread.join();
}

void MapSnapshot::Join()
{
    if (vCuts_.empty())
        return;
    std::vector<PartBase> vBases(vCuts_.size() - 1);
    PlaceParts(nJoinFrom_, vCuts_, vBases);
    for (std::size_t nPart = 0; nPart < vBases.size(); ++nPart)
        CopyPart(vParts_[nPart], vBases[nPart]);
    vCuts_.clear();
}

void MapSnapshot::ReadPart(Document& document, std::size_t nBegin, std::size_t nEnd, MapSnapshot& part) const
{
    part.Clear();
    part.vWide_.assign(vWide_.begin() + static_cast<std::ptrdiff_t>(nBegin),
                       vWide_.begin() + static_cast<std::ptrdiff_t>(nEnd));
    part.nTops = part.vWide_.size();
    ContentGatherer gatherer(document, part);
    part.Read(0, SIZE_MAX, SIZE_MAX, gatherer);
    part.vWide_.clear();
}

// Each part's records follow those before it, its tops first; the records
// read before the parts have their waiting children there.
void MapSnapshot::PlaceParts(std::size_t nFrom, const std::vector<std::size_t>& vCuts, std::vector<PartBase>& vBases)
{
    PartBase next{nodes.size(), pieces.size(), icons.size(), pictures.size(), strText.size()};
    for (std::size_t nPart = 0; nPart < vBases.size(); ++nPart) {
        const MapSnapshot& part = vParts_[nPart];
        vBases[nPart] = next;
        next.nNode += part.nodes.size();
        next.nPiece += part.pieces.size();
        next.nIcon += part.icons.size();
        next.nPicture += part.pictures.size();
        next.nText += part.strText.size();
        if (families.size() < part.families.size())
            families.resize(part.families.size());
        for (std::size_t i = 0; i < part.families.size(); ++i)
            if (families[i].empty())
                families[i] = part.families[i];
    }
    for (NodeRecord& record : nodes) {
        if (record.nChildren == 0 || record.nFirstChild < nFrom)
            continue;
        const auto nPart = static_cast<std::size_t>(
            std::upper_bound(vCuts.begin(), vCuts.end(), std::size_t{record.nFirstChild}) - vCuts.begin() - 1);
        record.nFirstChild = static_cast<std::uint32_t>(vBases[nPart].nNode + record.nFirstChild - vCuts[nPart]);
    }
    nodes.resize(next.nNode);
    pieces.resize(next.nPiece);
    icons.resize(next.nIcon);
    pictures.resize(next.nPicture);
    strText.resize(next.nText);
}

void MapSnapshot::CopyPart(MapSnapshot& part, const PartBase& base)
{
    const auto nText = static_cast<std::uint32_t>(base.nText);
    auto pRecord = nodes.begin() + static_cast<std::ptrdiff_t>(base.nNode);
    for (NodeRecord record : part.nodes) {
        record.nFirstChild += static_cast<std::uint32_t>(base.nNode);
        record.nFirstPiece += static_cast<std::uint32_t>(base.nPiece);
        record.nFirstIcon += static_cast<std::uint32_t>(base.nIcon);
        record.link.nStart += nText;
        record.note.nStart += nText;
        *pRecord++ = record;
    }
    auto pPiece = pieces.begin() + static_cast<std::ptrdiff_t>(base.nPiece);
    for (Piece piece : part.pieces) {
        piece.text.nStart += nText;
        if (piece.nImage >= 0)
            piece.nImage += static_cast<std::int32_t>(base.nPicture);
        *pPiece++ = piece;
    }
    auto pIcon = icons.begin() + static_cast<std::ptrdiff_t>(base.nIcon);
    for (const Span icon : part.icons)
        *pIcon++ = Span{icon.nStart + nText, icon.nLength};
    auto pPicture = pictures.begin() + static_cast<std::ptrdiff_t>(base.nPicture);
    for (Picture& picture : part.pictures) {
        picture.path.nStart += nText;
        *pPicture++ = std::move(picture);
    }
    std::copy(part.strText.begin(), part.strText.end(), strText.begin() + static_cast<std::ptrdiff_t>(base.nText));
    // Lets go of the pictures shared with the map.
    part.pictures.clear();
}

void MapSnapshot::Gather(Node* pNode, ContentGatherer& gatherer)
{
    NodeRecord& record = nodes.emplace_back();
    record.nId = static_cast<std::uint32_t>(pNode->Id());
    record.bFolded = pNode->IsFolded();
    if (const Node* pParent = pNode->Parent(); pParent && !pParent->Parent())
        record.side = pNode->PlacedSide();
    gatherer.Start(record);
    for (GlyphContent* pContent : pNode->Contents())
        if (pContent)
            pContent->Accept(&gatherer);
    gatherer.Finish();
    const NodeMarks& marks = pNode->Marks();
    if (!marks.strLink.empty())
        record.link = ContentGatherer::Pool(*this, marks.strLink);
    record.nFirstIcon = static_cast<std::uint32_t>(icons.size());
    for (const WString& strIcon : marks.vIcons)
        icons.push_back(ContentGatherer::Pool(*this, strIcon));
    record.nIcons = static_cast<std::uint32_t>(icons.size()) - record.nFirstIcon;
    if (pNode->HasNote()) {
        record.bHasNote = true;
        record.note = ContentGatherer::Pool(*this, pNode->Note());
    }
}

std::vector<MapSnapshot::Placed> MapSnapshot::WritingOrder() const
{
    std::vector<Placed> vOrder;
    vOrder.reserve(nodes.size());
    std::vector<Placed> vStack;
    for (std::size_t i = nTops; i-- > 0;)
        vStack.emplace_back(static_cast<std::uint32_t>(i), 0);
    while (!vStack.empty()) {
        const Placed placed = vStack.back();
        vStack.pop_back();
        vOrder.push_back(placed);
        const NodeRecord& node = nodes[placed.first];
        for (std::uint32_t nChild = node.nFirstChild + node.nChildren; nChild-- > node.nFirstChild;)
            vStack.emplace_back(nChild, placed.second + 1);
    }
    return vOrder;
}

const WString& MapSnapshot::Family(Int16 nIndex) const
{
    static const WString strNone;
    const auto nAt = static_cast<std::size_t>(nIndex);
    return nIndex >= 0 && nAt < families.size() ? families[nAt] : strNone;
}
