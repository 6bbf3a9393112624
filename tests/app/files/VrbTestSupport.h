#pragma once

#include "files/FileLoader.h"
#include "files/WinCharacterConverter.h"
#include "files/XmlWriteVisitor.h"
#include "model/Document.h"
#include "model/Node.h"
#include "style/Preferences.h"
#include "support/AssertRecorder.h"
#include "support/FixedBounds.h"
#include "support/TestTemplate.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace Quenmar::Savric::Support {

// Collects what Qt's message functions write while it lives.
class DiagnosticRecorder {
public:
    DiagnosticRecorder() : previous_(qInstallMessageHandler(&DiagnosticRecorder::Record)) { Lines().clear(); }
    ~DiagnosticRecorder() { qInstallMessageHandler(previous_); }
    DiagnosticRecorder(const DiagnosticRecorder&) = delete;
    DiagnosticRecorder& operator=(const DiagnosticRecorder&) = delete;

    static QStringList& Lines()
    {
        static QStringList lines;
        return lines;
    }

private:
    static void Record(QtMsgType, const QMessageLogContext&, const QString& qstrMessage)
    {
        Lines().append(qstrMessage);
    }

    QtMessageHandler previous_;
};

// A document as the controller has it before opening a file: emptied, with a
// fresh root whose text is "Root Node".
class MapDocument {
public:
    MapDocument() : document_(&preferences_, &template_, &converter_, &bounds_) { Reset(); }

    void Reset()
    {
        document_.Clear();
        document_.ReplaceText(document_.Root(), u"Root Node");
    }
    Document* operator->() { return &document_; }
    Document* Get() { return &document_; }
    Node* Root() { return document_.Root(); }
    // A new last child of the parent holding the text as one element.
    Node* Add(Node* pParent, const WString& strText)
    {
        Node* pNode = document_.NewNode(pParent);
        document_.ReplaceText(pNode, strText);
        return pNode;
    }

private:
    Preferences preferences_;
    TestTemplate template_;
    WinCharacterConverter converter_;
    FixedBounds bounds_;
    Document document_;
};

inline QByteArray ReadBytes(const QString& qstrPath)
{
    QFile file(qstrPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteBytes(const QString& qstrPath, const QByteArray& bytes)
{
    QFile file(qstrPath);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Maps built apart (or files written by hand) number their nodes differently.
inline QByteArray WithoutIds(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes).remove(QRegularExpression(QStringLiteral(" id=\"\\d+\""))).toUtf8();
}

inline QString DataDir(const QString& qstrFolder)
{
    return QStringLiteral(VORBEL_SOURCE_DIR "/tests/app/files/data/") + qstrFolder;
}

// The files of a data folder with the suffix, sorted by name.
inline QStringList DataFiles(const QString& qstrFolder, const QString& qstrSuffix = QStringLiteral("vrb"))
{
    QDir dir(DataDir(qstrFolder));
    QStringList result;
    for (const QString& qstrName : dir.entryList({QStringLiteral("*.") + qstrSuffix}, QDir::Files, QDir::Name))
        result.append(dir.filePath(qstrName));
    return result;
}

// The texts of a subtree, depth first, each indented by its level.
inline QStringList Outline(Node* pNode, int nLevel = 0)
{
    WString strText;
    pNode->CollectText(strText, false, 0);
    QStringList result{QString(nLevel, u' ') + QString::fromStdU16String(strText)};
    for (Node* pChild : pNode->Children())
        result += Outline(pChild, nLevel + 1);
    return result;
}

// The bytes the writer produces for the document.
inline QByteArray Saved(Document* pDocument)
{
    const QByteArray bytes = XmlWriteVisitor::ToBytes(pDocument);
    EXPECT_FALSE(bytes.isEmpty());
    return bytes;
}

// Loads the bytes as a .vrb file into the document, after preparing it as the controller does.
inline bool Loaded(const QByteArray& bytes, MapDocument& document, QString* pVersion = nullptr)
{
    QTemporaryDir dir;
    const QString qstrPath = dir.filePath(QStringLiteral("map.vrb"));
    EXPECT_TRUE(WriteBytes(qstrPath, bytes));
    QString qstrVersion = QStringLiteral("0.8");
    document.Reset();
    return FileLoader::Load(qstrPath, document.Get(), pVersion ? pVersion : &qstrVersion).bOk;
}

inline QString Text(Node* pNode)
{
    WString strText;
    pNode->CollectText(strText, false, 0);
    return QString::fromStdU16String(strText);
}

} // namespace Quenmar::Savric::Support
