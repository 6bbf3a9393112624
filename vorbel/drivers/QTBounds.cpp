#include "drivers/QTBounds.h"

#include "base/Assert.h"
#include "model/GlyphContent.h"

#include <QChar>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <private/qtextengine_p.h>

#include <algorithm>
#include <memory>
#include <thread>

using namespace Quenmar::Savric;

// The width is the advance, so that elements of one row follow each other
// without gaps or overlaps. The height is that of the text's bounding rectangle
// at screen resolution (node images have one pixel per map unit), covering
// ascent and descent: the row placement raises every row by the height of the
// row below it, and the painters draw the baseline at a fixed distance above.
void QTBounds::Measure(Character* pChar, const WString& strFamily)
{
    if (!SAVRIC_CHECK(pChar))
        return;
    if (pChar->Text().empty())
        return;
    SizedFont& font = Font(strFamily, pChar->FontHeight(), pChar->Style());
    Size size;
    if (AheadText* pAhead = NextAnnounced(font, pChar->Text())) {
        Settle(*pAhead, font.font);
        size = pAhead->size;
    } else if (const Size* pKept = Kept(font, pChar->Text())) {
        size = *pKept;
    } else {
        size = MeasureText(font.font, QString::fromStdU16String(pChar->Text()));
        MakeRoom(1);
        font.sizes.try_emplace(pChar->Text(), size);
        ++nTexts_;
    }
    pChar->SetBounds(0, 0, size.nWidth, size.nHeight);
}

QTBounds::AheadText* QTBounds::NextAnnounced(const SizedFont& font, const WString& strText)
{
    // A text announced but not measured (in another font than guessed) is
    // passed over; a text never announced leaves the announced ones be.
    constexpr std::size_t kPassedOver = 4;
    std::size_t nBatch = 0;
    std::size_t nAt = nAheadNext_;
    for (std::size_t nSeen = 0; nSeen < kPassedOver; ++nSeen, ++nAt) {
        while (nBatch < ahead_.size() && nAt >= ahead_[nBatch]->texts.size()) {
            ++nBatch;
            nAt = 0;
        }
        if (nBatch >= ahead_.size())
            return nullptr;
        AheadText& ahead = ahead_[nBatch]->texts[nAt];
        if (ahead.pFont == &font && ahead.text == strText) {
            // The batch the text is in stays at the front.
            for (; nBatch > 0; --nBatch)
                ahead_.pop_front();
            nAheadNext_ = nAt + 1;
            return &ahead;
        }
    }
    return nullptr;
}

const QTBounds::Size* QTBounds::Kept(SizedFont& font, const WString& strText)
{
    if (const auto kept = font.sizes.find(strText); kept != font.sizes.end())
        return &kept->second;
    const auto older = font.older.find(strText);
    if (older == font.older.end())
        return nullptr;
    // Still in use: into the newer generation, so that it outlives the older.
    const Size size = older->second;
    MakeRoom(1);
    ++nTexts_;
    return &font.sizes.try_emplace(strText, size).first->second;
}

// The figures of QFontMetrics::horizontalAdvance and QFontMetrics::boundingRect,
// computed the way they compute them but from one shaping of the text: the
// advance up to the first variable-length separator, the rectangle's height
// rounded as QRect rounds it.
QTBounds::Size QTBounds::MeasureText(const QFont& font, const QString& qstrText)
{
    QStackTextEngine engine(qstrText, font);
    qsizetype nAdvanced = qstrText.indexOf(QChar(0x9C));
    if (nAdvanced < 0)
        nAdvanced = qstrText.size();
    const int nWidth = nAdvanced == 0 ? 0 : qRound(engine.width(0, static_cast<int>(nAdvanced)));
    const glyph_metrics_t box = engine.boundingBox(0, static_cast<int>(qstrText.size()));
    return {nWidth, qRound(box.height)};
}

namespace {

// Threads measuring ahead besides the caller's, and the fewest texts worth
// handing to one.
constexpr int kAheadThreads = 3;
constexpr std::size_t kTextsPerThread = 256;

} // namespace

QTBounds::QTBounds(std::size_t nKeptTexts)
    : nKeptTexts_(nKeptTexts), nGeneration_(std::max<std::size_t>(1, nKeptTexts / 2))
{
    pool_.setMaxThreadCount(kAheadThreads);
    // The threads stay, and with them the fonts they loaded.
    pool_.setExpiryTimeout(-1);
}

QTBounds::~QTBounds()
{
    // The tasks still running read the fonts.
    pool_.waitForDone();
}

void QTBounds::MeasureAhead(std::vector<TextInFont> texts)
{
    // Readers announce one batch ahead of the texts they measure: what is
    // left of the batches before the last was never measured.
    while (ahead_.size() > 1) {
        ahead_.pop_front();
        nAheadNext_ = 0;
    }
    const std::size_t nTexts = static_cast<std::size_t>(
        std::count_if(texts.begin(), texts.end(), [](const TextInFont& text) { return !text.text.empty(); }));
    if (nTexts == 0)
        return;
    auto pBatch = std::make_shared<AheadBatch>(nTexts);
    auto ahead = pBatch->texts.begin();
    for (TextInFont& text : texts) {
        if (text.text.empty())
            continue;
        ahead->pFont = &Font(text.family, text.nHeight, text.nStyle);
        ahead->text = std::move(text.text);
        ++ahead;
    }
    if (ahead_.empty())
        nAheadNext_ = 0;
    ahead_.push_back(pBatch);
    const std::size_t nTasks = std::min<std::size_t>(kAheadThreads, (nTexts + kTextsPerThread - 1) / kTextsPerThread);
    // Each task holds the batch until it is done with it.
    for (std::size_t nTask = 0; nTask < nTasks; ++nTask)
        pool_.start([pBatch, nTask, nTasks] { MeasureBatch(*pBatch, nTask, nTasks); });
}

void QTBounds::Settle(AheadText& ahead, const QFont& font)
{
    State expected = State::Pending;
    if (ahead.state.compare_exchange_strong(expected, State::Taken, std::memory_order_acquire)) {
        ahead.size = MeasureText(font, QString::fromStdU16String(ahead.text));
        ahead.state.store(State::Ready, std::memory_order_release);
        return;
    }
    // Another thread is shaping this one text.
    while (ahead.state.load(std::memory_order_acquire) != State::Ready)
        std::this_thread::yield();
}

void QTBounds::MeasureBatch(AheadBatch& batch, std::size_t nTask, std::size_t nTasks)
{
    // A font is used by one thread only: its engine belongs to the thread.
    std::unordered_map<const SizedFont*, QFont> fonts;
    for (std::size_t i = nTask; i < batch.texts.size(); i += nTasks) {
        AheadText& ahead = batch.texts[i];
        if (ahead.state.load(std::memory_order_relaxed) != State::Pending)
            continue; // the caller was first
        auto it = fonts.find(ahead.pFont);
        if (it == fonts.end())
            it = fonts
                     .emplace(ahead.pFont,
                              CharacterFont(*ahead.pFont->pstrFamily, ahead.pFont->nHeight, ahead.pFont->nStyle))
                     .first;
        Settle(ahead, it->second);
    }
}

QFont QTBounds::CharacterFont(const WString& strFamily, Int16 nHeight, Int16 nStyle)
{
    QFont font(QString::fromStdU16String(strFamily));
    // Qt refuses sizes below one point; such a character keeps the default size.
    if (0 < nHeight)
        font.setPointSize(nHeight);
    font.setWeight((nStyle & StyleBold) ? QFont::Bold : QFont::Normal);
    font.setItalic((nStyle & StyleItalic) != 0);
    font.setUnderline((nStyle & StyleUnderline) != 0);
    font.setStrikeOut((nStyle & StyleStrikeOut) != 0);
    return font;
}

int QTBounds::MeasuringDpi()
{
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96;
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    return pScreen ? qRound(pScreen->logicalDotsPerInchY()) : 96;
}

QTBounds::SizedFont& QTBounds::Font(const WString& strFamily, Int16 nHeight, Int16 nStyle)
{
    if (pLastFont_ && pLastFont_->nHeight == nHeight && pLastFont_->nStyle == nStyle &&
        *pLastFont_->pstrFamily == strFamily)
        return *pLastFont_;
    auto family = families_.find(strFamily);
    if (family == families_.end())
        family = families_.emplace(strFamily, std::deque<SizedFont>()).first;
    std::deque<SizedFont>& fonts = family->second;
    auto font = std::find_if(fonts.begin(), fonts.end(), [&](const SizedFont& sized) {
        return sized.nHeight == nHeight && sized.nStyle == nStyle;
    });
    pLastFont_ = font != fonts.end()
                     ? &*font
                     : &fonts.emplace_back(SizedFont{
                           &family->first, nHeight, nStyle, CharacterFont(strFamily, nHeight, nStyle), {}, {}});
    return *pLastFont_;
}

void QTBounds::MakeRoom(std::size_t nMore)
{
    if (nTexts_ + nMore <= nGeneration_)
        return;
    for (auto& family : families_)
        for (SizedFont& font : family.second) {
            font.older = std::move(font.sizes);
            font.sizes.clear();
            // The next generation holds about as many: no growing step by step.
            font.sizes.reserve(font.older.size());
        }
    nOlder_ = nTexts_;
    nTexts_ = 0;
}
