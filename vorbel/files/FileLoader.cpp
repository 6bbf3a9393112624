#include "files/FileLoader.h"

#include "base/Assert.h"
#include "files/EmbeddedPictures.h"
#include "files/FormatVersion.h"
#include "files/NodeContentReader.h"
#include "files/VrbTextsAhead.h"
#include "files/XmlTagReader.h"
#include "io/IProgress.h"
#include "layout/Layout.h"
#include "model/Document.h"
#include "model/Factory.h"
#include "model/GlyphContent.h"
#include "model/Node.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <utility>
#include <vector>

using namespace Quenmar::Savric;

namespace {

// How many nodes are read between two reports of the progress.
constexpr std::size_t kNodesPerReport = 256;
// The texts ahead are handed to the measurer once so many nodes are made:
// by then the fonts of the first levels are known.
constexpr std::size_t kMadeBeforeAhead = 256;

} // namespace

FormatResult FileLoader::Load(const QString& qstrFileName, Document* pDocument, QString* pVersion)
{
    if (!SAVRIC_CHECK(!qstrFileName.isEmpty()) || !SAVRIC_CHECK(pDocument))
        return FormatResult::Failure(QCoreApplication::translate("FileLoader", "no file or map given"));
    // Read as bytes: the XML parser turns CR LF and CR into LF itself, and
    // text-mode translation would cost time and corrupt UTF-16 input.
    QFile file(qstrFileName);
    if (!file.open(QIODevice::ReadOnly))
        return FormatResult::Failure(file.errorString());
    const FormatResult result = Read(file, pDocument, pVersion, QFileInfo(qstrFileName).absolutePath());
    if (result && file.error() != QFileDevice::NoError)
        return FormatResult::Failure(file.errorString());
    return result;
}

FormatResult FileLoader::Read(QIODevice& in, Document* pDocument, QString* pVersion, const QString& qstrFolder,
                              IProgress* pProgress)
{
    return ReadInto(in, pDocument, pVersion, qstrFolder, pProgress, Target());
}

FormatResult FileLoader::ReadFragment(const QByteArray& bytes, Document* pDocument, Node* pUnder,
                                      std::vector<Node*>* pTopNodes)
{
    if (!SAVRIC_CHECK(pUnder) || !SAVRIC_CHECK(pTopNodes))
        return FormatResult::Failure(QCoreApplication::translate("FileLoader", "no node to paste into"));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QString qstrVersion;
    const std::size_t nBefore = pTopNodes->size();
    FormatResult result = ReadInto(buffer, pDocument, &qstrVersion, QString(), nullptr, Target{pUnder, pTopNodes});
    if (result && pTopNodes->size() == nBefore)
        result = FormatResult::Failure(QCoreApplication::translate("FileLoader", "the fragment holds no node"));
    if (!result) {
        for (std::size_t i = nBefore; i < pTopNodes->size(); ++i) {
            pDocument->DetachNode((*pTopNodes)[i]);
            pDocument->DestroySubtree((*pTopNodes)[i]);
        }
        pTopNodes->resize(nBefore);
        pDocument->UpdateLayout();
    }
    return result;
}

FormatResult FileLoader::ReadInto(QIODevice& in, Document* pDocument, QString* pVersion, const QString& qstrFolder,
                                  IProgress* pProgress, const Target& target)
{
    if (!SAVRIC_CHECK(pDocument))
        return FormatResult::Failure(QCoreApplication::translate("FileLoader", "no map given"));
    // Asked before the parser takes the device.
    const qint64 nSize = in.size();
    XmlTagReader tags(in);
    bool bMap = false;
    while (const XmlTagReader::Tag* pTag = tags.Next()) {
        if (!pTag->bStart)
            continue;
        if (pTag->name != XmlTagReader::Name::Map)
            tags.RaiseError(QCoreApplication::translate("FileLoader", "not a map file"));
        else if (!ReadMap(tags, *pTag, pDocument, pVersion, qstrFolder, Progress{pProgress, nSize}, target))
            return FormatResult::Failure(QCoreApplication::translate("FileLoader", "unsupported map version \"%1\"")
                                             .arg(pVersion ? *pVersion : QString()));
        bMap = true;
    }
    if (tags.HasError())
        return FormatResult::Failure(tags.ErrorString(), tags.LineNumber());
    if (!bMap)
        return FormatResult::Failure(QCoreApplication::translate("FileLoader", "the file holds no map"));
    pDocument->UpdateLayout();
    return FormatResult::Success();
}

// Reads the map element's attributes and its node elements. The nesting is
// followed with an explicit list of open nodes rather than by recursion, so a
// hostile file cannot exhaust the stack here; its depth is bounded for the
// engine's recursive walks after loading.
bool FileLoader::ReadMap(XmlTagReader& tags, const XmlTagReader::Tag& mapTag, Document* pDocument, QString* pVersion,
                         const QString& qstrFolder, const Progress& progress, const Target& target)
{
    const XmlAttributes& attributes = mapTag.attributes;
    const QString qstrVersion = attributes.value(QLatin1String("version")).toString();
    if (pVersion)
        *pVersion = qstrVersion;
    // Plain code-unit comparison: "0.5" and "0.10" are older, "0.9" and "1.0" are not.
    if (qstrVersion < QLatin1String(FormatVersion::Oldest))
        return false;
    // Format runs and folds came with 0.9, notes with 1.0, the format of a
    // text of one run on its node with the current version; a file is read
    // exactly as the readers of its version read it.
    const bool bRuns = qstrVersion >= QLatin1String(FormatVersion::Runs);
    const bool bNotes = qstrVersion >= QLatin1String(FormatVersion::Notes);
    const bool bNodeFormat = qstrVersion >= QLatin1String(FormatVersion::Current);
    const bool bBlackIsNone = qstrVersion <= QLatin1String(FormatVersion::BlackRunBackground);
    bool bOk = false;
    const Color background = attributes.value(QLatin1String("background-color")).toUInt(&bOk);
    if (!target.pUnder)
        pDocument->SetBackgroundColor(bOk ? background : 0);
    // Nodes read under an existing one start deeper.
    const int nMaxOpen = target.pUnder ? MaxNodeDepth - target.pUnder->Level() - 1 : MaxNodeDepth;

    // Each open node with whether it is folded: set when its element ends,
    // as adding a child unfolds a node.
    std::vector<std::pair<NodeContentReader, bool>> vOpenNodes;
    // Every node with the id the file gives it: links name nodes by id.
    std::vector<std::pair<Node*, int>> vIds;
    const auto adoptIds = qScopeGuard([&] { pDocument->Factory()->AdoptIds(vIds); });
    PictureReader pictures;
    std::size_t nNodes = 0;
    VrbTextsAhead textsAhead(pDocument->Bounds(), bRuns, bNodeFormat);
    const auto unwatch = qScopeGuard([&] { tags.WatchAhead(nullptr); });
    std::size_t nMade = 0;
    using Name = XmlTagReader::Name;
    while (const XmlTagReader::Tag* pTag = tags.Next()) {
        const XmlTagReader::Tag& tag = *pTag;
        if (!tag.bStart) {
            if (vOpenNodes.empty())
                return true; // the end of map
            auto& [content, bFolded] = vOpenNodes.back();
            content.Finish();
            content.GetNode()->SetFolded(bFolded);
            vOpenNodes.pop_back();
            continue;
        }
        NodeContentReader* pParent = vOpenNodes.empty() ? nullptr : &vOpenNodes.back().first;
        if (tag.name == Name::Node) {
            if (static_cast<int>(vOpenNodes.size()) >= nMaxOpen) {
                tags.RaiseError(QStringLiteral("Node elements nested deeper than %1 levels").arg(MaxNodeDepth));
                break;
            }
            if (pParent)
                pParent->Finish();
            // The parser reads the device ahead in blocks: its position
            // tells how much of the file is read.
            if (progress.pProgress && ++nNodes % kNodesPerReport == 0)
                progress.pProgress->Advance(tags.Position(), progress.nSize);
            if (Node* pNode = ReadNode(tag.attributes, pDocument, pParent ? pParent->GetNode() : nullptr, target)) {
                textsAhead.Made(pNode, vOpenNodes.size());
                const XmlAttributes& nodeAttributes = tag.attributes;
                // Pasted nodes keep the ids they were given: the copied
                // ones are still on the map with theirs.
                if (!target.pUnder)
                    vIds.emplace_back(pNode, nodeAttributes.value(QLatin1String("id")).toInt());
                vOpenNodes.emplace_back(
                    NodeContentReader(pDocument, pNode, nodeAttributes.value(QLatin1String("text")).toString(),
                                      bBlackIsNone),
                    bRuns && nodeAttributes.value(QLatin1String("folded")) == QLatin1String("true"));
                if (bNodeFormat)
                    vOpenNodes.back().first.SetTextFormat(nodeAttributes);
                if (++nMade == kMadeBeforeAhead && pDocument->Bounds() && pDocument->Bounds()->WantsTextsAhead()) {
                    textsAhead.OpenNodes(vOpenNodes.size());
                    tags.WatchAhead(&textsAhead);
                }
            } else
                tags.SkipCurrentElement();
        } else if (pParent && tag.name == Name::Image) {
            ReadImage(tags, tag.attributes, pDocument, *pParent, pictures, qstrFolder);
        } else if (!pParent && bRuns && tag.name == Name::Picture) {
            pictures.Read(tag.attributes, tag.qstrText);
        } else if (pParent && tag.name == Name::Icon) {
            ReadIcon(tag.attributes, pParent->GetNode());
            tags.SkipCurrentElement();
        } else if (pParent && bRuns && tag.name == Name::Run) {
            pParent->AddRun(tag.attributes);
            tags.SkipCurrentElement();
        } else if (pParent && bNotes && tag.name == Name::Note) {
            pParent->GetNode()->SetNote(tag.attributes.value(QLatin1String("html")).toString().toStdU16String());
            tags.SkipCurrentElement();
        } else {
            // Unknown content, possibly from a later version: skipped whole,
            // so its children cannot end up in the wrong node.
            tags.SkipCurrentElement();
        }
    }
    for (auto& open : vOpenNodes)
        open.first.Finish();
    return true; // a stream error is reported by the caller
}

// Starts a node element: a new last child of the parent, or the root (both
// top-level elements of a map address the one root), or a new last child of
// the target's node. Its text is put in by the node's content reader.
Node* FileLoader::ReadNode(const XmlAttributes& attributes, Document* pDocument, Node* pParent, const Target& target)
{
    Node* pNode = nullptr;
    if (!pParent && target.pUnder) {
        pParent = target.pUnder;
        pNode = pDocument->NewNode(pParent);
        if (pNode)
            target.pTopNodes->push_back(pNode);
    } else if (pParent) {
        pNode = pDocument->NewNode(pParent);
    } else {
        pNode = pDocument->Root();
        if (pNode)
            pNode->ClearContent();
    }
    if (!pNode)
        return nullptr;
    // A first-level branch keeps its stored side; without one (files of
    // earlier versions) the layout gives it the side of its place.
    if (pParent && pDocument->IsRoot(pParent)) {
        const QStringView side = attributes.value(QLatin1String("side"));
        if (side == QLatin1String("left"))
            pNode->SetSide(BranchSide::Left);
        else if (side == QLatin1String("right"))
            pNode->SetSide(BranchSide::Right);
    }
    if (const QString qstrLink = attributes.value(QLatin1String("link")).toString(); !qstrLink.isEmpty()) {
        NodeMarks marks = pNode->Marks();
        marks.strLink = qstrLink.toStdU16String();
        pNode->SetMarks(std::move(marks));
    } else if (!pParent && !pNode->Marks().IsEmpty()) {
        pNode->SetMarks(NodeMarks()); // a second top-level element starts the root again
    }
    return pNode;
}

void FileLoader::ReadIcon(const XmlAttributes& attributes, Node* pNode)
{
    const QString qstrName = attributes.value(QLatin1String("name")).toString();
    if (qstrName.isEmpty())
        return;
    NodeMarks marks = pNode->Marks();
    marks.vIcons.push_back(qstrName.toStdU16String());
    pNode->SetMarks(std::move(marks));
}

// Reads an image element into the node's content and skips to its end. The
// picture is the one the file holds; without it, the picture file named by
// the path (relative to the map's folder), as files of 0.8 give it. Pictures
// beyond the memory budget end the reading with an error: leaving them out
// would lose them at the next save.
void FileLoader::ReadImage(XmlTagReader& tags, const XmlAttributes& attributes, Document* pDocument,
                           NodeContentReader& content, PictureReader& pictures, const QString& qstrFolder)
{
    const int nIndex = attributes.value(QLatin1String("index")).toInt();
    const int nPicture = attributes.value(QLatin1String("picture")).toInt();
    QString qstrPath = attributes.value(QLatin1String("path")).toString();
    tags.SkipCurrentElement();
    if (nIndex < 0)
        return;
    SharedPicture picture = nPicture > 0 ? pictures.Picture(nPicture) : SharedPicture();
    if (picture.IsNull() && !qstrPath.isEmpty() && !qstrFolder.isNull() && !pictures.OverBudget())
        picture = pictures.File(QDir(qstrFolder).filePath(qstrPath));
    if (pictures.OverBudget()) {
        tags.RaiseError(QCoreApplication::translate("FileLoader", "the map's pictures need more than %1 MiB of memory")
                            .arg(PictureReader::BudgetBytes >> 20));
        return;
    }
    if (picture.IsNull())
        return;
    if (qstrPath.isEmpty())
        qstrPath = QStringLiteral("picture-%1.png").arg(nPicture);
    content.AddImage(pDocument->NewImage(content.GetNode(), qstrPath.toStdU16String(), picture.pixels, picture.nWidth,
                                         picture.nHeight),
                     nIndex);
}
