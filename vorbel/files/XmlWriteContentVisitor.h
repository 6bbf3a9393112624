#pragma once

#include "model/GlyphVisitor.h"

#include <QString>

class QXmlStreamWriter;

// The value as an XML 1.0 attribute can hold it: control characters other than
// TAB, LF and CR, unpaired surrogates and U+FFFE/U+FFFF are left out. The Qt
// writer refuses such characters, which would make the whole map unsavable.
QString XmlAttributeText(const QString& qstrValue);

// Walks one node's content for the .vrb writer: writes an image element for
// every image, counting all elements so each image knows its position.
class XmlWriteContentVisitor : public Quenmar::Savric::GlyphContentVisitor {
public:
    explicit XmlWriteContentVisitor(QXmlStreamWriter* pXmlWriter) : pXmlWriter_(pXmlWriter) {}

    int VisitImage(Quenmar::Savric::Image* pImage) override;
    int VisitCharacter(Quenmar::Savric::Character* pChar) override;

private:
    QXmlStreamWriter* pXmlWriter_; // borrowed
    int nIndex_ = 0;               // content elements seen so far in this node
};
