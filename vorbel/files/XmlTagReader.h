#pragma once

#include "files/XmlTag.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

class QIODevice;

// Reads a .vrb file's XML on a thread of its own and hands its tags to the
// calling thread one at a time, so that parsing and building the map overlap:
// parsing is half the time of opening a map. The parser touches nothing but
// the device, which the caller leaves alone until this reader is gone.
//
// UTF-8 files as they are written are read straight from their bytes; the
// general parser reads all others, and every file the byte scanner is unsure
// of, from its start, going on after the tags already handed over.
//
// Text, comments and processing instructions are left out: the format keeps
// nothing in them except a picture element's data, which comes with its start
// tag as one tag without an end tag.
class XmlTagReader {
public:
    using Name = XmlName;
    using Tag = XmlTag;

    // Told of the tags the parser has handed over before Next gives them, so
    // that work they will need can be done ahead, all together.
    class IAhead {
    public:
        virtual ~IAhead() = default;
        // The next tags in document order: from the one after the tag Next
        // gave when the watching began, every tag comes once.
        virtual void See(std::span<const Tag> tags) = 0;
        // Every tag handed over so far was seen.
        virtual void SeenAll() = 0;
    };

    // Starts parsing the device from its current position.
    explicit XmlTagReader(QIODevice& in);
    // Stops the parser if it still runs and waits for it.
    ~XmlTagReader();
    XmlTagReader(const XmlTagReader&) = delete;
    XmlTagReader& operator=(const XmlTagReader&) = delete;

    // The next tag; null at the end of the document, after a parse error and
    // after RaiseError.
    const Tag* Next();
    // Skips to the end of the element whose start tag Next gave last, child
    // elements included. Nothing to skip after a picture element.
    void SkipCurrentElement();
    // From now on pAhead sees the tags that have arrived, each time Next
    // reaches tags it has not seen; null ends the watching.
    void WatchAhead(IAhead* pAhead);
    // Ends the reading with the message, at the line of the last tag.
    void RaiseError(const QString& qstrMessage);

    bool HasError() const { return bError_; }
    const QString& ErrorString() const { return qstrError_; }
    qint64 LineNumber() const { return nErrorLine_; }
    // How far into the device the parser had read when it gave the tag.
    qint64 Position() const { return nPosition_; }

private:
    // Tags handed over together, to take the lock seldom.
    using Batch = XmlTagBatch;

    void Parse(QIODevice& in);
    enum class Fast { Done, Stopped, Unsure };
    // Reads the device with the byte scanner; counts the tags handed over.
    Fast ScanFast(QIODevice& in, std::size_t& nHanded);
    // Reads the device with the general parser, from its start, leaving out
    // the first nSkip tags (the byte scanner handed them over).
    void ParseGeneral(QIODevice& in, std::size_t nSkip);
    void Finish(bool bError, const QString& qstrError, qint64 nLine);
    // Hands the batch to the caller's thread and gives back an empty one to
    // fill; false once the caller wants no more.
    bool Hand(Batch& batch);
    // The queued batches the watcher has not seen, which count as seen now;
    // called with mutex_ held. The parser only adds batches behind them, so
    // they stay in place while they are seen without the lock.
    std::vector<const Batch*> TakeUnseen();
    void See(const std::vector<const Batch*>& batches);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Batch> queue_; // guarded by mutex_
    // Batches the caller is done with, guarded by mutex_: the parser frees
    // their tags, as memory goes back faster to the thread that took it.
    std::vector<Batch> spent_;
    bool bParsed_ = false;       // guarded by mutex_: the parser is done
    QString qstrParseError_;     // guarded by mutex_, set before bParsed_
    qint64 nParseErrorLine_ = 0; // likewise
    bool bParseError_ = false;   // likewise
    std::atomic<bool> bStop_{false};

    // The caller's side.
    Batch current_;
    std::size_t nNext_ = 0;
    bool bEnded_ = false;
    bool bOpenStart_ = false; // the last tag is the start of an element with an end
    bool bError_ = false;
    QString qstrError_;
    qint64 nErrorLine_ = 0;
    qint64 nPosition_ = 0;
    IAhead* pAhead_ = nullptr;
    std::size_t nQueuedSeen_ = 0; // the first batches of queue_ the watcher saw

    std::thread parser_; // last: it starts once everything above is made
};
