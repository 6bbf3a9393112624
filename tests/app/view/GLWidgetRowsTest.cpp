// What the view shows of multi-line texts and of branch sides, read back
// from the real framebuffer.
#include "GLWidgetTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <vector>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

class ViewRowsTest : public ViewTest {
protected:
    // Opens a map whose root's children have the given texts (XML-escaped).
    void OpenMap(const std::vector<QByteArray>& texts)
    {
        QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<map version=\"0.8\" background-color=\"4294967295\">\n<node text=\"Root\">\n";
        for (const QByteArray& text : texts)
            bytes += "<node text=\"" + text + "\"/>\n";
        bytes += "</node>\n</map>\n";
        const QString qstrFile = dir_.filePath(QStringLiteral("rows.vrb"));
        QFile file(qstrFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        ASSERT_TRUE(Map().Open(qstrFile));
    }

    // The bands of pixel rows inside the node's box that hold text ink
    // (dark pixels), counted from the top.
    int InkBands(const QImage& image, Node* pNode) const
    {
        // Inside the padding, clear of the border.
        const Box box = BoundsOf(pNode);
        const int nPadX = pNode->PaddingLeft();
        const int nPadY = pNode->PaddingTop();
        const QPoint topLeft = ToView(box.x + nPadX, box.y + box.h - nPadY);
        const QPoint bottomRight = ToView(box.x + box.w - nPadX, box.y + nPadY);
        int nBands = 0;
        bool bInBand = false;
        for (int y = topLeft.y() + 1; y < bottomRight.y(); ++y) {
            bool bInk = false;
            for (int x = topLeft.x() + 1; x < bottomRight.x() && !bInk; ++x) {
                const QColor colour = image.pixelColor(x, y);
                bInk = std::max({colour.red(), colour.green(), colour.blue()}) < 80;
            }
            if (bInk && !bInBand)
                ++nBands;
            bInBand = bInk;
        }
        return nBands;
    }

    QTemporaryDir dir_;
};

TEST_F(ViewRowsTest, ALoadedTwoLineTextShowsTwoRows)
{
    OpenMap({"Line one", "Line one&#10;Line two", "Line one&#13;&#10;&#13;&#10;Line three"});
    View().zoom(45);
    Node* pOne = Root()->Children()[0];
    Node* pTwo = Root()->Children()[1];
    Node* pBlank = Root()->Children()[2];
    Map().SetActiveNode(Root());
    const QImage image = Frame();
    EXPECT_EQ(InkBands(image, pOne), 1);
    EXPECT_EQ(InkBands(image, pTwo), 2);
    EXPECT_EQ(InkBands(image, pBlank), 2);
    // The box holds the rows: as wide as the widest line, higher per row.
    EXPECT_EQ(BoundsOf(pTwo).w, BoundsOf(pOne).w);
    EXPECT_GT(BoundsOf(pTwo).h, BoundsOf(pOne).h);
    EXPECT_GT(BoundsOf(pBlank).h, BoundsOf(pTwo).h);
}

// Drawn on the side of the root they were on, whatever comes and goes.
TEST_F(ViewRowsTest, BranchesStayOnTheirSidesWhileOthersComeAndGo)
{
    OpenMap({"a", "b", "c", "d"});
    std::vector<Node*> vBranches(Root()->Children().begin(), Root()->Children().end());
    const auto ShownRight = [&](const QImage& image, Node* pNode) {
        const QPoint centre = CenterOf(pNode);
        // The node is drawn where its box is (not the white background).
        EXPECT_NE(image.pixelColor(centre), QColor(Qt::white));
        return centre.x() > CenterOf(Root()).x();
    };
    const std::vector<bool> expected{true, false, true, false};
    const auto Check = [&](const char* pszAfter) {
        SCOPED_TRACE(pszAfter);
        const QImage image = Frame();
        for (std::size_t i = 0; i < vBranches.size(); ++i)
            if (vBranches[i]->Parent()) {
                EXPECT_EQ(ShownRight(image, vBranches[i]), expected[i]) << "branch " << i;
            }
    };
    View().zoom(40);
    Check("opening");
    Map().SetActiveNode(vBranches[0]);
    ASSERT_TRUE(Map().CreateNode()); // a new second branch
    Map().UpdateLayout();
    Check("inserting after the first");
    Map().SetActiveNode(vBranches[1]);
    ASSERT_TRUE(Map().DeleteNode());
    Map().UpdateLayout();
    Check("deleting the second");
    Map().SetActiveNode(vBranches[0]);
    ASSERT_TRUE(Map().DeleteNode());
    Map().UpdateLayout();
    Check("deleting the first");
}

} // namespace
