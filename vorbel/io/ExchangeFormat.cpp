/*
 * Adapts a pair of engine callbacks to the map format interface. Reading hands the file's bytes to
 * the reader and lays the document out once that succeeds; writing collects the writer's output in
 * memory before passing it to the device. Both turn the callbacks' outcome into a FormatResult.
 */
#include "io/ExchangeFormat.h"

#include "io/IProgress.h"
#include "model/Document.h"
#include "view/Model.h"

#include <QCoreApplication>
#include <QIODevice>

#include <sstream>

using namespace Quenmar::Savric;

// The reader may be empty, but the writer must not be: Write calls it without a test.
ExchangeFormat::ExchangeFormat(Description description, Reader read, Writer write)
    : description_(std::move(description)), read_(std::move(read)), write_(std::move(write))
{
}

QString ExchangeFormat::Name() const
{
    return QCoreApplication::translate("MapFormats", description_.pszName);
}

ImportProgress ExchangeFormat::ProgressFor(IProgress* pProgress)
{
    if (!pProgress)
        return {};
    // Holds the bare pointer, so the progress object must outlive the returned function.
    return [pProgress](std::size_t nDone, std::size_t nTotal) {
        pProgress->Advance(static_cast<qint64>(nDone), static_cast<qint64>(nTotal));
    };
}

FormatResult ExchangeFormat::Import(const Reader& read, const QByteArray& bytes, Document& document,
                                    IProgress* pProgress)
{
    // The engine gets the file's own bytes: decoding them first would turn
    // a map in another encoding into replacement characters.
    ImportProblem problem;
    // The view borrows the bytes without copying. An empty reader is caught first, since calling
    // it would throw.
    if (!read || !read(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), &document, problem,
                       pProgress))
        return FormatResult::Failure(QString::fromStdString(problem.strReason), problem.nLine);
    document.UpdateLayout();
    return FormatResult::Success();
}

FormatResult ExchangeFormat::Read(const QByteArray& bytes, const QString&, Document& document,
                                  IProgress* pProgress) const
{
    return Import(read_, bytes, document, pProgress);
}

FormatResult ExchangeFormat::Write(QIODevice& out, Model& model, IProgress* pProgress) const
{
    std::ostringstream bytes;
    // The stream's state is tested too, as the writer may return true after an insertion failed.
    // Nothing has reached the device yet.
    if (!write_(bytes, model.GetDocument(), pProgress) || !bytes)
        return FormatResult::Failure(QCoreApplication::translate("ExchangeFormat", "the map could not be converted"));
    const std::string strBytes = bytes.str();
    // A partial write counts as a failure, as does the -1 of an error.
    if (out.write(strBytes.data(), static_cast<qint64>(strBytes.size())) != static_cast<qint64>(strBytes.size()))
        return FormatResult::Failure(out.errorString());
    return FormatResult::Success();
}
