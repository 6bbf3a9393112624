#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <vector>

// Writes XML into a string as the Qt stream writer does with auto-formatting
// (one element a line, four spaces a level, "/>" for empty elements, the
// same escapes), at a fraction of its cost: the Qt writer makes and frees a
// string for nearly every piece it writes, which made up most of the time of
// saving a large map. Names are the caller's constants and are not escaped;
// values must hold only characters XML can hold (see XmlAttributeText).
// Lines are indented by no more than kMaxIndentLevels levels: a deep map's
// file then grows with its nodes, not with the square of its depth.
class XmlTextWriter {
public:
    static constexpr std::size_t kMaxIndentLevels = 32;

    explicit XmlTextWriter(QString& text) : text_(text) {}

    // <?xml version="1.0" encoding="UTF-8"?>
    void StartDocument();
    void StartElement(QLatin1StringView name);
    // Within a start tag: after StartElement, before anything else.
    void Attribute(QLatin1StringView name, QStringView value);
    // A value of the caller's constants, written as it is.
    void Attribute(QLatin1StringView name, QLatin1StringView value);
    void Attribute(QLatin1StringView name, qint64 nValue);
    void Attribute(QLatin1StringView name, quint32 nValue) { Attribute(name, qint64(nValue)); }
    void Attribute(QLatin1StringView name, int nValue) { Attribute(name, qint64(nValue)); }
    // Character content of the open element.
    void Characters(QStringView text);
    void EndElement();
    // Closes every open element and ends the last line.
    void EndDocument();

private:
    void CloseStartTag();
    void NewLine(std::size_t nLevel);
    void AppendEscaped(QStringView value, bool bAttribute);

    QString& text_;
    std::vector<QLatin1StringView> open_; // the open elements, outermost first
    bool bInStartTag_ = false;
    bool bCharacters_ = false; // characters were the last thing written
};
