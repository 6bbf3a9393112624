/*
 * Runs the parser thread that fills batches of tags, and the caller's side that gives them out one
 * by one. Parse tries ScanFast first and falls back to ParseGeneral; both pass full batches
 * through Hand into queue_, and Finish marks the end. Next takes batches from the queue and
 * returns used ones through spent_ for the parser to fill again. The one condition variable wakes
 * both sides: the parser when there is room or it must stop, the caller when a batch or the end
 * has come.
 */
#include "files/XmlTagReader.h"

#include "files/XmlByteScanner.h"

#include <QIODevice>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Tags handed over at a time, and how many such batches the parser may be
// ahead of the caller: enough to keep both busy, little memory.
constexpr std::size_t kTagsPerBatch = 1024;
constexpr std::size_t kBatchesAhead = 16;

// Bytes read at a time by the byte scanner; a tag longer than that makes
// room for itself.
constexpr std::size_t kBlockBytes = 1 << 20;

} // namespace

XmlTagReader::XmlTagReader(QIODevice& in) : parser_([this, &in] { Parse(in); }) {}

XmlTagReader::~XmlTagReader()
{
    {
        // The flag is atomic, yet set under the lock: otherwise the parser could test it in Hand,
        // miss the notification and then wait for good. The join follows because the thread uses
        // the members.
        const std::lock_guard lock(mutex_);
        bStop_ = true;
    }
    changed_.notify_all();
    parser_.join();
}

void XmlTagReader::Parse(QIODevice& in)
{
    const qint64 nStart = in.pos();
    std::size_t nHanded = 0;
    // A sequential device cannot go back to nStart, so the byte scanner, which may give up
    // halfway, is not tried on it.
    if (!in.isSequential()) {
        const Fast fast = ScanFast(in, nHanded);
        // Stopped needs no Finish, as a caller that set bStop_ no longer waits for tags.
        if (fast != Fast::Unsure)
            return;
        if (!in.seek(nStart)) {
            Finish(true, in.errorString(), 0);
            return;
        }
    }
    ParseGeneral(in, nHanded);
}

XmlTagReader::Fast XmlTagReader::ScanFast(QIODevice& in, std::size_t& nHanded)
{
    XmlByteScanner scanner;
    std::vector<char> bytes(kBlockBytes);
    std::size_t nBegin = 0, nEnd = 0;
    bool bLast = false;
    qint64 nUsed = in.pos(); // where bytes[nBegin] is in the device
    Batch batch;
    while (!bStop_.load(std::memory_order_relaxed)) {
        const char* p = bytes.data() + nBegin;
        const XmlByteScanner::Step step = scanner.Scan(p, bytes.data() + nEnd, bLast, batch, kTagsPerBatch);
        nUsed += p - (bytes.data() + nBegin);
        nBegin = static_cast<std::size_t>(p - bytes.data());
        // Tags in the unfinished batch are dropped and not counted in nHanded, so the general
        // parser delivers them.
        if (step == XmlByteScanner::Step::Unsure)
            return Fast::Unsure;
        if (step == XmlByteScanner::Step::Full || step == XmlByteScanner::Step::End) {
            batch.nPosition = nUsed;
            // Counted before Hand, which swaps the batch for an empty one.
            const std::size_t nTags = batch.tags.size();
            if (!Hand(batch))
                return Fast::Stopped;
            nHanded += nTags;
            if (step == XmlByteScanner::Step::End) {
                Finish(false, QString(), 0);
                return Fast::Done;
            }
            continue;
        }
        // More bytes: what is left moves to the front, and a tag longer
        // than the block gets room.
        std::memmove(bytes.data(), bytes.data() + nBegin, nEnd - nBegin);
        nEnd -= nBegin;
        nBegin = 0;
        // The unfinished tag fills the whole block, so doubling also guarantees that the read
        // below has room and that 0 bytes means the end.
        if (nEnd == bytes.size())
            bytes.resize(bytes.size() * 2);
        const qint64 nRead = in.read(bytes.data() + nEnd, static_cast<qint64>(bytes.size() - nEnd));
        // The general parser then starts over and meets the device's state itself.
        if (nRead < 0)
            return Fast::Unsure;
        nEnd += static_cast<std::size_t>(nRead);
        bLast = nRead == 0;
    }
    return Fast::Stopped;
}

void XmlTagReader::ParseGeneral(QIODevice& in, std::size_t nSkip)
{
    QXmlStreamReader reader(&in);
    Batch batch;
    batch.tags.reserve(kTagsPerBatch);
    while (!reader.atEnd() && !bStop_.load(std::memory_order_relaxed)) {
        const QXmlStreamReader::TokenType type = reader.readNext();
        if (type != QXmlStreamReader::StartElement && type != QXmlStreamReader::EndElement)
            continue;
        const bool bStart = type == QXmlStreamReader::StartElement;
        const Name name = XmlNameOf(reader.name());
        if (nSkip > 0) {
            // Counts tags the way the scanner does: a picture is one tag, so its text and end tag
            // must be read past here, or the end tag would be counted as another.
            --nSkip;
            if (bStart && name == Name::Picture)
                reader.readElementText(QXmlStreamReader::SkipChildElements);
            continue;
        }
        Tag& tag = batch.tags.emplace_back();
        tag.nLine = reader.lineNumber();
        tag.nFirstAttribute = static_cast<std::uint32_t>(batch.attributes.size());
        tag.name = name;
        if (bStart) {
            tag.bStart = true;
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                const std::uint32_t nName = batch.AddText(attribute.qualifiedName());
                const std::uint32_t nValue = batch.AddText(attribute.value());
                // The name's length is nValue - nName because the value is stored right behind the
                // name.
                batch.attributes.push_back(XmlAttribute{nName, static_cast<std::uint32_t>(nValue - nName), nValue,
                                                        static_cast<std::uint32_t>(batch.text.size() - nValue)});
            }
            if (name == Name::Picture)
                tag.qstrText = reader.readElementText(QXmlStreamReader::SkipChildElements);
        }
        if (batch.tags.size() >= kTagsPerBatch) {
            batch.nPosition = in.pos();
            if (!Hand(batch))
                return;
        }
    }
    // Hands over what is left, perhaps nothing, before Finish, so the caller gets the tags that
    // precede an error first.
    batch.nPosition = in.pos();
    if (!Hand(batch))
        return;
    Finish(reader.hasError(), reader.errorString(), reader.lineNumber());
}

void XmlTagReader::Finish(bool bError, const QString& qstrError, qint64 nLine)
{
    {
        const std::lock_guard lock(mutex_);
        bParseError_ = bError;
        qstrParseError_ = qstrError;
        nParseErrorLine_ = nLine;
        bParsed_ = true;
    }
    changed_.notify_all();
}

bool XmlTagReader::Hand(Batch& batch)
{
    // Sealing comes before the move: moving the vectors passes on their buffers, so the pointers
    // into them stay valid.
    batch.Seal();
    Batch next;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return queue_.size() < kBatchesAhead || bStop_; });
        if (bStop_)
            return false;
        queue_.push_back(std::move(batch));
        if (!spent_.empty()) {
            next = std::move(spent_.back());
            spent_.pop_back();
        }
    }
    changed_.notify_all();
    // Done without the lock, as freeing a batch's strings may take a while.
    next.Clear(); // keeps the room
    next.tags.reserve(kTagsPerBatch);
    batch = std::move(next);
    return true;
}

// The tag lies in current_, so it and its attribute views are good only until the next call.
const XmlTagReader::Tag* XmlTagReader::Next()
{
    bOpenStart_ = false;
    if (bEnded_)
        return nullptr;
    // A loop, because the last batch may be empty.
    while (nNext_ >= current_.tags.size()) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !queue_.empty() || bParsed_; });
        // The queue is drained before bParsed_ counts, so an error shows only after the last tag.
        if (queue_.empty()) {
            bEnded_ = true;
            if (bParseError_) {
                bError_ = true;
                qstrError_ = qstrParseError_;
                nErrorLine_ = nParseErrorLine_;
            }
            return nullptr;
        }
        spent_.push_back(std::move(current_));
        current_ = std::move(queue_.front());
        queue_.pop_front();
        // The batch just taken was the first in the queue, so it is among the seen ones if there
        // are any.
        const bool bSeen = nQueuedSeen_ > 0;
        if (bSeen)
            --nQueuedSeen_;
        nNext_ = 0;
        nPosition_ = current_.nPosition;
        std::vector<const Batch*> unseen;
        if (pAhead_ && !bSeen) {
            unseen = TakeUnseen();
            // current_ has left the queue but comes before the rest in document order.
            unseen.insert(unseen.begin(), &current_);
        }
        lock.unlock();
        changed_.notify_all(); // room for the parser
        if (!unseen.empty())
            See(unseen);
    }
    const Tag& tag = current_.tags[nNext_++];
    bOpenStart_ = tag.bStart && tag.name != Name::Picture;
    return &tag;
}

void XmlTagReader::SkipCurrentElement()
{
    if (!bOpenStart_)
        return;
    // For a node holding an empty run and a picture, the depth goes 1, 2, 1, stays 1 for the
    // picture, which has no end tag, and reaches 0 at the node's end.
    for (int nDepth = 1; nDepth > 0;) {
        const Tag* pTag = Next();
        if (!pTag)
            return;
        if (!pTag->bStart)
            --nDepth;
        else if (pTag->name != Name::Picture)
            ++nDepth;
    }
}

void XmlTagReader::WatchAhead(IAhead* pAhead)
{
    pAhead_ = pAhead;
    if (!pAhead_)
        return;
    pAhead_->See(std::span<const Tag>(current_.tags).subspan(std::min(nNext_, current_.tags.size())));
    std::vector<const Batch*> unseen;
    {
        const std::lock_guard lock(mutex_);
        // A new watcher has seen nothing, even if an earlier one saw queued batches.
        nQueuedSeen_ = 0;
        unseen = TakeUnseen();
    }
    See(unseen);
}

std::vector<const XmlTagReader::Batch*> XmlTagReader::TakeUnseen()
{
    std::vector<const Batch*> unseen;
    for (std::size_t i = nQueuedSeen_; i < queue_.size(); ++i)
        unseen.push_back(&queue_[i]);
    nQueuedSeen_ = queue_.size();
    return unseen;
}

// Runs on the caller's thread without the lock, so the parser can go on meanwhile; pAhead_ must be
// set.
void XmlTagReader::See(const std::vector<const Batch*>& batches)
{
    for (const Batch* pBatch : batches)
        pAhead_->See(pBatch->tags);
    pAhead_->SeenAll();
}

void XmlTagReader::RaiseError(const QString& qstrMessage)
{
    // The first error is kept.
    if (bError_)
        return;
    bError_ = true;
    qstrError_ = qstrMessage;
    // nNext_ is one past the last tag given; before the first tag the line is 0.
    nErrorLine_ = nNext_ > 0 && nNext_ <= current_.tags.size() ? current_.tags[nNext_ - 1].nLine : 0;
    bEnded_ = true;
    {
        const std::lock_guard lock(mutex_);
        bStop_ = true;
    }
    changed_.notify_all();
}
