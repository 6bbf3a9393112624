#pragma once

#include "style/Style.h"

#include <QString>

#include <vector>

class XmlAttributes;
struct FormatAttributes;

namespace Quenmar::Savric {
class Document;
class Image;
class Node;
} // namespace Quenmar::Savric

// Builds one node's content while the .vrb reader reads its element: the
// text attribute, the run elements that give the format of its characters,
// and its images. The content goes into the node at once when it is complete
// (Finish). Without runs the text is one run, in the format the node element
// gives or else in the node's font, and each image goes in at its index, as
// version 0.8 files are read; with runs, the runs and images follow each other
// as the elements do.
class NodeContentReader {
public:
    // bBlackIsNone: an opaque black run background reads as none (files of
    // the versions that wrote it for runs without one).
    NodeContentReader(Quenmar::Savric::Document* pDocument, Quenmar::Savric::Node* pNode, QString qstrText,
                      bool bBlackIsNone);

    // The format the attributes (named as names says) give, over base: a
    // family or height missing keeps base's; a style or colour missing is
    // none. bBlackIsNone as for the constructor.
    static Quenmar::Savric::FontSpec ReadFormat(const XmlAttributes& attributes, const FormatAttributes& names,
                                                const Quenmar::Savric::FontSpec& base, bool bBlackIsNone);
    // Where the run of the length a run element gives (in characters, a
    // surrogate pair being one), starting at nFrom, ends in qstrText; nFrom
    // when the element gives no length or the text is used up.
    static qsizetype RunEnd(const XmlAttributes& attributes, const QString& qstrText, qsizetype nFrom);

    Quenmar::Savric::Node* GetNode() const { return pNode_; }
    // The format of the whole text when no run follows: the node element's
    // text-* attributes.
    void SetTextFormat(const XmlAttributes& attributes);
    // The next run of the text; ignored once the content is finished.
    void AddRun(const XmlAttributes& attributes);
    // An image at its index among the saved node's content elements.
    void AddImage(Quenmar::Savric::Image* pImage, int nIndex);
    // Puts the content into the node; images after that go in at once.
    void Finish();

private:
    struct Item {
        Quenmar::Savric::FontSpec font; // a run's format
        qsizetype nStart = 0;           // its text in qstrText_
        qsizetype nEnd = 0;
        Quenmar::Savric::Image* pImage = nullptr; // or an image
        int nIndex = 0;
    };

    void AppendText(const Quenmar::Savric::FontSpec& font, const QString& qstrText);
    void InsertAtIndex(Quenmar::Savric::Image* pImage, int nIndex);

    Quenmar::Savric::Document* pDocument_;
    Quenmar::Savric::Node* pNode_;
    QString qstrText_;
    qsizetype nRunEnd_ = 0; // where the runs read so far end in the text
    bool bRuns_ = false;
    bool bFinished_ = false;
    bool bTextFormat_ = false; // textFormat_ given
    Quenmar::Savric::FontSpec textFormat_;
    bool bBlackIsNone_ = false;
    // The font the node had before reading: what text without a run gets.
    Quenmar::Savric::FontSpec nodeFont_;
    std::vector<Item> items_;
};
