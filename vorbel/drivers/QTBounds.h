#pragma once

#include "base/Types.h"
#include "layout/Layout.h"

#include <QFont>

// The style bits of a character (and of a node's font).
enum TextStyleBit : Quenmar::Savric::Int16 { StyleBold = 1, StyleItalic = 2, StyleUnderline = 4, StyleStrikeOut = 8 };

// Measures text elements with Qt font metrics at screen resolution: the width
// is the text's horizontal advance, the height its bounding rectangle's height.
class QTBounds : public Quenmar::Savric::IBounds {
public:
    void Measure(Quenmar::Savric::Character* pChar, const Quenmar::Savric::WString& strFamily) override;

    // The font a character is measured and drawn with: the family, the point
    // size, and the style bits (bold, italic, underline, strike-out).
    static QFont CharacterFont(const Quenmar::Savric::WString& strFamily, Quenmar::Savric::Int16 nHeight,
                               Quenmar::Savric::Int16 nStyle);
};
