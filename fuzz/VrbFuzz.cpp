// libFuzzer target for the .vrb reader: every input is written to a file and
// loaded into a fresh document. A map that loads must also save, load again
// and save to the same bytes (ids aside), so reader and writer stay in step.

#include "base/Assert.h"
#include "files/FileLoader.h"
#include "files/WinCharacterConverter.h"
#include "files/XmlWriteVisitor.h"
#include "layout/Layout.h"
#include "model/Document.h"
#include "model/GlyphContent.h"
#include "style/Preferences.h"
#include "window/DefaultTemplate.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace Quenmar::Savric;

namespace {

// Measuring does not matter to the reader; a fixed advance keeps runs fast.
class FixedAdvanceBounds : public IBounds {
public:
    void Measure(Character* pChar, const WString&) override
    {
        if (pChar && !pChar->Text().empty())
            pChar->SetBounds(0, 0, 8 * static_cast<int>(pChar->Text().size()), pChar->FontHeight());
    }
};

void Silent(QtMsgType, const QMessageLogContext&, const QString&) {}

class SilentAsserts : public IAssertSink {
public:
    void Report(const char*, const char*, int) override {}
};

QTemporaryDir& WorkDir()
{
    static QTemporaryDir dir;
    return dir;
}

struct Loaded {
    bool bLoaded = false;
    QByteArray saved;
};

// Loads the file as the controller opens one, then saves the result.
Loaded LoadAndSave(const QString& qstrInput, const QString& qstrOutput)
{
    VorbelPreferences preferences;
    DefaultTemplate defaultTemplate(&preferences);
    WinCharacterConverter converter;
    FixedAdvanceBounds bounds;
    Document document(&preferences, &defaultTemplate, &converter, &bounds);
    document.Clear();
    document.ReplaceText(document.Root(), u"Root Node");
    QString qstrVersion = QStringLiteral("0.8");
    Loaded result;
    result.bLoaded = bool(FileLoader::Load(qstrInput, &document, &qstrVersion));
    if (!result.bLoaded)
        return result;
    result.saved = XmlWriteVisitor::ToBytes(&document);
    QFile file(qstrOutput);
    if (result.saved.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(result.saved) != result.saved.size())
        std::abort(); // a map that loaded must save
    return result;
}

QByteArray WithoutIds(const QByteArray& bytes)
{
    static const QRegularExpression ids(QStringLiteral(" id=\"\\d+\""));
    return QString::fromUtf8(bytes).remove(ids).toUtf8();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(&Silent);
    static SilentAsserts asserts;
    SetAssertSink(&asserts);
    return WorkDir().isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const QString qstrInput = WorkDir().filePath(QStringLiteral("input.vrb"));
    const QString qstrFirst = WorkDir().filePath(QStringLiteral("first.vrb"));
    const QString qstrSecond = WorkDir().filePath(QStringLiteral("second.vrb"));
    {
        QFile file(qstrInput);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(pData), static_cast<qint64>(nSize));
    }
    const Loaded first = LoadAndSave(qstrInput, qstrFirst);
    if (!first.bLoaded)
        return 0;
    const Loaded second = LoadAndSave(qstrFirst, qstrSecond);
    if (!second.bLoaded || WithoutIds(second.saved) != WithoutIds(first.saved))
        std::abort(); // what the writer wrote must read back as the same map
    return 0;
}
