#pragma once

#include "files/XmlTag.h"

#include <cstddef>
#include <string>
#include <vector>

// Reads the tags of UTF-8 XML straight from its bytes, several times faster
// than the general parser, for documents as .vrb files are written: elements
// with attributes, whitespace between them and plain text in picture
// elements. It gives exactly the tags, texts and lines the general parser
// gives, or else says Unsure and lets that parser read the document: on
// anything else (comments, CDATA, a document type, namespaces, other
// encodings, names or text beyond ASCII, entities beyond the predefined ones
// and character references) and on every error, so that a damaged file is
// refused with the general parser's own message.
class XmlByteScanner {
public:
    enum class Step {
        Full,     // the batch holds the tags asked for
        NeedMore, // bytes must follow for the next tag: scan again with them
        End,      // the document ended well
        Unsure,   // let the general parser read the document
    };

    // Scans [p, pEnd) and moves p past what it used, adding tags to the
    // batch until it holds nMaxTags. bLast: no bytes follow pEnd.
    Step Scan(const char*& p, const char* pEnd, bool bLast, XmlTagBatch& batch, std::size_t nMaxTags);

private:
    enum class Token { Done, NeedMore, Unsure };

    Token Next(const char*& p, const char* pEnd, bool bLast, XmlTagBatch& batch);
    Token Declaration(const char*& p, const char* pEnd);
    Token StartTag(const char*& p, const char* pEnd, XmlTagBatch& batch);
    Token EndTag(const char*& p, const char* pEnd, XmlTagBatch& batch);
    Token PictureText(const char*& p, const char* pEnd, XmlTagBatch& batch);
    Token AttributeValue(const char*& p, const char* pEnd, char quote, XmlTagBatch& batch);
    // Whitespace and, inside the root, text the reader drops.
    Token Text(const char*& p, const char* pEnd);
    void AddTag(XmlTagBatch& batch, bool bStart, XmlName name);

    qint64 nLine_ = 1;
    bool bBegun_ = false;     // past the byte order mark and declaration
    bool bRootEnded_ = false; // the document element is closed
    bool bInPicture_ = false; // the text of a picture element comes next
    std::string names_;       // the names of the open elements, one after the other
    std::vector<std::size_t> nameStarts_;
};
