#include "VrbTestSupport.h"

#include "files/XmlByteScanner.h"
#include "files/XmlTagReader.h"

#include <QBuffer>
#include <QXmlStreamReader>

#include <random>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

// A tag as a test compares it.
struct ReadTag {
    bool bStart = false;
    XmlName name = XmlName::Other;
    QStringList attributes; // name=value, in order
    QString qstrText;
    qint64 nLine = 0;
    bool operator==(const ReadTag&) const = default;
};

struct ReadResult {
    std::vector<ReadTag> tags;
    bool bError = false;
    QString qstrError;
    qint64 nErrorLine = 0;
};

void PrintTo(const ReadTag& tag, std::ostream* pOut)
{
    *pOut << (tag.bStart ? "<" : "</") << int(tag.name) << " " << tag.attributes.join(u' ').toStdString()
          << " text=" << tag.qstrText.toStdString() << " line " << tag.nLine;
}

// A picture element's text as its reader takes it, child elements left out,
// given the rest of the bytes one at a time.
QString PictureText(QXmlStreamReader& reader, const QByteArray& bytes, qsizetype& nGiven)
{
    QString qstrText;
    for (int nDepth = 0; nDepth >= 0;) {
        const QXmlStreamReader::TokenType type = reader.readNext();
        if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError && nGiven < bytes.size()) {
            reader.addData(bytes.mid(nGiven++, 1));
            continue;
        }
        if (reader.hasError() || reader.atEnd())
            break;
        if (type == QXmlStreamReader::Characters && nDepth == 0)
            qstrText += reader.text();
        nDepth += type == QXmlStreamReader::StartElement ? 1 : type == QXmlStreamReader::EndElement ? -1 : 0;
    }
    return qstrText;
}

// What the general parser makes of the bytes, as the reader gives it: start
// and end tags, a picture element's text with its start tag. Reading from a
// device it may find an error in bytes it decoded ahead before it gives the
// tags in front of it; given one byte at a time it gives every tag it can.
ReadResult GeneralParser(const QByteArray& bytes, bool bByteByByte = false)
{
    ReadResult result;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QXmlStreamReader reader;
    qsizetype nGiven = bByteByByte ? 0 : bytes.size();
    if (!bByteByByte)
        reader.setDevice(&buffer);
    for (;;) {
        const QXmlStreamReader::TokenType type = reader.readNext();
        if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError && nGiven < bytes.size()) {
            reader.addData(bytes.mid(nGiven++, 1));
            continue;
        }
        if (reader.atEnd() || reader.hasError())
            break;
        if (type != QXmlStreamReader::StartElement && type != QXmlStreamReader::EndElement)
            continue;
        ReadTag& tag = result.tags.emplace_back();
        tag.bStart = type == QXmlStreamReader::StartElement;
        tag.name = XmlNameOf(reader.name());
        tag.nLine = reader.lineNumber();
        if (!tag.bStart)
            continue;
        for (const QXmlStreamAttribute& attribute : reader.attributes())
            tag.attributes << attribute.qualifiedName().toString() + u'=' + attribute.value().toString();
        if (tag.name == XmlName::Picture && !bByteByByte)
            tag.qstrText = reader.readElementText(QXmlStreamReader::SkipChildElements);
        else if (tag.name == XmlName::Picture)
            tag.qstrText = PictureText(reader, bytes, nGiven);
    }
    result.bError = reader.hasError();
    result.qstrError = reader.errorString();
    result.nErrorLine = result.bError ? reader.lineNumber() : 0;
    return result;
}

ReadTag Converted(const XmlTag& tag)
{
    ReadTag read{tag.bStart, tag.name, {}, tag.qstrText, tag.nLine};
    for (std::uint32_t i = 0; i < tag.attributes.size(); ++i)
        read.attributes << tag.attributes.NameAt(i).toString() + u'=' + tag.attributes.ValueAt(i).toString();
    return read;
}

ReadResult TagReader(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ReadResult result;
    XmlTagReader reader(buffer);
    while (const XmlTag* pTag = reader.Next())
        result.tags.push_back(Converted(*pTag));
    result.bError = reader.HasError();
    result.qstrError = result.bError ? reader.ErrorString() : QString();
    result.nErrorLine = result.bError ? reader.LineNumber() : 0;
    return result;
}

void ExpectPrefix(const std::vector<ReadTag>& prefix, const std::vector<ReadTag>& tags)
{
    ASSERT_LE(prefix.size(), tags.size());
    for (std::size_t i = 0; i < prefix.size(); ++i)
        ASSERT_EQ(prefix[i], tags[i]) << "tag " << i;
}

void ExpectSame(const ReadResult& expected, const ReadResult& actual)
{
    ASSERT_EQ(expected.tags.size(), actual.tags.size());
    ExpectPrefix(expected.tags, actual.tags);
    EXPECT_EQ(expected.bError, actual.bError);
}

// Without an error the reader gives the general parser's tags; with one, its
// error at its line, after at least the tags the general parser gives for
// all bytes at once and at most those it gives byte by byte.
void ExpectAsGeneralParser(const QByteArray& bytes, const ReadResult& actual)
{
    const ReadResult expected = GeneralParser(bytes);
    if (!expected.bError) {
        ExpectSame(expected, actual);
        return;
    }
    ASSERT_TRUE(actual.bError);
    EXPECT_EQ(expected.qstrError, actual.qstrError);
    EXPECT_EQ(expected.nErrorLine, actual.nErrorLine);
    ExpectPrefix(expected.tags, actual.tags);
    ExpectPrefix(actual.tags, GeneralParser(bytes, true).tags);
}

// The byte scanner alone over the whole of bytes: its tags, or nothing when
// it is unsure.
std::optional<ReadResult> Scanned(const QByteArray& bytes)
{
    XmlByteScanner scanner;
    XmlTagBatch batch;
    const char* p = bytes.constData();
    if (scanner.Scan(p, bytes.constData() + bytes.size(), true, batch, SIZE_MAX) != XmlByteScanner::Step::End)
        return std::nullopt;
    batch.Seal();
    ReadResult result;
    for (const XmlTag& tag : batch.tags)
        result.tags.push_back(Converted(tag));
    return result;
}

// Documents near what the reader meets, with now and then one of everything
// the byte scanner must take exactly as the general parser does or leave to
// it: references, encodings, whitespace of every kind, markup it does not
// read, namespaces, duplicates, mismatched, truncated and damaged documents.
class DocumentMaker {
public:
    explicit DocumentMaker(unsigned nSeed) : random_(nSeed) {}

    QByteArray Make()
    {
        QByteArray bytes =
            Pick({"", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"},
                 {"\xEF\xBB\xBF<?xml version=\"1.0\"?>", "<?xml version='1.0' encoding='utf-8' standalone='yes'?>\r\n",
                  "<?xml version=\"1.1\"?>", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "<!-- c -->\n",
                  "<!DOCTYPE map>", " \n\t", "<?xml version=\"1.0\"\n encoding=\"UTF-8\"?>", "x", "\xEF\xBB\xBF",
                  "<?xml version=\"1.0\" standalone=\"maybe\"?>"});
        Element(bytes, 0);
        bytes += Pick({"", "\n"}, {" x", "<a/>", "<!-- c -->", "</map>", "\r\n", "<?pi?>"});
        const int nDamage = Below(20);
        if (nDamage == 0 && !bytes.isEmpty())
            bytes.truncate(Below(int(bytes.size())));
        else if (nDamage == 1 && !bytes.isEmpty())
            bytes[Below(int(bytes.size()))] = char(Below(256));
        return bytes;
    }

private:
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    // One of the plain choices, or now and then one of the tricky ones.
    QByteArray Pick(std::initializer_list<const char*> plain, std::initializer_list<const char*> tricky)
    {
        const bool bTricky = tricky.size() > 0 && Below(12) == 0;
        const auto& choices = bTricky ? tricky : plain;
        return *(choices.begin() + Below(int(choices.size())));
    }

    void Element(QByteArray& bytes, int nDepth)
    {
        const QByteArray name = Pick({"map", "node", "node", "run", "picture", "note", "icon", "x", "a-b", "_a.1"},
                                     {"n:s", "xmlns", "\xC3\xA9", "1a"});
        bytes += '<' + name;
        for (int n = Below(5); n > 0; --n) {
            bytes += Pick({" ", "\n", "\t", "  "}, {"", "\r\n", "\r"});
            bytes += Pick({"text", "id", "a", "b", "length", "x-y"}, {"xmlns", "xmlns:n", "n:s", "\xC3\xA9", "1"});
            bytes += Pick({"=", " = ", "\n=\t"}, {"", "\r="});
            const char quote = Below(4) == 0 ? '\'' : '"';
            bytes += quote + Value() + quote;
        }
        bytes += Pick({"", " ", "\n"}, {"\r"});
        if (Below(3) == 0) {
            bytes += "/>";
            return;
        }
        bytes += '>';
        if (name == "picture") {
            for (int n = Below(4); n > 0; --n)
                bytes += Pick({"QUJD", "\n", "  ", "iVBOR+/=", "\t"}, {"&lt;", "\xC3\xA9", "<b/>", "\r\n", "<!--c-->"});
        } else if (nDepth < 4) {
            for (int n = Below(4); n > 0; --n) {
                bytes += Pick({"", " ", "\n    ", "\t", "text", ">"},
                              {"\r\n", "\r", "&amp;", "]]>", "<!-- c -->", "<![CDATA[x]]>", "<?pi x?>", "\xC3\xA9",
                               "&#10;", "]", "\x7F", "\x01"});
                Element(bytes, nDepth + 1);
            }
            bytes += Pick({"", "\n", " "}, {});
        }
        bytes += "</" + (Below(30) == 0 ? QByteArray("nod") : name) + Pick({">", " >", "\n>"}, {"\r>", " x>"});
    }

    QByteArray Value()
    {
        QByteArray value;
        for (int n = Below(4); n > 0; --n)
            value += Pick({"plain", "a b", "&lt;&gt;&amp;&quot;&apos;", "&#10;", "&#13;", "&#9;", "&#x1F600;", "&#65;",
                           "&#x41;", ">", "\xC3\xA9", "\xF0\x9F\x98\x80", "\xE2\x82\xAC", "\t", "\n", "=", "/", "]]>"},
                          {"&#0;",
                           "&#xD800;",
                           "&#X41;",
                           "&bogus;",
                           "&",
                           "<",
                           "\xC3",
                           "\x80",
                           "\xC2\x85",
                           "\xEF\xBF\xBE",
                           "\xEF\xBF\xBD",
                           "\xE2\x80\xA8",
                           "\x7F",
                           "\x01",
                           "\r\n",
                           "\r",
                           "'",
                           "\"",
                           "&#1114111;",
                           "&#1114112;",
                           "\xED\xA0\x80",
                           "\xC0\xAF",
                           "\xF4\x90\x80\x80",
                           "&#;",
                           "&#x;",
                           "&#0000000065;",
                           "&amp"});
        return value;
    }

    std::mt19937 random_;
};

} // namespace

// Whatever the document, the reader gives what the general parser gives:
// the same tags, texts and lines, the same error at the same line.
TEST(XmlTagReader, GivesWhatTheGeneralParserGives)
{
    DocumentMaker maker(20261221);
    int nScanned = 0;
    for (int nRun = 0; nRun < 4000; ++nRun) {
        const QByteArray bytes = maker.Make();
        SCOPED_TRACE(bytes.toStdString());
        ExpectAsGeneralParser(bytes, TagReader(bytes));
        if (const std::optional<ReadResult> scanned = Scanned(bytes)) {
            ++nScanned;
            ExpectSame(GeneralParser(bytes), *scanned);
        }
        if (HasFailure())
            return;
    }
    // The documents are varied enough that the scanner reads many itself.
    EXPECT_GT(nScanned, 400);
}

// After many tags already handed over, markup the scanner leaves to the
// general parser, or an error, changes nothing in what the reader gives.
TEST(XmlTagReader, TakesOverAfterManyTags)
{
    const QByteArray nodes = QByteArray("<node text=\"n\" id=\"7\"/>\n").repeated(5000);
    const char* const kTails[] = {"<!-- a comment -->",
                                  "<node text=\"&#x1F600;&eacute;\"/>",
                                  "</wrong>",
                                  "<node text=\"a\" text=\"b\"/>",
                                  "<node text=\"\xC3\"/>",
                                  ""};
    for (const char* pTail : kTails) {
        SCOPED_TRACE(pTail);
        const QByteArray bytes = "<map version=\"1.1\">\n" + nodes + pTail + '\n' + nodes + "</map>\n";
        const ReadResult actual = TagReader(bytes);
        ASSERT_GT(actual.tags.size(), 9000u);
        ExpectAsGeneralParser(bytes, actual);
    }
}

// Tags across the reader's blocks of bytes, and a value longer than a block.
TEST(XmlTagReader, ReadsTagsAcrossItsBlocks)
{
    QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.1\">\n";
    for (int i = 0; i < 40000; ++i)
        bytes += "<node text=\"" + QByteArray(i % 97, 'a') + "\xC3\xA9&amp;&#10;\" id=\"" + QByteArray::number(i) +
                 "\">\n<run length=\"3\"/></node>\n";
    bytes += "<node text=\"" + QByteArray(3 << 20, 'z') + "\"/>\n<picture id=\"1\">" +
             QByteArray("QUJD\n").repeated(400000) + "</picture></map>";
    ASSERT_TRUE(Scanned(bytes));
    ExpectSame(GeneralParser(bytes), TagReader(bytes));
}

// What the writer makes the scanner reads itself, exactly as the general
// parser does.
TEST(XmlTagReader, ScansSavedMapsItself)
{
    MapDocument document;
    Node* pChild = document.Add(document.Root(), u"Gr\u00fc\u00dfe & <tags> \"quoted\" 'apos' \U0001F600\ttab");
    document.Add(pChild, u"two\nlines\r\nand a CR\r");
    document.Add(document.Root(), u"]]> -- <!-- not a comment -->");
    pChild->SetNote(u"<p>A <b>note</b></p>");
    const QByteArray bytes = Saved(document.Get());
    const std::optional<ReadResult> scanned = Scanned(bytes);
    ASSERT_TRUE(scanned);
    ExpectSame(GeneralParser(bytes), *scanned);
}
