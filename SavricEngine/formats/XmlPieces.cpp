/*
 * Cuts a large XML text at start tags of node elements and parses the pieces on a thread of its
 * own while the caller works on the earlier ones. Start repairs the text, finds the cuts and
 * launches the thread; Get waits for a piece, and DoneBefore gives pieces back and lets the thread
 * go on. Each piece is made well formed by opening and closing the elements around its cuts again.
 * mutex_ guards the pieces, the counters and the flags, and changed_ signals their changes; the
 * text and the cuts stay fixed once Start has set them.
 */
#include "formats/XmlPieces.h"

#include <algorithm>
#include <system_error>

namespace Quenmar::Savric {

namespace {

bool IsNodeElement(const TiXmlNode* pXml)
{
    const TiXmlElement* pElement = pXml->ToElement();
    return pElement && pElement->ValueStr() == "node";
}

// Counts the piece's XML nodes and lists its node elements with their levels.
void ListNodes(XmlPiece& piece)
{
    // The node elements around the XML nodes of each depth.
    std::vector<std::size_t> vLevels(1, 0);
    // The reopened elements count for the levels too: a spine of map, node, node gives 0, 0, 1, 2,
    // so a node at depth 3 has level 2.
    for (const TiXmlNode* pSpine : PieceSpine(piece))
        vLevels.push_back(vLevels.back() + (IsNodeElement(pSpine) ? 1 : 0));
    WalkPiece(piece, [&](const TiXmlNode* pXml, std::size_t nDepth) {
        ++piece.nXmlNodes;
        const bool bNode = IsNodeElement(pXml);
        if (bNode)
            piece.vNodes.emplace_back(pXml->ToElement(), vLevels[nDepth]);
        // Drops what an earlier, deeper branch left behind, then adds the level for this XML
        // node's children.
        vLevels.resize(nDepth + 1);
        vLevels.push_back(vLevels[nDepth] + (bNode ? 1 : 0));
    });
}

bool IsBlank(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Finds the cuts in one pass over the tags.
class CutFinder {
public:
    CutFinder(std::string_view xml, std::size_t nPieceBytes)
        : xml_(xml), nPieceBytes_(std::max<std::size_t>(1, nPieceBytes))
    {
    }

    // Each round looks at the text up to the next tag, which belongs to the innermost open
    // element, and then at the tag. White space inside a node is no content and does no harm.
    std::vector<PieceCut> Run(std::string_view& top)
    {
        std::size_t i = 0;
        for (;;) {
            const std::size_t nTag = xml_.find('<', i);
            if (!open_.empty() && open_.back().bNode &&
                !IsBlank(xml_.substr(i, nTag == std::string_view::npos ? std::string_view::npos : nTag - i)))
                Disqualify(open_.back());
            if (nTag == std::string_view::npos)
                return Finish(top, open_.empty());
            i = Markup(nTag);
            if (i == std::string_view::npos)
                return Finish(top, false);
            // The scan ends with the top-level element; whatever follows it goes into the last
            // piece.
            if (bTopClosed_)
                return Finish(top, true);
        }
    }

private:
    struct Frame {
        bool bNode;
        std::size_t nCutsBefore; // the cuts made before it opened
    };

    // Without cuts the whole text becomes one piece, so text this simple scan cannot follow is
    // left to the parser to judge.
    std::vector<PieceCut> Finish(std::string_view& top, bool bBalanced)
    {
        if (!bBalanced)
            cuts_.clear();
        top = cuts_.empty() ? std::string_view() : top_;
        return std::move(cuts_);
    }

    // Handles the markup at nTag; the position after it, or npos when the
    // text is not to be cut.
    std::size_t Markup(std::size_t nTag)
    {
        const std::string_view rest = xml_.substr(nTag);
        if (rest.substr(0, 4) == "<!--")
            return After("-->", nTag + 4);
        if (rest.substr(0, 9) == "<![CDATA[") {
            // Unlike plain text, a CDATA section counts as content even when it is blank.
            if (!open_.empty() && open_.back().bNode)
                Disqualify(open_.back());
            return After("]]>", nTag + 9);
        }
        if (rest.substr(0, 2) == "<?" || rest.substr(0, 2) == "<!") {
            // Declarations and the like belong before the map.
            return open_.empty() ? After(">", nTag + 2) : std::string_view::npos;
        }
        if (rest.substr(0, 2) == "</") {
            if (open_.empty())
                return std::string_view::npos;
            // The top-level element was not counted in StartTag, so it is not taken off here
            // either.
            if (!open_.back().bNode && open_.size() > 1)
                --nOthers_;
            open_.pop_back();
            bTopClosed_ = open_.empty();
            return After(">", nTag + 2);
        }
        return StartTag(nTag);
    }

    std::size_t StartTag(std::size_t nTag)
    {
        std::size_t j = nTag + 1;
        while (j < xml_.size() && xml_[j] != '>' && xml_[j] != '/' && xml_[j] != ' ' && xml_[j] != '\t' &&
               xml_[j] != '\n' && xml_[j] != '\r')
            ++j;
        const std::string_view name = xml_.substr(nTag + 1, j - nTag - 1);
        if (name.empty())
            return std::string_view::npos;
        // The end of the tag, past quoted values.
        for (; j < xml_.size() && xml_[j] != '>'; ++j)
            if (xml_[j] == '"' || xml_[j] == '\'') {
                // Jumps to the closing quote, so that a '>' or '/' inside a value is not taken for
                // the end of the tag.
                j = xml_.find(xml_[j], j + 1);
                if (j == std::string_view::npos)
                    return std::string_view::npos;
            }
        if (j >= xml_.size())
            return std::string_view::npos;
        const bool bNode = name == "node";
        const bool bClosed = xml_[j - 1] == '/';
        if (open_.empty()) {
            top_ = name;
        } else {
            if (open_.back().bNode && !bNode)
                Disqualify(open_.back());
            // A cut needs nodes alone between the top-level element and this tag, since AddSpine
            // can reopen nothing else. With pieces of 1000 bytes and a cut at 1200, a node at 1900
            // is passed over and one at 2200 is cut.
            if (bNode && nOthers_ == 0 && nTag >= nLastCut_ + nPieceBytes_) {
                cuts_.push_back({nTag, open_.size()});
                nLastCut_ = nTag;
            }
        }
        if (!bClosed) {
            if (!bNode && !open_.empty())
                ++nOthers_;
            // Pushed after a possible cut at this very tag: that cut lies before the element, so
            // Disqualify must keep it.
            open_.push_back({bNode, cuts_.size()});
        }
        return j + 1;
    }

    // Something other than child nodes in an open node: no cut may lie in it.
    void Disqualify(const Frame& frame)
    {
        if (cuts_.size() <= frame.nCutsBefore)
            return;
        // Content behind a cut would land in a copy of the node reopened without its attributes,
        // so the cuts made since it opened go. Content ahead of them is harmless, and later child
        // nodes may be cut again.
        cuts_.resize(frame.nCutsBefore);
        // Distances count from the last cut that is left, or from the start of the text.
        nLastCut_ = cuts_.empty() ? 0 : cuts_.back().nAt;
    }

    // Passes a missing end on as npos, which makes Run give up cutting.
    std::size_t After(std::string_view end, std::size_t nFrom) const
    {
        const std::size_t nEnd = xml_.find(end, nFrom);
        return nEnd == std::string_view::npos ? std::string_view::npos : nEnd + end.size();
    }

    std::string_view xml_;
    std::size_t nPieceBytes_;
    std::vector<Frame> open_;
    std::size_t nOthers_ = 0; // open elements other than nodes, the top-level one aside
    std::vector<PieceCut> cuts_;
    std::size_t nLastCut_ = 0;
    std::string_view top_;
    bool bTopClosed_ = false;
};

// The line of the last character that is not white space: where the parser
// ran out of input when it names no place of its own.
int LastLine(std::string_view text)
{
    // For "a\nb\n\n" the last such character is the b with one line break before it, so the answer
    // is 2; blank text gives 1.
    const std::size_t nLast = text.find_last_not_of(" \t\r\n");
    const std::string_view upToLast = text.substr(0, nLast == std::string_view::npos ? 0 : nLast);
    return 1 + static_cast<int>(std::count(upToLast.begin(), upToLast.end(), '\n'));
}

} // namespace

// top is a view into xml and must not outlive it.
std::vector<PieceCut> FindPieceCuts(std::string_view xml, std::size_t nPieceBytes, std::string_view& top)
{
    return CutFinder(xml, nPieceBytes).Run(top);
}

// Parses the whole text with the tab size left alone, so that TinyXML counts rows. Text that
// parses without error gives an empty problem.
ImportProblem ParseProblem(const std::string& strText)
{
    TiXmlDocument located;
    located.Parse(strText.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (!located.Error())
        return {};
    return {located.ErrorDesc(), located.ErrorRow() > 0 ? located.ErrorRow() : LastLine(strText)};
}

// Follows first children down, which works because the reopened start tags stand at the very front
// of a piece with nothing between them.
std::vector<const TiXmlNode*> PieceSpine(const XmlPiece& piece)
{
    std::vector<const TiXmlNode*> vSpine;
    const TiXmlNode* pAt = &piece.xml;
    for (std::size_t n = 0; n < piece.nSpine && pAt; ++n)
        vSpine.push_back(pAt = pAt->FirstChild());
    return vSpine;
}

XmlPieces::~XmlPieces()
{
    if (!thread_.joinable())
        return;
    {
        // Setting the flag under the lock keeps the thread from missing it between its check and
        // its wait. A parse under way is finished before the join returns, as the thread uses the
        // members until then.
        std::lock_guard lock(mutex_);
        bStop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

bool XmlPieces::Start(std::string_view bytes, const KeptAttributes* pKept, ImportProblem& problem,
                      std::size_t nPieceBytes)
{
    problem = ImportProblem();
    if (!RepairXml(bytes, strText_, problem, pKept))
        return false;
    // Held as a member because pieces are still parsed after Start has returned.
    pKeepWhiteSpace_ = std::make_unique<KeepWhiteSpace>();
    vCuts_ = FindPieceCuts(strText_, nPieceBytes, top_);
    vPieces_.resize(Count());
    // A single piece is parsed at once and without a thread, so its errors already come out of
    // Start.
    if (vCuts_.empty()) {
        if (Get(0))
            return true;
        problem = Problem();
        return false;
    }
    try {
        thread_ = std::thread([this] { ParseAll(); });
    } catch (const std::system_error&) {
        // Without a thread of its own, each piece is parsed when it is asked for.
    }
    return true;
}

// Blocks until the piece is there; null when parsing failed before or at it, when there is no such
// piece, or when it was given back. Callers must call DoneBefore as they advance: the thread stops
// kAhead pieces past the last one given back, and waiting for one beyond that would not end.
const XmlPiece* XmlPieces::Get(std::size_t nPiece)
{
    std::unique_lock lock(mutex_);
    if (!thread_.joinable()) {
        while (!bFailed_ && nParsed_ <= nPiece && nParsed_ < Count()) {
            std::unique_ptr<XmlPiece> pPiece = Parse(nParsed_);
            bFailed_ = pPiece->xml.Error();
            if (!bFailed_)
                vPieces_[nParsed_++] = std::move(pPiece);
        }
    }
    // Without a thread the loop above has already made this true, so nothing waits.
    changed_.wait(lock, [&] { return nParsed_ > nPiece || bFailed_ || nPiece >= Count(); });
    return nParsed_ > nPiece ? vPieces_[nPiece].get() : nullptr;
}

// Neither waits nor parses: null simply means not now.
const XmlPiece* XmlPieces::Ready(std::size_t nPiece)
{
    std::lock_guard lock(mutex_);
    return nParsed_ > nPiece ? vPieces_[nPiece].get() : nullptr;
}

void XmlPieces::DoneBefore(std::size_t nPiece)
{
    // Declared outside the locked block, so that the pieces are destroyed after the mutex is
    // released.
    std::vector<std::unique_ptr<XmlPiece>> vGone;
    {
        std::lock_guard lock(mutex_);
        // Moves forward only and never past what is parsed. Pointers from Get to the pieces before
        // nDone_ must no longer be used.
        nDone_ = std::max(nDone_, std::min(nPiece, nParsed_));
        if (!thread_.joinable())
            for (std::size_t n = 0; n < nDone_; ++n)
                if (vPieces_[n])
                    vGone.push_back(std::move(vPieces_[n]));
    }
    changed_.notify_all();
}

bool XmlPieces::Failed()
{
    std::lock_guard lock(mutex_);
    return bFailed_;
}

// Parses the whole text again, so the line it gives is one of the full text and not of a piece.
ImportProblem XmlPieces::Problem() const
{
    ImportProblem problem = ParseProblem(strText_);
    if (problem.strReason.empty())
        problem.strReason = "the file could not be read"; // only a piece failed
    return problem;
}

void XmlPieces::ParseAll()
{
    const std::size_t nCount = Count();
    std::size_t nFreed = 0;
    std::unique_lock lock(mutex_);
    // Runs until every piece is freed, not just parsed. After a failure that point is not reached,
    // and the thread waits for bStop_.
    while (nFreed < nCount) {
        changed_.wait(lock, [&] {
            return bStop_ || nFreed < nDone_ || (!bFailed_ && nParsed_ < nCount && nParsed_ < nDone_ + kAhead);
        });
        if (bStop_)
            return;
        if (nFreed < nDone_) {
            // Freed here rather than by the caller, which builds the map meanwhile.
            std::vector<std::unique_ptr<XmlPiece>> vGone;
            for (; nFreed < nDone_; ++nFreed)
                vGone.push_back(std::move(vPieces_[nFreed]));
            // Destroying a large piece takes time, so the lock is released for it and the
            // conditions are checked afresh afterwards.
            lock.unlock();
            vGone.clear();
            lock.lock();
            continue;
        }
        const std::size_t nPiece = nParsed_;
        // Parsing needs no lock, as it reads only what Start has fixed, and while this thread runs
        // nobody else raises nParsed_.
        lock.unlock();
        std::unique_ptr<XmlPiece> pPiece = Parse(nPiece);
        lock.lock();
        // A failed piece is not stored and nParsed_ stays, so Get answers null for it while
        // earlier pieces remain available.
        if (pPiece->xml.Error())
            bFailed_ = true;
        else
            vPieces_[nParsed_++] = std::move(pPiece);
        changed_.notify_all();
    }
}

std::unique_ptr<XmlPiece> XmlPieces::Parse(std::size_t nPiece) const
{
    auto pPiece = std::make_unique<XmlPiece>();
    // Rows and columns are only wanted for an error, which is placed by
    // parsing the whole text again.
    pPiece->xml.SetTabSize(0);
    // The repaired bytes hold no references the parser would cut to one byte,
    // so it reads them byte by byte; the text encoding is decided afterwards.
    if (vCuts_.empty()) {
        pPiece->nEnd = strText_.size();
        pPiece->xml.Parse(strText_.c_str(), nullptr, TIXML_ENCODING_LEGACY);
        if (!pPiece->xml.Error())
            ListNodes(*pPiece);
        return pPiece;
    }
    // Piece n lies between cuts n - 1 and n: cuts at 1000 and 2100 give pieces from 0, 1000 and
    // 2100, the last one running to the end.
    const std::size_t nFrom = nPiece == 0 ? 0 : vCuts_[nPiece - 1].nAt;
    pPiece->nEnd = nPiece < vCuts_.size() ? vCuts_[nPiece].nAt : strText_.size();
    std::string strPiece;
    strPiece.reserve(pPiece->nEnd - nFrom + 1024);
    if (nPiece > 0) {
        AddSpine(strPiece, nPiece - 1, false);
        // Tells the walks how many leading elements are reopened copies, so that they are not
        // taken for new ones.
        pPiece->nSpine = vCuts_[nPiece - 1].nDepth;
    }
    strPiece.append(strText_, nFrom, pPiece->nEnd - nFrom);
    if (nPiece < vCuts_.size())
        AddSpine(strPiece, nPiece, true);
    pPiece->xml.Parse(strPiece.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (!pPiece->xml.Error())
        ListNodes(*pPiece);
    return pPiece;
}

// For a cut at depth 3 in a map this adds "<map><node><node>" in front or "</node></node></map>"
// behind. The copies carry no attributes; those stay with the piece in which the element really
// opens.
void XmlPieces::AddSpine(std::string& strText, std::size_t nCut, bool bEnd) const
{
    const std::size_t nDepth = vCuts_[nCut].nDepth;
    for (std::size_t n = 0; n < nDepth; ++n) {
        const std::size_t nLevel = bEnd ? nDepth - 1 - n : n;
        strText += bEnd ? "</" : "<";
        strText += nLevel == 0 ? top_ : std::string_view("node");
        strText += '>';
    }
}

} // namespace Quenmar::Savric
