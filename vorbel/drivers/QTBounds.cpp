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
#include <utility>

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
    auto kept = font.sizes.find(pChar->Text());
    if (kept == font.sizes.end()) {
        const Size size = MeasureText(font.font, QString::fromStdU16String(pChar->Text()));
        if (nTexts_ >= nKeptTexts_)
            DropSizes();
        kept = font.sizes.try_emplace(pChar->Text(), size).first;
        ++nTexts_;
    } else if (kept->second.state.load(std::memory_order_acquire) != State::Ready) {
        Settle(kept->second, font.font, kept->first);
    }
    pChar->SetBounds(0, 0, kept->second.size.nWidth, kept->second.size.nHeight);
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

QTBounds::QTBounds(std::size_t nKeptTexts) : nKeptTexts_(nKeptTexts)
{
    pool_.setMaxThreadCount(kAheadThreads);
    // The threads stay, and with them the fonts they loaded.
    pool_.setExpiryTimeout(-1);
}

QTBounds::~QTBounds()
{
    WaitAhead(); // the tasks write into the kept sizes
}

void QTBounds::Settle(Kept& kept, const QFont& font, const WString& strText)
{
    State expected = State::Pending;
    if (kept.state.compare_exchange_strong(expected, State::Taken, std::memory_order_acquire)) {
        kept.size = MeasureText(font, QString::fromStdU16String(strText));
        kept.state.store(State::Ready, std::memory_order_release);
        return;
    }
    // Another thread is measuring this one text.
    while (kept.state.load(std::memory_order_acquire) != State::Ready)
        std::this_thread::yield();
}

void QTBounds::WaitAhead()
{
    aheadDone_.acquire(nAheadTasks_);
    nAheadTasks_ = 0;
}

void QTBounds::MeasureAhead(const std::vector<TextInFont>& texts)
{
    if (nTexts_ + texts.size() > nKeptTexts_)
        DropSizes();
    // Each text not kept yet once, with the font it is kept under; the sizes
    // go into the kept ones (their places stay put as the table grows).
    struct Job {
        const SizedFont* pFont;
        std::pair<const WString, Kept>* pKept;
    };
    auto pJobs = std::make_shared<std::vector<Job>>();
    for (const TextInFont& text : texts) {
        if (nTexts_ + pJobs->size() >= nKeptTexts_)
            break; // no room to keep more
        if (text.text.empty())
            continue;
        SizedFont& font = Font(text.family, text.nHeight, text.nStyle);
        const auto [kept, bNew] = font.sizes.try_emplace(text.text, Size{0, 0}, State::Pending);
        if (bNew)
            pJobs->push_back({&font, &*kept});
    }
    nTexts_ += pJobs->size();
    // Every task takes every so many texts from the first on, so that all of
    // them work where the caller reads next.
    const std::size_t nTasks =
        std::min<std::size_t>(kAheadThreads, (pJobs->size() + kTextsPerThread - 1) / kTextsPerThread);
    for (std::size_t nTask = 0; nTask < nTasks; ++nTask) {
        ++nAheadTasks_;
        pool_.start([this, pJobs, nTask, nTasks] {
            // A font is used by one thread only: its engine belongs to the thread.
            std::unordered_map<const SizedFont*, QFont> fonts;
            for (std::size_t i = nTask; i < pJobs->size(); i += nTasks) {
                const Job& job = (*pJobs)[i];
                auto font = fonts.find(job.pFont);
                if (font == fonts.end())
                    font = fonts
                               .emplace(job.pFont,
                                        CharacterFont(*job.pFont->pstrFamily, job.pFont->nHeight, job.pFont->nStyle))
                               .first;
                Settle(job.pKept->second, font->second, job.pKept->first);
            }
            aheadDone_.release();
        });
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
                     : &fonts.emplace_back(
                           SizedFont{&family->first, nHeight, nStyle, CharacterFont(strFamily, nHeight, nStyle), {}});
    return *pLastFont_;
}

void QTBounds::DropSizes()
{
    WaitAhead();
    for (auto& family : families_)
        for (SizedFont& font : family.second)
            font.sizes.clear();
    nTexts_ = 0;
}
