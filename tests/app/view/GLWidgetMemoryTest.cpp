// Memory comes back in the view: opening a map again, starting a new one and
// repeating inserts and undos keep the glyph store and the node textures at
// the figures of the first round.
#include "GLWidgetTestSupport.h"

#include "model/Factory.h"

#include <QTemporaryDir>

#include <array>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

class MemoryTest : public ViewTest {
protected:
    // Glyphs, content elements, decorators, textures and their bytes.
    std::array<std::size_t, 5> Figures()
    {
        const GlyphFactory* pFactory = Map().GetDocument()->Factory();
        const TextureCache& cache = View().openGLPainter()->Cache();
        return {pFactory->GlyphCount(), pFactory->ContentCount(), pFactory->DecoratorCount(), cache.Count(),
                cache.BytesUsed()};
    }

    // A saved map of 1 + nBranches * 5 nodes, every one on screen when fitted.
    QString SavedMap(int nBranches)
    {
        for (int i = 0; i < nBranches; ++i) {
            Node* pBranch = AddChild(Root(), QStringLiteral("branch %1").arg(i));
            for (int j = 0; j < 4; ++j)
                AddChild(pBranch, QStringLiteral("leaf %1").arg(j));
        }
        const QString qstrFile = dir_.filePath(QStringLiteral("map.vrb"));
        EXPECT_TRUE(Map().Save(qstrFile)) << Map().LastError().toStdString();
        return qstrFile;
    }

    QTemporaryDir dir_;
};

TEST_F(MemoryTest, OpeningAgainAndNewMapsGiveThePreviousMapBack)
{
    const QString qstrFile = SavedMap(12);
    std::array<std::size_t, 5> first{};
    for (int nCycle = 0; nCycle < 4; ++nCycle) {
        ASSERT_TRUE(Map().Open(qstrFile)) << Map().LastError().toStdString();
        View().showMap();
        Frame();
        ASSERT_EQ(12u, Root()->Children().size());
        if (nCycle == 0)
            first = Figures();
        else
            EXPECT_EQ(first, Figures()) << "cycle " << nCycle;
    }
    View().newMap();
    Frame();
    EXPECT_EQ(1u, Map().GetDocument()->Factory()->GlyphCount());
    EXPECT_LE(View().openGLPainter()->Cache().Count(), 1u);
}

TEST_F(MemoryTest, InsertsAndUndosKeepTheFiguresFlat)
{
    QTest::keyClick(&View(), Qt::Key_Escape); // selection: Insert makes children
    std::array<std::size_t, 5> first{};
    for (int nCycle = 0; nCycle < 4; ++nCycle) {
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(&View(), Qt::Key_Insert);
            QTest::keyClicks(&View(), "node");
            QTest::keyClick(&View(), Qt::Key_Escape);
        }
        Frame();
        while (View().undo())
            ;
        Frame();
        ASSERT_FALSE(Root()->HasChildren());
        // The next round's first insert drops these undone edits.
        if (nCycle == 0)
            first = Figures();
        else
            EXPECT_EQ(first, Figures()) << "cycle " << nCycle;
    }
}

} // namespace
