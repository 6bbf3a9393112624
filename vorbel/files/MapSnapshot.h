#pragma once

#include "base/Types.h"
#include "model/GlyphContent.h"
#include "model/Node.h"

#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Quenmar::Savric {
class Document;
} // namespace Quenmar::Savric

// What the .vrb writer needs of a map (or of some of its subtrees), copied
// out of the document into a few flat arrays with every text in one pool.
// Taking it costs little more than a walk over the nodes; once taken it
// depends on nothing of the document (pictures are shared, and their pixels
// never change), so it can be written out on another thread while the map is
// edited on.
struct MapSnapshot {
    // A stretch of the text pool.
    struct Span {
        std::uint32_t nStart = 0;
        std::uint32_t nLength = 0;
    };
    // Characters of one format in a row, or an image.
    struct Piece {
        Span text;                // a run's text
        std::int32_t nImage = -1; // or the index of an image
        Quenmar::Savric::Int16 nFamily = 0;
        Quenmar::Savric::Int16 nHeight = 0;
        Quenmar::Savric::Int16 nStyle = 0;
        Quenmar::Savric::Color color = 0;
        Quenmar::Savric::Color backColor = 0;
    };
    struct Picture {
        Span path;
        Quenmar::Savric::Image::Pixels pixels;
        int nWidth = 0;
        int nHeight = 0;
    };
    struct NodeRecord {
        std::uint32_t nId = 0;
        // The children are the records from nFirstChild on.
        std::uint32_t nFirstChild = 0;
        std::uint32_t nChildren = 0;
        std::uint32_t nFirstPiece = 0;
        std::uint32_t nPieces = 0;
        std::uint32_t nFirstIcon = 0;
        std::uint32_t nIcons = 0;
        Span link;
        Span note;
        bool bHasNote = false;
        bool bFolded = false;
        // The side of a child of a root; Unset for every other node.
        Quenmar::Savric::BranchSide side = Quenmar::Savric::BranchSide::Unset;
    };

    // A node's record and its depth below its top.
    using Placed = std::pair<std::uint32_t, std::uint32_t>;

    // The subtrees (none under another).
    static MapSnapshot Take(Quenmar::Savric::Document& document, const std::vector<Quenmar::Savric::Node*>& vTops);
    // The whole map.
    static MapSnapshot Take(Quenmar::Savric::Document& document);
    // Takes the whole map again into this snapshot, in the room the one
    // before took: what a writer taking copies often does. A large map is
    // read in parts on several threads, which Join then puts together: the
    // window waits for the reading only, the thread that writes the copy
    // joins.
    void Retake(Quenmar::Savric::Document& document);
    // Puts the parts Retake read into the arrays; nothing to do for a
    // snapshot read whole or joined already. Only a joined snapshot can be
    // written.
    void Join();
    bool IsJoined() const { return vCuts_.empty(); }
    // About how many nodes the document holds (read on the GUI thread).
    static std::size_t NodesAbout(const Quenmar::Savric::Document& document);
    // Makes the room a snapshot of that many nodes takes, written to once so
    // the system has it ready: a snapshot taken into it waits for no fresh
    // memory.
    void MakeRoom(std::size_t nNodes);

    QStringView Text(Span span) const
    {
        return QStringView(strText.data() + span.nStart, static_cast<qsizetype>(span.nLength));
    }
    // The family's name; empty for an index no piece uses.
    const Quenmar::Savric::WString& Family(Quenmar::Savric::Int16 nIndex) const;
    // The records in the order a file holds the nodes: each node before its
    // children, one subtree after the other. Worked out from the records
    // alone, on whichever thread writes the file.
    std::vector<Placed> WritingOrder() const;

    Quenmar::Savric::Color background = 0;
    // Breadth first: the tops, then their children, and so on; the order
    // the tree is quickest to read in (see Fill).
    std::vector<NodeRecord> nodes;
    std::size_t nTops = 0;
    std::vector<Piece> pieces;
    std::vector<Span> icons;
    std::vector<Picture> pictures;
    std::vector<Quenmar::Savric::WString> families; // by index
    Quenmar::Savric::WString strText;               // the pool

private:
    class ContentGatherer;

    void Fill(Quenmar::Savric::Document& document, const std::vector<Quenmar::Savric::Node*>& vTops);
    // Reads the nodes of vWide_ from nFrom on (their children join it), up
    // to nUpTo and as long as fewer than nShareAt wait; answers where it
    // stopped.
    std::size_t Read(std::size_t nFrom, std::size_t nUpTo, std::size_t nShareAt, ContentGatherer& gatherer);
    void Gather(Quenmar::Savric::Node* pNode, ContentGatherer& gatherer);
    // Reads the subtrees of the nodes waiting in vWide_ from nFrom on into
    // parts, on several threads, for Join.
    struct PartBase;
    void Share(Quenmar::Savric::Document& document, std::size_t nFrom, std::size_t nThreads);
    void ReadPart(Quenmar::Savric::Document& document, std::size_t nBegin, std::size_t nEnd, MapSnapshot& part) const;
    void PlaceParts(std::size_t nFrom, const std::vector<std::size_t>& vCuts, std::vector<PartBase>& vBases);
    void CopyPart(MapSnapshot& part, const PartBase& base);
    void Clear();

    // The nodes read, in the order of the records; kept for its room.
    std::vector<Quenmar::Savric::Node*> vWide_;
    // Large maps are read in parts; kept for their room.
    std::vector<MapSnapshot> vParts_;
    // Where the parts start among the nodes waiting in vWide_, and the end,
    // while they wait to be joined (empty once joined); the records from
    // nJoinFrom_ on have their children in the parts.
    std::vector<std::size_t> vCuts_;
    std::size_t nJoinFrom_ = 0;
};
