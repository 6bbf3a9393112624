#include "files/XmlTagReader.h"

#include <QIODevice>
#include <QXmlStreamReader>

#include <algorithm>
#include <utility>

namespace {

// Tags handed over at a time, and how many such batches the parser may be
// ahead of the caller: enough to keep both busy, little memory.
constexpr std::size_t kTagsPerBatch = 1024;
constexpr std::size_t kBatchesAhead = 16;

XmlTagReader::Name NameOf(QStringView name)
{
    using Name = XmlTagReader::Name;
    static constexpr std::pair<QLatin1StringView, Name> kNames[] = {
        {QLatin1StringView("node"), Name::Node},   {QLatin1StringView("run"), Name::Run},
        {QLatin1StringView("image"), Name::Image}, {QLatin1StringView("icon"), Name::Icon},
        {QLatin1StringView("note"), Name::Note},   {QLatin1StringView("picture"), Name::Picture},
        {QLatin1StringView("map"), Name::Map},
    };
    for (const auto& [text, value] : kNames)
        if (name == text)
            return value;
    return Name::Other;
}

} // namespace

XmlTagReader::XmlTagReader(QIODevice& in) : parser_([this, &in] { Parse(in); }) {}

XmlTagReader::~XmlTagReader()
{
    {
        const std::lock_guard lock(mutex_);
        bStop_ = true;
    }
    changed_.notify_all();
    parser_.join();
}

void XmlTagReader::Parse(QIODevice& in)
{
    QXmlStreamReader reader(&in);
    Batch batch;
    batch.tags.reserve(kTagsPerBatch);
    while (!reader.atEnd() && !bStop_.load(std::memory_order_relaxed)) {
        const QXmlStreamReader::TokenType type = reader.readNext();
        if (type != QXmlStreamReader::StartElement && type != QXmlStreamReader::EndElement)
            continue;
        Tag& tag = batch.tags.emplace_back();
        tag.nLine = reader.lineNumber();
        if (type == QXmlStreamReader::StartElement) {
            tag.bStart = true;
            tag.name = NameOf(reader.name());
            tag.attributes = reader.attributes();
            if (tag.name == Name::Picture)
                tag.qstrText = reader.readElementText(QXmlStreamReader::SkipChildElements);
        }
        if (batch.tags.size() >= kTagsPerBatch) {
            batch.nPosition = in.pos();
            if (!Hand(batch))
                return;
        }
    }
    batch.nPosition = in.pos();
    Hand(batch);
    {
        const std::lock_guard lock(mutex_);
        bParseError_ = reader.hasError();
        qstrParseError_ = reader.errorString();
        nParseErrorLine_ = reader.lineNumber();
        bParsed_ = true;
    }
    changed_.notify_all();
}

bool XmlTagReader::Hand(Batch& batch)
{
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
    next.tags.clear(); // keeps the room
    next.tags.reserve(kTagsPerBatch);
    batch = std::move(next);
    return true;
}

const XmlTagReader::Tag* XmlTagReader::Next()
{
    bOpenStart_ = false;
    if (bEnded_)
        return nullptr;
    while (nNext_ >= current_.tags.size()) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !queue_.empty() || bParsed_; });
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
        const bool bSeen = nQueuedSeen_ > 0;
        if (bSeen)
            --nQueuedSeen_;
        nNext_ = 0;
        nPosition_ = current_.nPosition;
        std::vector<const Batch*> unseen;
        if (pAhead_ && !bSeen) {
            unseen = TakeUnseen();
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

void XmlTagReader::See(const std::vector<const Batch*>& batches)
{
    for (const Batch* pBatch : batches)
        pAhead_->See(pBatch->tags);
    pAhead_->SeenAll();
}

void XmlTagReader::RaiseError(const QString& qstrMessage)
{
    if (bError_)
        return;
    bError_ = true;
    qstrError_ = qstrMessage;
    nErrorLine_ = nNext_ > 0 && nNext_ <= current_.tags.size() ? current_.tags[nNext_ - 1].nLine : 0;
    bEnded_ = true;
    {
        const std::lock_guard lock(mutex_);
        bStop_ = true;
    }
    changed_.notify_all();
}
