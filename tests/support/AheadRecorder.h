#pragma once

#include "support/FixedBounds.h"

#include <set>
#include <tuple>

namespace Quenmar::Savric::Support {

// Remembers the texts handed ahead with their fonts and counts the texts
// measured after that which were among them (hits) or not (misses).
class AheadRecorder : public FixedBounds {
public:
    void Measure(Character* pChar, const WString& strFamily) override
    {
        FixedBounds::Measure(pChar, strFamily);
        // Line breaks are one text per font, kept after their first measuring.
        if (pChar && pChar->Text().find_first_not_of(u"\r\n") != WString::npos)
            (ahead_.count({pChar->Text(), strFamily, pChar->FontHeight(), pChar->Style()}) ? nHits_ : nMisses_)++;
    }
    bool WantsTextsAhead() const override { return true; }
    void MeasureAhead(std::vector<TextInFont> texts) override
    {
        for (const TextInFont& text : texts)
            ahead_.insert({text.text, text.family, text.nHeight, text.nStyle});
    }

    std::size_t nHits_ = 0;
    std::size_t nMisses_ = 0;

private:
    std::set<std::tuple<WString, WString, int, int>> ahead_;
};

} // namespace Quenmar::Savric::Support
