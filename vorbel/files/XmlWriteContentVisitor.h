#pragma once

#include "base/Types.h"
#include "files/MapSnapshot.h"

#include <QString>

#include <functional>
#include <vector>

class XmlTextWriter;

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

// Writes one node's content of a snapshot for the .vrb writer: every run
// of characters of one format, and every image at its position, counted in
// characters and images before it, for readers that place images by index.
// Write puts out the runs and images in content order, except a text of one
// run without images: its format goes into the node's attributes instead
// (most nodes are such, and fewer elements read faster).
class XmlWriteContentVisitor {
public:
    // pictureId gives the picture element the snapshot's image at an index
    // refers to (0: none).
    XmlWriteContentVisitor(const MapSnapshot& snapshot, std::function<int(std::size_t)> pictureId);

    // Takes the node's content, in place of the one before.
    void Visit(const MapSnapshot::NodeRecord& node);

    // The node's text as the file holds it: every run in order.
    const QString& Text() const { return qstrText_; }
    // The node's text-* attributes: the first run's format; the whole format
    // when the text is one run without images, which then has no run element.
    void WriteTextFormat(XmlTextWriter& writer) const;
    void Write(XmlTextWriter& writer);

private:
    // Whether the content is one run of text and nothing else.
    bool IsOneRun() const;

    struct Item {
        RunFormat format;
        QString qstrText;                             // a run's text
        const MapSnapshot::Picture* pImage = nullptr; // or an image
        std::size_t nImage = 0;                       // its index in the snapshot
        int nIndex = 0;                               // its position
    };

    const MapSnapshot& snapshot_;
    std::function<int(std::size_t)> pictureId_;
    std::vector<Item> items_;
    QString qstrText_;
    // The last family looked up: runs of a node nearly always share one.
    Quenmar::Savric::Int16 nFamilyIndex_ = -1;
    QString qstrFamily_;
};
