/*
 * Appends markup straight to the caller's string, steered by a stack of open names and two flags.
 * A start tag stays unfinished after StartElement so attributes can follow; what comes next
 * decides whether it ends in ">" or "/>". Text directly before a tag suppresses that tag's line
 * break, which would otherwise become part of the content.
 */
#include "files/XmlTextWriter.h"

#include <algorithm>
#include <iterator>

void XmlTextWriter::StartDocument()
{
    text_ += QLatin1StringView("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
}

void XmlTextWriter::NewLine(std::size_t nLevel)
{
    // Level 2 gives 8 spaces; level 40 is cut to 32 and gives 128.
    const auto nSpaces = static_cast<qsizetype>(4 * std::min(nLevel, kMaxIndentLevels));
    text_ += QLatin1Char('\n');
    text_.resize(text_.size() + nSpaces, QLatin1Char(' '));
}

void XmlTextWriter::CloseStartTag()
{
    if (bInStartTag_) {
        text_ += QLatin1Char('>');
        bInStartTag_ = false;
    }
}

void XmlTextWriter::StartElement(QLatin1StringView name)
{
    CloseStartTag();
    // The size before the push is the new element's level, so the root gets 0.
    if (!bCharacters_)
        NewLine(open_.size());
    bCharacters_ = false;
    text_ += QLatin1Char('<');
    text_ += name;
    // Only a view is kept, so the name's characters must stay alive until EndElement writes them
    // again.
    open_.push_back(name);
    bInStartTag_ = true;
}

void XmlTextWriter::Attribute(QLatin1StringView name, QStringView value)
{
    text_ += QLatin1Char(' ');
    text_ += name;
    text_ += QLatin1StringView("=\"");
    AppendEscaped(value, true);
    text_ += QLatin1Char('"');
}

void XmlTextWriter::Attribute(QLatin1StringView name, QLatin1StringView value)
{
    text_ += QLatin1Char(' ');
    text_ += name;
    text_ += QLatin1StringView("=\"");
    text_ += value;
    text_ += QLatin1Char('"');
}

void XmlTextWriter::Attribute(QLatin1StringView name, qint64 nValue)
{
    // Digits into a small buffer: QString::number allocates for each value.
    char16_t digits[24];
    char16_t* pEnd = digits + std::size(digits);
    char16_t* pStart = pEnd;
    // Negated as unsigned because the lowest qint64 has no positive counterpart. The digits then
    // fill the buffer from its end: -205 stores 5, 0, 2 and the sign last.
    quint64 nMagnitude = nValue < 0 ? 0 - static_cast<quint64>(nValue) : static_cast<quint64>(nValue);
    do {
        *--pStart = static_cast<char16_t>(u'0' + nMagnitude % 10);
        nMagnitude /= 10;
    } while (nMagnitude != 0);
    if (nValue < 0)
        *--pStart = u'-';
    Attribute(name, QStringView(pStart, pEnd));
}

void XmlTextWriter::Characters(QStringView text)
{
    // Even empty text ends the start tag, so the element then closes as a start and end pair, not
    // as "/>".
    CloseStartTag();
    AppendEscaped(text, false);
    bCharacters_ = true;
}

void XmlTextWriter::EndElement()
{
    if (open_.empty())
        return;
    const QLatin1StringView name = open_.back();
    open_.pop_back();
    if (bInStartTag_) {
        text_ += QLatin1StringView("/>");
        bInStartTag_ = false;
        return;
    }
    // The name is already popped, so the size is again the level its start tag was indented to.
    if (!bCharacters_)
        NewLine(open_.size());
    bCharacters_ = false;
    text_ += QLatin1StringView("</");
    text_ += name;
    text_ += QLatin1Char('>');
}

void XmlTextWriter::EndDocument()
{
    while (!open_.empty())
        EndElement();
    text_ += QLatin1Char('\n');
}

// Runs without anything to escape are appended whole.
void XmlTextWriter::AppendEscaped(QStringView value, bool bAttribute)
{
    // Start of the characters not yet appended. For a<b, the match at 1 appends "a" and "&lt;" and
    // moves this to 2; the last line appends "b".
    qsizetype nRun = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        QLatin1StringView replacement;
        switch (value[i].unicode()) {
        case u'<':
            replacement = QLatin1StringView("&lt;");
            break;
        case u'>':
            replacement = QLatin1StringView("&gt;");
            break;
        case u'&':
            replacement = QLatin1StringView("&amp;");
            break;
        case u'"':
            replacement = QLatin1StringView("&quot;");
            break;
        // Parsers turn a literal line break or tab in an attribute value into a space, so there it
        // becomes a reference; in element text it stays as it is.
        case u'\n':
            replacement = bAttribute ? QLatin1StringView("&#10;") : QLatin1StringView();
            break;
        case u'\r':
            replacement = bAttribute ? QLatin1StringView("&#13;") : QLatin1StringView();
            break;
        case u'\t':
            replacement = bAttribute ? QLatin1StringView("&#9;") : QLatin1StringView();
            break;
        default:
            break;
        }
        if (replacement.isNull())
            continue;
        text_ += value.sliced(nRun, i - nRun);
        text_ += replacement;
        nRun = i + 1;
    }
    text_ += value.sliced(nRun);
}
