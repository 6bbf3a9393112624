#pragma once

// Reading side of the TinyXML map formats. Include only from their sources:
// the engine keeps TinyXML private.

#include "formats/IExportImport.h"
#include "formats/XmlRepair.h"

#include <tinyxml.h>

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace Quenmar::Savric {

// TinyXML's white-space condensing is one global switch; rich text needs the
// spaces between inline elements, so parsing turns it off for its duration.
// It is written only when it changes, so that a parse on the caller's thread
// does not touch it while pieces are parsed on another.
class KeepWhiteSpace {
public:
    KeepWhiteSpace() : bPrevious_(TiXmlBase::IsWhiteSpaceCondensed())
    {
        if (bPrevious_)
            TiXmlBase::SetCondenseWhiteSpace(false);
    }
    ~KeepWhiteSpace()
    {
        if (bPrevious_)
            TiXmlBase::SetCondenseWhiteSpace(true);
    }
    KeepWhiteSpace(const KeepWhiteSpace&) = delete;
    KeepWhiteSpace& operator=(const KeepWhiteSpace&) = delete;

private:
    bool bPrevious_;
};

// Where a map's repaired XML may be cut into pieces parsed on their own: at
// the start of a node element whose open elements are the top-level element
// and nodes only, and only where no node element that is still open has
// anything but child nodes (and comments) after the cut, since reading a
// node looks at all of its own content. nDepth is the number of open
// elements there.
struct PieceCut {
    std::size_t nAt;
    std::size_t nDepth;
};

// The cuts, at least nPieceBytes apart; top gets the name of the top-level
// element they lie in. None when the XML does not lend itself to cutting
// (unbalanced tags, markup the parser might read otherwise): then it is
// parsed whole.
std::vector<PieceCut> FindPieceCuts(std::string_view xml, std::size_t nPieceBytes, std::string_view& top);

// Why the text cannot be parsed: the parser's reason and line (from 1), or
// no reason when it can.
ImportProblem ParseProblem(const std::string& strText);

// One piece of a map's XML, parsed on its own. Its text starts with bare
// start tags for the nSpine elements that are open where it begins (each the
// first child of the one before), which stand for elements of earlier pieces,
// and ends with end tags for the elements still open where it ends.
struct XmlPiece {
    TiXmlDocument xml;
    std::size_t nSpine = 0;
    std::size_t nEnd = 0; // where its bytes end in the whole text
    // Its own XML nodes, and its node elements in document order, each with
    // the number of node elements around it in the whole map: found where it
    // is parsed, for the reader to look ahead.
    std::size_t nXmlNodes = 0;
    std::vector<std::pair<const TiXmlElement*, std::size_t>> vNodes;
};

// The elements standing for those of earlier pieces, outermost first.
std::vector<const TiXmlNode*> PieceSpine(const XmlPiece& piece);

// Calls visit(pXml, nDepth) for every XML node of the piece that is its own
// (not of the spine), in document order, with the number of elements around
// it in the whole map.
template <class Visit> void WalkPiece(const XmlPiece& piece, Visit visit)
{
    const std::vector<const TiXmlNode*> vSpine = PieceSpine(piece);
    std::vector<std::pair<const TiXmlNode*, std::size_t>> pending;
    // Innermost last, to be walked first: the content of the innermost spine
    // element, then what follows each spine element in the one around it.
    for (std::size_t nDepth = 0; nDepth <= vSpine.size(); ++nDepth) {
        const TiXmlNode* pParent = nDepth == 0 ? &piece.xml : vSpine[nDepth - 1];
        const TiXmlNode* pStop = nDepth < vSpine.size() ? vSpine[nDepth] : nullptr;
        for (const TiXmlNode* pChild = pParent->LastChild(); pChild != pStop; pChild = pChild->PreviousSibling())
            pending.emplace_back(pChild, nDepth);
    }
    while (!pending.empty()) {
        const auto [pXml, nDepth] = pending.back();
        pending.pop_back();
        visit(pXml, nDepth);
        for (const TiXmlNode* pChild = pXml->LastChild(); pChild; pChild = pChild->PreviousSibling())
            pending.emplace_back(pChild, nDepth + 1);
    }
}

// A map's XML repaired and parsed piece by piece on a thread of its own while
// the caller builds the map from the pieces already parsed, and frees them
// there once the caller is done with them. A small map is one piece, parsed
// by the caller.
class XmlPieces {
public:
    static constexpr std::size_t kPieceBytes = std::size_t(1) << 17;
    // The most pieces parsed ahead of the first one the caller still uses:
    // enough for reading texts ahead, few enough not to hold the whole tree.
    static constexpr std::size_t kAhead = 32;

    XmlPieces() = default;
    ~XmlPieces();
    XmlPieces(const XmlPieces&) = delete;
    XmlPieces& operator=(const XmlPieces&) = delete;

    // Repairs the bytes (RepairXml, leaving out what pKept says the reader
    // never reads) and starts parsing them. False, with the reason and its
    // line in problem, when they cannot be repaired or when a map of one
    // piece cannot be parsed.
    bool Start(std::string_view bytes, const KeptAttributes* pKept, ImportProblem& problem,
               std::size_t nPieceBytes = kPieceBytes);

    std::size_t Count() const { return vCuts_.size() + 1; }
    // The length of the whole repaired text.
    std::size_t Bytes() const { return strText_.size(); }
    // Piece nPiece once parsed; null when it could not be (Problem tells why).
    const XmlPiece* Get(std::size_t nPiece);
    // Piece nPiece when it is parsed already, else null.
    const XmlPiece* Ready(std::size_t nPiece);
    // The caller is done with the pieces before nPiece: they may go.
    void DoneBefore(std::size_t nPiece);
    // Whether a piece could not be parsed.
    bool Failed();
    // Why the text cannot be parsed: the parser's reason and line for the
    // whole text.
    ImportProblem Problem() const;

private:
    void ParseAll();
    std::unique_ptr<XmlPiece> Parse(std::size_t nPiece) const;
    // The bare tags of the spine of a cut (start tags, or end tags innermost first).
    void AddSpine(std::string& strText, std::size_t nCut, bool bEnd) const;

    std::string strText_;
    std::string_view top_;
    std::vector<PieceCut> vCuts_;
    std::unique_ptr<KeepWhiteSpace> pKeepWhiteSpace_; // while pieces are parsed

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<XmlPiece>> vPieces_; // guarded
    std::size_t nParsed_ = 0;                        // guarded
    std::size_t nDone_ = 0;                          // guarded
    bool bFailed_ = false;                           // guarded
    bool bStop_ = false;                             // guarded
    std::thread thread_;
};

} // namespace Quenmar::Savric
