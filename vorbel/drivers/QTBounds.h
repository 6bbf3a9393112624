#pragma once

#include "base/Types.h"
#include "layout/Layout.h"

#include <QFont>
#include <QThreadPool>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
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
// measures the same. At most nKeptTexts sizes are kept, in two generations:
// when the newer one holds half of them, the older one is dropped and the
// newer one becomes the older.
//
// Texts announced ahead are measured on a few threads while the caller goes
// on; a text the caller reaches before its thread does is measured by the
// caller, so it never waits for more than the one text a thread is shaping.
// Readers measure the texts in the order they announced them, so the
// announced ones are held in that order, apart from the kept sizes, and
// found without looking them up: most texts of a large map are met once.
class QTBounds : public Quenmar::Savric::IBounds {
public:
    static constexpr std::size_t kKeptTexts = std::size_t(1) << 17;

    explicit QTBounds(std::size_t nKeptTexts = kKeptTexts);
    ~QTBounds() override;
    QTBounds(const QTBounds&) = delete;
    QTBounds& operator=(const QTBounds&) = delete;

    void Measure(Quenmar::Savric::Character* pChar, const Quenmar::Savric::WString& strFamily) override;
    // Starts measuring the texts not kept yet on a few threads and returns:
    // the caller goes on reading while they are shaped.
    void MeasureAhead(std::vector<Quenmar::Savric::TextInFont> texts) override;
    bool WantsTextsAhead() const override { return true; }

    // The font a character is measured and drawn with: the family, the point
    // size, and the style bits (bold, italic, underline, strike-out).
    static QFont CharacterFont(const Quenmar::Savric::WString& strFamily, Quenmar::Savric::Int16 nHeight,
                               Quenmar::Savric::Int16 nStyle);

    // The resolution (dots per inch) texts are measured at: the screen's, as
    // Qt's font metrics use it. Map units are pixels at this resolution.
    static int MeasuringDpi();

    // The number of text sizes kept now.
    std::size_t KeptTexts() const { return nTexts_ + nOlder_; }

private:
    struct Size {
        int nWidth;
        int nHeight;
    };
    using Sizes = std::unordered_map<Quenmar::Savric::WString, Size>;
    // One size and style of a family, with the sizes of the texts measured in
    // it: the newer generation and the older.
    struct SizedFont {
        const Quenmar::Savric::WString* pstrFamily;
        Quenmar::Savric::Int16 nHeight;
        Quenmar::Savric::Int16 nStyle;
        QFont font;
        Sizes sizes;
        Sizes older;
    };
    // A text announced ahead: the thread that moves it from Pending to Taken
    // measures it and makes it Ready.
    enum class State : std::uint8_t { Pending, Taken, Ready };
    struct AheadText {
        const SizedFont* pFont = nullptr;
        Quenmar::Savric::WString text;
        Size size{0, 0};
        std::atomic<State> state{State::Pending};
    };
    // The texts of one announcement, held while the caller may still measure
    // them or a thread still works on them.
    struct AheadBatch {
        explicit AheadBatch(std::size_t nTexts) : texts(nTexts) {}
        std::vector<AheadText> texts;
    };

    SizedFont& Font(const Quenmar::Savric::WString& strFamily, Quenmar::Savric::Int16 nHeight,
                    Quenmar::Savric::Int16 nStyle);
    // The kept size of the text in the font, taken over from the older
    // generation when only that has it; null when neither has it.
    const Size* Kept(SizedFont& font, const Quenmar::Savric::WString& strText);
    static Size MeasureText(const QFont& font, const QString& qstrText);
    // Measures a text announced ahead now unless another thread does; then
    // its size is ready.
    static void Settle(AheadText& ahead, const QFont& font);
    // The texts of one task of nTasks: every nTasks-th from the nTask-th on,
    // so that all of them work where the caller reads next.
    static void MeasureBatch(AheadBatch& batch, std::size_t nTask, std::size_t nTasks);
    // Makes room for nMore sizes in the newer generation.
    void MakeRoom(std::size_t nMore);
    // The text when it is among the next ones announced, which it and those
    // announced before it leave; else null.
    AheadText* NextAnnounced(const SizedFont& font, const Quenmar::Savric::WString& strText);

    // Threads that measure ahead; each keeps its own fonts for the next time.
    QThreadPool pool_;
    std::size_t nKeptTexts_;
    std::size_t nGeneration_; // the most sizes a generation holds
    std::size_t nTexts_ = 0;  // in the newer generation
    std::size_t nOlder_ = 0;
    // The last two announcements, the next text to measure in the first.
    std::deque<std::shared_ptr<AheadBatch>> ahead_;
    std::size_t nAheadNext_ = 0;
    // Keyed by family: lookups take the family as the character gives it, without a copy.
    // The fonts of a family stay in place as more are added, so pLastFont_ stays valid.
    std::unordered_map<Quenmar::Savric::WString, std::deque<SizedFont>> families_;
    // Consecutive characters mostly share their font.
    SizedFont* pLastFont_ = nullptr;
};
