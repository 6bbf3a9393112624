#pragma once

#include "layout/Layout.h"
#include "model/GlyphContent.h"

#include <vector>

namespace Quenmar::Savric::Support {

// Deterministic measuring: every UTF-16 unit is nCharWidth wide and a text is
// as high as its font height. Empty texts keep their size, as with real fonts.
class FixedBounds : public IBounds {
public:
    explicit FixedBounds(int nCharWidth = 10) : nCharWidth_(nCharWidth) {}

    void Measure(Character* pChar, const WString& strFamily) override
    {
        if (!pChar)
            return;
        families_.push_back(strFamily);
        if (pChar->Text().empty())
            return;
        pChar->SetBounds(0, 0, nCharWidth_ * static_cast<int>(pChar->Text().size()), pChar->FontHeight());
    }

    const std::vector<WString>& Families() const { return families_; }

private:
    int nCharWidth_;
    std::vector<WString> families_;
};

} // namespace Quenmar::Savric::Support
