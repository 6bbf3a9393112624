#pragma once

#include "layout/Layout.h"

// Measures text elements with Qt font metrics at screen resolution: the width
// is the text's horizontal advance, the height its bounding rectangle's height.
class QTBounds : public Quenmar::Savric::IBounds {
public:
    void Measure(Quenmar::Savric::Character* pChar, const Quenmar::Savric::WString& strFamily) override;
};
