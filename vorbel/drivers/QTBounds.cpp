#include "drivers/QTBounds.h"

#include "base/Assert.h"
#include "model/GlyphContent.h"

#include <QChar>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSemaphore>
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
    KeptSize* pKept = NextAnnounced(font, pChar->Text());
    if (!pKept)
        pKept = Kept(font, pChar->Text());
    if (!pKept) {
        const Size size = MeasureText(font.font, QString::fromStdU16String(pChar->Text()));
        MakeRoom(1);
        pKept = &font.sizes.try_emplace(pChar->Text(), size).first->second;
        ++nTexts_;
    } else if (pKept->state.load(std::memory_order_acquire) != State::Ready) {
        Settle(*pKept, font.font, pChar->Text());
    }
    pChar->SetBounds(0, 0, pKept->size.nWidth, pKept->size.nHeight);
}

QTBounds::KeptSize* QTBounds::NextAnnounced(const SizedFont& font, const WString& strText)
{
    // A text announced but not measured (in another font than guessed) is
    // passed over; a text never announced leaves the announced ones be.
    constexpr std::size_t kPassedOver = 4;
    for (std::size_t n = 0; n < announced_.size() && n < kPassedOver; ++n) {
        const Job& job = announced_[n].job;
        if (job.pFont == &font && job.pKept->first == strText) {
            KeptSize* pKept = &job.pKept->second;
            announced_.erase(announced_.begin(), announced_.begin() + static_cast<std::ptrdiff_t>(n + 1));
            return pKept;
        }
    }
    return nullptr;
}

QTBounds::KeptSize* QTBounds::Kept(SizedFont& font, const WString& strText)
{
    if (const auto kept = font.sizes.find(strText); kept != font.sizes.end())
        return &kept->second;
    const auto older = font.older.find(strText);
    if (older == font.older.end())
        return nullptr;
    // Still in use: into the newer generation, so that it outlives the older.
    // Every older size is ready: making room waits for the measuring threads.
    const Size size = older->second.size;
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
    FinishAhead();
    // A part may still be returning from its last step; none touches the
    // measurer after this.
    pool_.waitForDone();
}

void QTBounds::MeasureAhead(const std::vector<TextInFont>& texts)
{
    MakeRoom(std::min(texts.size(), nGeneration_));
    // Readers announce one batch ahead of the texts they measure: what is
    // left of the batch before that was never measured.
    ++nBatches_;
    while (!announced_.empty() && announced_.front().nBatch + 2 <= nBatches_)
        announced_.pop_front();
    // Each text not kept yet once, with the font it is kept under; the sizes
    // go into the kept ones (their places stay put as the table grows).
    auto pJobs = std::make_shared<std::vector<Job>>();
    for (const TextInFont& text : texts) {
        if (nTexts_ >= nGeneration_)
            break; // no room to keep more
        if (text.text.empty())
            continue;
        SizedFont& font = Font(text.family, text.nHeight, text.nStyle);
        const auto [kept, bNew] = font.sizes.try_emplace(text.text, Size{0, 0}, State::Pending);
        announced_.push_back({{&font, &*kept}, nGenerations_, nBatches_});
        if (!bNew)
            continue;
        ++nTexts_;
        if (const auto older = font.older.find(text.text); older != font.older.end()) {
            kept->second.size = older->second.size;
            kept->second.state.store(State::Ready, std::memory_order_relaxed);
        } else {
            pJobs->push_back({&font, &*kept});
        }
    }
    const std::size_t nTasks =
        std::min<std::size_t>(kAheadThreads, (pJobs->size() + kTextsPerThread - 1) / kTextsPerThread);
    for (std::size_t nTask = 0; nTask < nTasks; ++nTask) {
        ++nPartsRunning_;
        pool_.start([this, pJobs, nTask, nTasks] {
            MeasureJobs(*pJobs, nTask, nTasks);
            partsDone_.release();
        });
    }
}

void QTBounds::Settle(KeptSize& kept, const QFont& font, const WString& strText)
{
    State expected = State::Pending;
    if (kept.state.compare_exchange_strong(expected, State::Taken, std::memory_order_acquire)) {
        kept.size = MeasureText(font, QString::fromStdU16String(strText));
        kept.state.store(State::Ready, std::memory_order_release);
        return;
    }
    // Another thread is shaping this one text.
    while (kept.state.load(std::memory_order_acquire) != State::Ready)
        std::this_thread::yield();
}

void QTBounds::MeasureJobs(const std::vector<Job>& jobs, std::size_t nTask, std::size_t nTasks)
{
    // A font is used by one thread only: its engine belongs to the thread.
    std::unordered_map<const SizedFont*, QFont> fonts;
    for (std::size_t i = nTask; i < jobs.size(); i += nTasks) {
        const SizedFont* pFont = jobs[i].pFont;
        auto it = fonts.find(pFont);
        if (it == fonts.end())
            it = fonts.emplace(pFont, CharacterFont(*pFont->pstrFamily, pFont->nHeight, pFont->nStyle)).first;
        Settle(jobs[i].pKept->second, it->second, jobs[i].pKept->first);
    }
}

void QTBounds::FinishAhead()
{
    if (nPartsRunning_ == 0)
        return;
    // Counted rather than waited for with the pool, which would end its
    // threads and their fonts.
    partsDone_.acquire(nPartsRunning_);
    nPartsRunning_ = 0;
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
    FinishAhead();
    for (auto& family : families_)
        for (SizedFont& font : family.second) {
            font.older = std::move(font.sizes);
            font.sizes.clear();
            // The next generation holds about as many: no growing step by step.
            font.sizes.reserve(font.older.size());
        }
    nOlder_ = nTexts_;
    nTexts_ = 0;
    // Announced sizes of the generation just dropped are gone.
    ++nGenerations_;
    while (!announced_.empty() && announced_.front().nGeneration + 2 <= nGenerations_)
        announced_.pop_front();
}
