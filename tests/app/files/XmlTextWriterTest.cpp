// The .vrb writer's XML text must be what Qt's stream writer writes with
// auto-formatting, so files keep their bytes and Qt's reader reads them.
#include "files/XmlTextWriter.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// One piece of a document, done to both writers.
struct Step {
    enum Kind { Start, Attribute, Number, Characters, End };
    // The defaults let a step name just what it needs: {Step::End} alone is complete, while a
    // Number step passes {} as its value to reach nNumber.
    Step(Kind kindIn, const char* pszNameIn = "", QString valueIn = {}, qint64 nNumberIn = 0)
        : kind(kindIn), pszName(pszNameIn), value(std::move(valueIn)), nNumber(nNumberIn)
    {
    }
    Kind kind;
    const char* pszName;
    QString value;
    // Held in 64 bits because the document includes 4294967295, which a signed 32-bit integer
    // cannot represent.
    qint64 nNumber;
};

// A document with some elements nested and all that needs escaping.
const QString kMarkup = QStringLiteral("a<b>&\"c'\n\r\td \u00e9\u4e2d\U0001F600");

// Attribute and Number steps must directly follow the Start they belong to, before any Characters
// or nested Start. There are seven Start steps but six End steps: "map" is left open on purpose of
// the sequence, so closing it falls to each writer's end-of-document call.
std::vector<Step> Document()
{
    return {
        {Step::Start, "map"},
        {Step::Attribute, "version", QStringLiteral("0.9")},
        {Step::Number, "big", {}, 4294967295},
        {Step::Number, "negative", {}, -12},
        {Step::Start, "picture"},
        {Step::Number, "id", {}, 1},
        {Step::Characters, "", QStringLiteral("iVBOR+/=")},
        {Step::End},
        {Step::Start, "node"},
        {Step::Attribute, "text", kMarkup},
        {Step::Start, "run"},
        {Step::Number, "length", {}, 0},
        {Step::End},
        {Step::Start, "node"},
        {Step::Attribute, "text", QString()},
        {Step::End},
        {Step::Start, "note"},
        {Step::Characters, "", kMarkup},
        {Step::End},
        {Step::Start, "empty"},
        {Step::Characters, "", QString()},
        {Step::End},
        {Step::End},
    };
}

QString WithQt(const std::vector<Step>& steps)
{
    QString text;
    QXmlStreamWriter writer(&text);
    // Without this the output would have no line breaks or indentation, and the comparison would
    // cover only names, values and escaping.
    writer.setAutoFormatting(true);
    writer.writeStartDocument(QStringLiteral("1.0"));
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::Start:
            writer.writeStartElement(QLatin1StringView(step.pszName));
            break;
        case Step::Attribute:
            writer.writeAttribute(QLatin1StringView(step.pszName), step.value);
            break;
        case Step::Number:
            // The number is turned into decimal text first, so -12 arrives as "-12". This is the
            // reference for the writer's own integer overload, which WithOurs calls with the bare
            // number.
            writer.writeAttribute(QLatin1StringView(step.pszName), QString::number(step.nNumber));
            break;
        case Step::Characters:
            writer.writeCharacters(step.value);
            break;
        case Step::End:
            writer.writeEndElement();
            break;
        }
    }
    writer.writeEndDocument();
    return text;
}

// Mirrors WithQt step by step, so a kind added to Step needs a case in both switches; otherwise
// that step is silently skipped by the one that lacks it.
QString WithOurs(const std::vector<Step>& steps)
{
    QString text;
    XmlTextWriter writer(text);
    writer.StartDocument();
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::Start:
            writer.StartElement(QLatin1StringView(step.pszName));
            break;
        case Step::Attribute:
            writer.Attribute(QLatin1StringView(step.pszName), step.value);
            break;
        case Step::Number:
            writer.Attribute(QLatin1StringView(step.pszName), step.nNumber);
            break;
        case Step::Characters:
            writer.Characters(step.value);
            break;
        case Step::End:
            writer.EndElement();
            break;
        }
    }
    // Has to close "map", which no End step does.
    writer.EndDocument();
    return text;
}

} // namespace

TEST(XmlTextWriting, WritesWhatQtsAutoFormattingWriterWrites)
{
    // Qt leaves out the encoding when writing to a string; the file is UTF-8.
    QString expected = WithQt(Document());
    // Only the declaration is changed. All that follows, including indentation, empty elements and
    // the final line end, is compared exactly as Qt wrote it.
    expected.replace(QStringLiteral("<?xml version=\"1.0\"?>"),
                     QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_EQ(WithOurs(Document()), expected);
}

TEST(XmlTextWriting, ValuesReadBackUnchanged)
{
    QXmlStreamReader reader(WithOurs(Document()));
    QStringList texts;
    QString note;
    while (!reader.atEnd()) {
        reader.readNext();
        // Matches the outer and the nested "node" in document order, giving kMarkup and then the
        // empty text. The line feed, carriage return and tab in kMarkup survive only if written as
        // character references, since a parser turns the raw characters in an attribute value into
        // spaces.
        if (reader.isStartElement() && reader.name() == QLatin1String("node"))
            texts << reader.attributes().value(QLatin1String("text")).toString();
        // readElementText moves the reader on to the end tag of "note", so the loop continues
        // behind it.
        if (reader.isStartElement() && reader.name() == QLatin1String("note"))
            note = reader.readElementText();
    }
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    // A null QString equals an empty one, so the second entry holds although the value read back
    // is text="".
    EXPECT_EQ(texts, QStringList({kMarkup, QString()}));
    // Character content is not escaped for white space: the reader's line
    // ends turn a lone CR into LF.
    QString expectedNote = kMarkup;
    // kMarkup contains LF, CR, tab in a row. The CR is not followed by LF, so it becomes a line
    // feed of its own and the note reads back as LF, LF, tab.
    expectedNote.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    EXPECT_EQ(note, expectedNote);
}

TEST(XmlTextWriting, IndentationStopsAtTheDeepestLevel)
{
    QString text;
    XmlTextWriter writer(text);
    // Five levels past the limit, so that several elements would be indented further if the limit
    // did not hold.
    const std::size_t nLevels = XmlTextWriter::kMaxIndentLevels + 5;
    for (std::size_t i = 0; i < nLevels; ++i)
        writer.StartElement(QLatin1StringView("n"));
    writer.EndDocument();
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The innermost element is empty and takes one line, the others take two. Three levels would
    // give <n>, <n>, <n/>, </n>, </n>, which is 2 * 3 - 1 = 5 lines.
    ASSERT_EQ(lines.size(), qsizetype(2 * nLevels - 1));
    const qsizetype nDeepest = 4 * qsizetype(XmlTextWriter::kMaxIndentLevels);
    // The innermost element has kMaxIndentLevels + 4 ancestors, yet is indented by four spaces for
    // only kMaxIndentLevels of them.
    EXPECT_EQ(lines[qsizetype(nLevels) - 1], QString(nDeepest, QLatin1Char(' ')) + QStringLiteral("<n/>"));
    EXPECT_EQ(lines.last(), QStringLiteral("</n>"));
}
