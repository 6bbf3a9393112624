#pragma once

#include "base/Types.h"
#include "layout/Layout.h"

#include <QFont>
#include <QThreadPool>

#include <cstddef>
#include <deque>
#include <unordered_map>
#include <vector>

// The style bits of a character (and of a node's font).
enum TextStyleBit : Quenmar::Savric::Int16 { StyleBold = 1, StyleItalic = 2, StyleUnderline = 4, StyleStrikeOut = 8 };

// Measures text elements as Qt's font metrics measure them at screen
// resolution: the width is the text's horizontal advance, the height its
// bounding rectangle's height.
//
// Shaping a text is by far the dearest step of reading a large map. Each text
// is shaped once for both figures (the font metrics would shape it once for
// each), and since maps repeat their texts and fonts a lot, every font and the
// size of every text measured are kept: the same text in the same font always
// measures the same. At most nKeptTexts sizes are kept; reaching that drops
// them all and measuring starts afresh.
class QTBounds : public Quenmar::Savric::IBounds {
public:
    static constexpr std::size_t kKeptTexts = std::size_t(1) << 17;

    explicit QTBounds(std::size_t nKeptTexts = kKeptTexts);

    void Measure(Quenmar::Savric::Character* pChar, const Quenmar::Savric::WString& strFamily) override;
    // Measures the texts not kept yet on a few threads and keeps their sizes.
    void MeasureAhead(const std::vector<Quenmar::Savric::TextInFont>& texts) override;
    bool WantsTextsAhead() const override { return true; }

    // The font a character is measured and drawn with: the family, the point
    // size, and the style bits (bold, italic, underline, strike-out).
    static QFont CharacterFont(const Quenmar::Savric::WString& strFamily, Quenmar::Savric::Int16 nHeight,
                               Quenmar::Savric::Int16 nStyle);

    // The resolution (dots per inch) texts are measured at: the screen's, as
    // Qt's font metrics use it. Map units are pixels at this resolution.
    static int MeasuringDpi();

    // The number of text sizes kept now.
    std::size_t KeptTexts() const { return nTexts_; }

private:
    struct Size {
        int nWidth;
        int nHeight;
    };
    // One size and style of a family, with the sizes of the texts measured in it.
    struct SizedFont {
        const Quenmar::Savric::WString* pstrFamily;
        Quenmar::Savric::Int16 nHeight;
        Quenmar::Savric::Int16 nStyle;
        QFont font;
        std::unordered_map<Quenmar::Savric::WString, Size> sizes;
    };

    SizedFont& Font(const Quenmar::Savric::WString& strFamily, Quenmar::Savric::Int16 nHeight,
                    Quenmar::Savric::Int16 nStyle);
    static Size MeasureText(const QFont& font, const QString& qstrText);
    void DropSizes();

    // Threads that measure ahead; each keeps its own fonts for the next time.
    QThreadPool pool_;
    std::size_t nKeptTexts_;
    std::size_t nTexts_ = 0;
    // Keyed by family: lookups take the family as the character gives it, without a copy.
    // The fonts of a family stay in place as more are added, so pLastFont_ stays valid.
    std::unordered_map<Quenmar::Savric::WString, std::deque<SizedFont>> families_;
    // Consecutive characters mostly share their font.
    SizedFont* pLastFont_ = nullptr;
};
