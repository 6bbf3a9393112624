// The note markup written from the note field's rich text.
#include "notes/NoteHtml.h"
#include "support/AppTestSupport.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// Checks NoteHtml by loading HTML into a QTextDocument and comparing the markup it returns with
// exact strings. FromHtml makes that round trip, and the tables of cases run through it; the last
// test fills its document through a cursor instead. The markup is also parsed as XML and fed
// through FromHtml a second time, so the expected strings have to be a fixed point of the
// conversion.
QString FromHtml(const QString& qstrHtml)
{
    QTextDocument document;
    document.setHtml(qstrHtml);
    return NoteHtml(document);
}

// Whether the markup is well-formed XML inside a body element, as other
// programs' notes must be.
bool WellFormed(const QString& qstrMarkup)
{
    // A note can hold several paragraphs side by side, while XML allows one root element, so the
    // markup is parsed inside a body.
    QXmlStreamReader reader(QStringLiteral("<body>") + qstrMarkup + QStringLiteral("</body>"));
    // atEnd() also turns true on a parse error, so malformed markup ends the loop and hasError()
    // then tells the two endings apart.
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

class NoteHtmlTest : public Quenmar::Savric::Support::AppTest {};

TEST_F(NoteHtmlTest, RichTextBecomesWellFormedMarkupThatReadsBackTheSame)
{
    const struct {
        const char* pszHtml;
        const char* pszMarkup;
    } cases[] = {
        {"<p>plain</p>", "<p>plain</p>"},
        {"<p>one</p><p>two</p>", "<p>one</p><p>two</p>"},
        {"<p>a <b>bold</b> <i>it</i> <u>under</u> <s>gone</s></p>",
         "<p>a <b>bold</b> <i>it</i> <u>under</u> <s>gone</s></p>"},
        {"<p><b><i>both</i></b></p>", "<p><b><i>both</i></b></p>"},
        {"<p>line<br>break</p>", "<p>line<br/>break</p>"},
        {"<ul><li>x</li><li>y</li></ul><p>after</p>", "<ul><li>x</li><li>y</li></ul><p>after</p>"},
        {"<ol><li>first</li></ol>", "<ol><li>first</li></ol>"},
        {"<p><a href=\"https://example.org/?a=1&amp;b=&quot;2&quot;\">site</a></p>",
         "<p><a href=\"https://example.org/?a=1&amp;b=&quot;2&quot;\">site</a></p>"},
        {"<p>&lt;tag&gt; &amp; \"q\"</p>", "<p>&lt;tag&gt; &amp; &quot;q&quot;</p>"},
        {"<p>caf\xc3\xa9 \xf0\x9f\x98\x80</p>", "<p>caf\xc3\xa9 \xf0\x9f\x98\x80</p>"},
        {"<script>alert(1)</script><p>text</p>", "<p>text</p>"},
    };
    for (const auto& c : cases) {
        const QString qstrMarkup = FromHtml(QString::fromUtf8(c.pszHtml));
        EXPECT_EQ(qstrMarkup, QString::fromUtf8(c.pszMarkup)) << c.pszHtml;
        EXPECT_TRUE(WellFormed(qstrMarkup)) << qstrMarkup.toStdString();
        // Shown again in the field and stored again, the note stays as it is.
        EXPECT_EQ(FromHtml(qstrMarkup), qstrMarkup) << c.pszHtml;
    }
}

TEST_F(NoteHtmlTest, AFieldWithOnlyWhiteSpaceIsNoNote)
{
    // A QString() compares equal to any empty string, so this asks for no markup at all, not even
    // an empty paragraph or list.
    for (const char* pszHtml : {"", "<p></p>", "<p>   </p><p></p>", "<ul><li></li></ul>"})
        EXPECT_EQ(FromHtml(QString::fromUtf8(pszHtml)), QString()) << pszHtml;
}

TEST_F(NoteHtmlTest, CharactersXmlCannotHoldAreLeftOut)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    // U+0001 and U+FFFF lie outside the characters XML 1.0 permits, even as references. The cursor
    // puts them straight into the document, without the HTML parser in between.
    cursor.insertText(QStringLiteral("a") + QChar(0x01) + QStringLiteral("b") + QChar(0xFFFF));
    EXPECT_EQ(NoteHtml(document), QStringLiteral("<p>ab</p>"));
}

} // namespace
