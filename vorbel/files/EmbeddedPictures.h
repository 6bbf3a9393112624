#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>

#include <unordered_map>
#include <vector>

class QXmlStreamReader;
class XmlTextWriter;

namespace Quenmar::Savric {
class Document;
class Image;
} // namespace Quenmar::Savric

// The pictures a .vrb file holds: each distinct picture once, as PNG data in
// base64 in a picture element of the map, which the nodes' image elements
// refer to by number.
class PictureWriter {
public:
    // Numbers the distinct pictures of the document's nodes from 1, in the
    // order the nodes are written; equal pixels are one picture.
    explicit PictureWriter(Quenmar::Savric::Document* pDocument);

    // The number of the image's picture; 0 when it has none.
    int Id(Quenmar::Savric::Image* pImage) const;
    // One picture element per distinct picture.
    void Write(XmlTextWriter& writer) const;

private:
    std::unordered_map<const Quenmar::Savric::Image*, int> ids_;
    std::vector<const Quenmar::Savric::Image*> pictures_; // the first image of each number
};

// The picture elements of a file being read. Each picture is decoded once,
// when an image first refers to it, and shared by every image that does.
class PictureReader {
public:
    // Takes the picture element the reader is at, to its end.
    void Read(QXmlStreamReader& reader);
    // The picture with the number, ARGB32; null when there is none or its data is no picture.
    QImage Picture(int nId);

private:
    QHash<int, QByteArray> encoded_;
    QHash<int, QImage> decoded_;
};
