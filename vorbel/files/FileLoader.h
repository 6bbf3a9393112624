#pragma once

#include "base/Limits.h"
#include "files/XmlTagReader.h"
#include "io/FormatResult.h"

#include <QString>

#include <vector>

class IProgress;
class QIODevice;
class NodeContentReader;
class PictureReader;

namespace Quenmar::Savric {
class Document;
class Node;
} // namespace Quenmar::Savric

// Reads a .vrb file into a document the caller has prepared (emptied and
// given a root). Keeps no state between calls.
class FileLoader {
public:
    // Node elements nested deeper than this are refused: the engine walks the
    // tree recursively, so an unbounded depth would end in a stack overflow.
    static constexpr int MaxNodeDepth = Quenmar::Savric::kMaxNodeDepth;

    // Success when the whole file was read. *pVersion receives the version of
    // the map element once it is reached and keeps the caller's value
    // otherwise. A version lower than the current one, a malformed or an
    // unreadable file give the reason (with the line for a parse error).
    static FormatResult Load(const QString& qstrFileName, Quenmar::Savric::Document* pDocument, QString* pVersion);
    // The same with the bytes the device holds; pictures named relative to
    // the map are looked for in qstrFolder. pProgress (may be null) is told
    // the device's position as the reading goes on.
    static FormatResult Read(QIODevice& in, Quenmar::Savric::Document* pDocument, QString* pVersion,
                             const QString& qstrFolder, IProgress* pProgress = nullptr);

    // Reads a fragment (the bytes of a map whose top-level node elements are
    // subtrees, as the clipboard holds them) into new last children of
    // pUnder, each put into *pTopNodes. Pictures come only from the fragment
    // itself, never from files it names. On failure the nodes read so far go
    // again and pUnder is as it was.
    static FormatResult ReadFragment(const QByteArray& bytes, Quenmar::Savric::Document* pDocument,
                                     Quenmar::Savric::Node* pUnder, std::vector<Quenmar::Savric::Node*>* pTopNodes);

private:
    // Where the top-level node elements go: with pUnder null, the root.
    struct Target {
        Quenmar::Savric::Node* pUnder = nullptr;
        std::vector<Quenmar::Savric::Node*>* pTopNodes = nullptr;
    };

    // Where progress is told, and the size of the file read.
    struct Progress {
        IProgress* pProgress = nullptr;
        qint64 nSize = 0;
    };

    static FormatResult ReadInto(QIODevice& in, Quenmar::Savric::Document* pDocument, QString* pVersion,
                                 const QString& qstrFolder, IProgress* pProgress, const Target& target);
    static bool ReadMap(XmlTagReader& tags, const XmlTagReader::Tag& mapTag, Quenmar::Savric::Document* pDocument,
                        QString* pVersion, const QString& qstrFolder, const Progress& progress, const Target& target);
    static Quenmar::Savric::Node* ReadNode(const XmlAttributes& attributes, Quenmar::Savric::Document* pDocument,
                                           Quenmar::Savric::Node* pParent, const Target& target);
    static void ReadIcon(const XmlAttributes& attributes, Quenmar::Savric::Node* pNode);
    static void ReadImage(XmlTagReader& tags, const XmlAttributes& attributes, Quenmar::Savric::Document* pDocument,
                          NodeContentReader& content, PictureReader& pictures, const QString& qstrFolder);
};
