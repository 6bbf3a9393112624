/*
 * Turns a rich text document into compact HTML holding only the structure and styles it knows.
 * NoteHtml walks the blocks and groups list items, BlockContent walks the fragments of one block,
 * and AppendFragment wraps each run of text in its tags. Text, addresses and picture names pass
 * through Escaped, so they cannot break the markup.
 */
#include "notes/NoteHtml.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>

namespace {

// Escaped for XML text and attribute values alike; characters XML cannot
// hold are left out.
QString Escaped(const QString& qstrText)
{
    QString qstrOut;
    qstrOut.reserve(qstrText.size());
    // Works on UTF-16 units, so a character outside the basic plane passes as its two halves, in
    // order. Qt's line separator, a line break inside a paragraph, becomes a br element. Of the
    // control characters below 0x20 only tab and newline are kept, and 0xFFFE and 0xFFFF are
    // dropped.
    for (const QChar c : qstrText) {
        const char16_t u = c.unicode();
        if (u == u'&')
            qstrOut += QLatin1String("&amp;");
        else if (u == u'<')
            qstrOut += QLatin1String("&lt;");
        else if (u == u'>')
            qstrOut += QLatin1String("&gt;");
        else if (u == u'"')
            qstrOut += QLatin1String("&quot;");
        else if (u == QChar::LineSeparator)
            qstrOut += QLatin1String("<br/>");
        else if (u >= 0x20 ? u < 0xFFFE : (u == u'\t' || u == u'\n'))
            qstrOut += c;
    }
    return qstrOut;
}

void AppendFragment(QString& qstrOut, const QTextFragment& fragment)
{
    const QTextCharFormat format = fragment.charFormat();
    if (format.isImageFormat()) {
        const QString qstrName = format.toImageFormat().name();
        // Equal pictures in a row share one fragment with one character for each, so a length of 3
        // gives three img elements.
        for (qsizetype i = 0; i < fragment.length(); ++i)
            qstrOut += QStringLiteral("<img src=\"%1\"/>").arg(Escaped(qstrName));
        return;
    }
    // Closing tags are put in front of the earlier ones, so they come out in reverse order: bold
    // italic text becomes <b><i>text</i></b>.
    QStringList closing;
    const auto open = [&](const QString& qstrTag, const QString& qstrAttributes = QString()) {
        qstrOut += QLatin1Char('<') + qstrTag + qstrAttributes + QLatin1Char('>');
        closing.prepend(QStringLiteral("</") + qstrTag + QLatin1Char('>'));
    };
    if (format.isAnchor() && !format.anchorHref().isEmpty())
        open(QStringLiteral("a"), QStringLiteral(" href=\"%1\"").arg(Escaped(format.anchorHref())));
    if (format.fontWeight() >= QFont::Bold)
        open(QStringLiteral("b"));
    if (format.fontItalic())
        open(QStringLiteral("i"));
    // Links are usually shown underlined anyway, so the underline is not written for them.
    if (format.fontUnderline() && !format.isAnchor())
        open(QStringLiteral("u"));
    if (format.fontStrikeOut())
        open(QStringLiteral("s"));
    qstrOut += Escaped(fragment.text());
    qstrOut += closing.join(QString());
}

QString BlockContent(const QTextBlock& block)
{
    QString qstrOut;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().isValid())
            AppendFragment(qstrOut, it.fragment());
    return qstrOut;
}

bool IsOrdered(const QTextList* pList)
{
    // Every other style, such as a disc or a square, counts as unordered.
    const QTextListFormat::Style style = pList->format().style();
    return style == QTextListFormat::ListDecimal || style == QTextListFormat::ListLowerAlpha ||
           style == QTextListFormat::ListUpperAlpha || style == QTextListFormat::ListLowerRoman ||
           style == QTextListFormat::ListUpperRoman;
}

} // namespace

QString NoteHtml(const QTextDocument& document)
{
    // Blanks and empty lines alone give an empty string instead of empty paragraphs. A note with
    // just a picture is kept, as the picture stands in the text as an object replacement
    // character.
    if (document.toPlainText().trimmed().isEmpty() &&
        !document.toPlainText().contains(QChar::ObjectReplacementCharacter))
        return QString();
    QString qstrOut;
    const QTextList* pOpenList = nullptr;
    const auto closeList = [&] {
        if (pOpenList)
            qstrOut += IsOrdered(pOpenList) ? QLatin1String("</ol>") : QLatin1String("</ul>");
        pOpenList = nullptr;
    };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextList* pList = block.textList();
        // Lists are told apart by their object, so two different lists in succession get separate
        // elements. A paragraph has a null list, which closes the open one: a paragraph, two
        // bullets and a paragraph give p, ul with two li, p. A nested list is written after the
        // outer one, not inside it.
        if (pList != pOpenList) {
            closeList();
            if (pList)
                qstrOut += IsOrdered(pList) ? QLatin1String("<ol>") : QLatin1String("<ul>");
            pOpenList = pList;
        }
        const QString qstrTag = pList ? QStringLiteral("li") : QStringLiteral("p");
        qstrOut += QLatin1Char('<') + qstrTag + QLatin1Char('>') + BlockContent(block) + QStringLiteral("</") +
                   qstrTag + QLatin1Char('>');
    }
    // A note may end inside a list, with no later block to close it.
    closeList();
    return qstrOut;
}
