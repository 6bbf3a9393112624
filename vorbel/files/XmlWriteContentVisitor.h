#pragma once

#include "base/Types.h"
#include "model/GlyphVisitor.h"

#include <QString>

#include <functional>
#include <vector>

class XmlTextWriter;

namespace Quenmar::Savric {
class Document;
}

// The value as an XML 1.0 attribute can hold it: control characters other than
// TAB, LF and CR, unpaired surrogates and U+FFFE/U+FFFF are left out. The Qt
// writer refuses such characters, which would make the whole map unsavable.
QString XmlAttributeText(const QString& qstrValue);

// The format of a text run as a .vrb file stores it.
struct RunFormat {
    QString family;
    int height = 0;
    int style = 0;
    Quenmar::Savric::Color color = 0xFF000000;
    Quenmar::Savric::Color backColor = 0xFFFFFFFF;

    bool operator==(const RunFormat& other) const = default;
};

// Walks one node's content for the .vrb writer. Characters of one format in a
// row make one run; every image keeps its position, counted in characters
// and images before it, for readers that place images by index. Write puts
// out the runs and images in content order, except a text of one run without
// images: its format goes into the node's attributes instead (most nodes are
// such, and fewer elements read faster).
class XmlWriteContentVisitor : public Quenmar::Savric::GlyphContentVisitor {
public:
    // pictureId gives the picture element an image refers to (0: none).
    XmlWriteContentVisitor(Quenmar::Savric::Document* pDocument, std::function<int(Quenmar::Savric::Image*)> pictureId);

    int VisitImage(Quenmar::Savric::Image* pImage) override;
    int VisitCharacter(Quenmar::Savric::Character* pChar) override;

    // Forgets the node visited, for the next one.
    void Clear();

    // The node's text as the file holds it: every run in order.
    // Call both once every element was visited.
    const QString& Text();
    // The node's text-* attributes: the first run's format; the whole format
    // when the text is one run without images, which then has no run element.
    void WriteTextFormat(XmlTextWriter& writer);
    void Write(XmlTextWriter& writer);

private:
    // Whether the content is one run of text and nothing else.
    bool IsOneRun();

    struct Item {
        RunFormat format;
        QString qstrText;                         // a run's text
        Quenmar::Savric::Image* pImage = nullptr; // or an image
        int nIndex = 0;                           // the image's position
    };

    Quenmar::Savric::Document* pDocument_; // borrowed
    std::function<int(Quenmar::Savric::Image*)> pictureId_;
    std::vector<Item> items_;
    QString qstrText_;
    bool bFiltered_ = false;
    // The last family looked up: runs of a node nearly always share one.
    Quenmar::Savric::Int16 nFamilyIndex_ = -1;
    QString qstrFamily_;
};
