#pragma once

#include "base/Types.h"

#include <cstddef>
#include <set>
#include <vector>

namespace Quenmar::Savric {

class Glyph;
class Character;

// A text and the font it is to be measured in.
struct TextInFont {
    WString text;
    WString family;
    Int16 nHeight = 0;
    Int16 nStyle = 0;
};

// Measures text elements: sets a character's bounds to (0, 0, advance, height).
class IBounds {
public:
    virtual ~IBounds() = default;
    virtual void Measure(Character* pChar, const WString& strFamily) = 0;
    // Texts that are about to be measured, in that order, as a map is read:
    // a measurer may measure them now, all together, and hold them (given to
    // it to move from) until they are. Guesses that turn out wrong cost only
    // the time they took.
    virtual void MeasureAhead(std::vector<TextInFont> texts) { (void)texts; }
    // Whether MeasureAhead does anything: readers find no texts ahead for a
    // measurer that does not want them.
    virtual bool WantsTextsAhead() const { return false; }
};

// Content layout handed to every arrangement.
class Layout {
public:
    using GlyphSet = std::set<Glyph*>;

    virtual ~Layout() = default;
    // Reads the glyph's bounds, which makes a dirty node re-measure itself.
    virtual bool LayoutGlyph(Glyph* pGlyph, int nA, int nB) = 0;
    virtual std::size_t Size() const = 0;
    virtual GlyphSet::const_iterator begin() const = 0;
    virtual GlyphSet::const_iterator end() const = 0;
};

class TetragonLayout : public Layout {
public:
    explicit TetragonLayout(int nLength) : nLength_(nLength) {}
    bool LayoutGlyph(Glyph* pGlyph, int nA, int nB) override;
    std::size_t Size() const override { return glyphs_.size(); }
    GlyphSet::const_iterator begin() const override { return glyphs_.begin(); }
    GlyphSet::const_iterator end() const override { return glyphs_.end(); }
    int Length() const { return nLength_; }

private:
    int nLength_;
    GlyphSet glyphs_;
};

} // namespace Quenmar::Savric
