#pragma once

#include "model/GlyphContent.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

struct MapSnapshot;

class QImageReader;
class XmlAttributes;
class XmlTextWriter;

// The pictures a .vrb file holds: each distinct picture once, as PNG data in
// base64 in a picture element of the map, which the nodes' image elements
// refer to by number.
class PictureWriter {
public:
    // Numbers the distinct pictures of the snapshot's images from 1, in the
    // order the nodes are written (vOrder); equal pixels are one picture.
    PictureWriter(const MapSnapshot& snapshot, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& vOrder);

    // The number of the picture of the snapshot's image at the index; 0 when
    // it has none.
    int Id(std::size_t nImage) const { return nImage < ids_.size() ? ids_[nImage] : 0; }
    // One picture element per distinct picture.
    void Write(XmlTextWriter& writer) const;

private:
    void Number(std::size_t nImage);

    const MapSnapshot& snapshot_;
    std::vector<int> ids_;            // by image
    std::vector<std::size_t> firsts_; // the first image of each number
    QHash<QByteArray, int> byPixels_;
    std::unordered_map<const unsigned char*, int> byData_;
};

// A decoded picture (ARGB32), shared by every image that shows it.
struct SharedPicture {
    Quenmar::Savric::Image::Pixels pixels;
    int nWidth = 0;
    int nHeight = 0;

    bool IsNull() const { return !pixels; }
};

// The pictures of a file being read: the picture elements it holds and the
// picture files it names. Each is decoded once, when an image first refers to
// it, and shared by every image that does; together they stay under a memory
// budget, so a small file cannot make the program decode without end.
class PictureReader {
public:
    static constexpr qint64 BudgetBytes = qint64(512) << 20;

    // Takes a picture element: its attributes and its text.
    void Read(const XmlAttributes& attributes, const QString& qstrData);
    // The picture with the number; null when there is none or its data is no picture.
    SharedPicture Picture(int nId);
    // The picture in the file (regular files only); null when it is none.
    SharedPicture File(const QString& qstrPath);
    // A picture was left out because the pictures would need more than the budget.
    bool OverBudget() const { return bOverBudget_; }

private:
    SharedPicture Decode(QImageReader& reader);

    QHash<int, QByteArray> encoded_;
    QHash<int, SharedPicture> decoded_;
    QHash<QString, SharedPicture> files_;
    qint64 nDecodedBytes_ = 0;
    bool bOverBudget_ = false;
};
