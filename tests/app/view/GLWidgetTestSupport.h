#pragma once

#include "drivers/MapPicture.h"
#include "drivers/OpenGLPainter.h"
#include "model/Connector.h"
#include "model/Document.h"
#include "model/GlyphDecorator.h"
#include "model/Node.h"
#include "states/SceneState.h"
#include "style/Preferences.h"
#include "support/AppTestSupport.h"
#include "view/GLWidget.h"
#include "view/Model.h"
#include "window/DefaultTemplate.h"

#include <QColor>
#include <QImage>
#include <QPageSize>
#include <QPoint>
#include <QPointF>
#include <QPrinter>
#include <QString>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <memory>

namespace Quenmar::Savric::Support {

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// A shown 800 x 600 map view in the real X server with real OpenGL, on a
// fresh map in the editing state. Screen positions come from the camera
// arithmetic: the view looks down at the map with a 45 degree field of view.
class ViewTest : public AppTest {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    void SetUp() override
    {
        pWidget_ = std::make_unique<GLWidget>(nullptr, &preferences_, &template_);
        pWidget_->resize(kWidth, kHeight);
        pWidget_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pWidget_.get()));
        pWidget_->newMap();
        Frame();
    }
    void TearDown() override { pWidget_.reset(); }

    GLWidget& View() { return *pWidget_; }
    Model& Map() { return *pWidget_->document(); }
    Node* Root() { return Map().Root(); }

    // Paints and reads the framebuffer.
    QImage Frame() { return pWidget_->grabFramebuffer(); }
    static QColor Pixel(const QImage& image, QPoint pos) { return image.pixelColor(pos); }

    // Prints the map onto one page of its own size, as the PDF export does:
    // at least 1024 by 1024 points, the map moved onto the page.
    QSize PrintPdf(const QString& strFile)
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(strFile);
        printer.setResolution(96);
        MapPicture picture(Map());
        const QRect bounds = picture.Bounds();
        const int w = std::max(bounds.width(), 1024);
        const int h = std::max(bounds.height(), 1024);
        printer.setPageSize(QPageSize(QSizeF(w, h), QPageSize::Point));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
        View().print(picture, printer, {QTransform::fromTranslate(-bounds.x(), -bounds.y())});
        return QSize(w, h);
    }

    // A child with the given text under the parent, made through the model.
    Node* AddChild(Node* pParent, const QString& text)
    {
        Map().SetActiveNode(pParent);
        Map().CreateChildNode();
        Node* pChild = Map().ActiveNode();
        Map().GetDocument()->ReplaceText(pChild, text.toStdU16String());
        Map().UpdateLayout();
        return pChild;
    }

    static Box BoundsOf(Node* pNode)
    {
        Box box;
        pNode->GetBounds(box.x, box.y, box.w, box.h);
        return box;
    }
    static Box BoundsOf(Folder* pFolder)
    {
        Box box;
        pFolder->GetBounds(box.x, box.y, box.w, box.h, nullptr);
        return box;
    }
    static Folder* FolderOf(Node* pNode)
    {
        for (GlyphDecorator* pDecorator : pNode->Decorators())
            if (auto* pFolder = dynamic_cast<Folder*>(pDecorator))
                return pFolder;
        return nullptr;
    }
    static QString Text(const Node* pNode)
    {
        WString strText;
        pNode->CollectText(strText, false, 0);
        return QString::fromStdU16String(strText);
    }

    // Map units per view pixel at the current camera distance.
    double UnitsPerPixel() const { return 2.0 * std::tan(22.5 * M_PI / 180.0) * pWidget_->eye().z / kHeight; }
    // The view pixel that shows the map point.
    QPoint ToView(double fMapX, double fMapY) const
    {
        const Eye& eye = pWidget_->eye();
        const double fScale = UnitsPerPixel();
        return QPoint(int(std::lround(kWidth / 2.0 + (fMapX - eye.x) / fScale)),
                      int(std::lround(kHeight / 2.0 - 1 - (fMapY - eye.y) / fScale)));
    }
    QPoint CenterOf(const Box& box) const { return ToView(box.x + box.w / 2.0, box.y + box.h / 2.0); }
    // Moves the camera over the map point as two fingers on a touchpad do.
    void PanTo(double fMapX, double fMapY)
    {
        const Eye& eye = pWidget_->eye();
        const QPoint pixels(int(std::lround((eye.x - fMapX) / UnitsPerPixel())),
                            int(std::lround((fMapY - eye.y) / UnitsPerPixel())));
        const QPointF pos(kWidth / 2.0, kHeight / 2.0);
        QWheelEvent event(pos, pWidget_->mapToGlobal(pos), pixels, QPoint(), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(pWidget_.get(), &event);
    }
    QPoint CenterOf(Node* pNode) const { return CenterOf(BoundsOf(pNode)); }

    // The middle of a curved connector's band at parameter u along it.
    static QPointF RibbonPoint(Connector* pConnector, double u)
    {
        float points[2][4][3];
        OpenGLPainter::RibbonControlPoints(pConnector->StartX(), pConnector->StartY(), pConnector->EndX(),
                                           pConnector->EndY(), points);
        const double weights[4] = {(1 - u) * (1 - u) * (1 - u), 3 * u * (1 - u) * (1 - u), 3 * u * u * (1 - u),
                                   u * u * u};
        QPointF middle;
        for (int nEdge = 0; nEdge < 2; ++nEdge)
            for (int i = 0; i < 4; ++i)
                middle += QPointF(points[nEdge][i][0], points[nEdge][i][1]) * (weights[i] / 2);
        return middle;
    }
    // The parameter where the band crosses the middle of the gap between a
    // parent and its child, clear of both nodes.
    static double GapParameter(Connector* pConnector, Node* pParent, Node* pChild)
    {
        const Box parent = BoundsOf(pParent);
        const Box child = BoundsOf(pChild);
        const double fGapMiddle =
            child.x > parent.x ? (parent.x + parent.w + child.x) / 2.0 : (child.x + child.w + parent.x) / 2.0;
        double fBest = 0;
        for (double u = 0; u <= 1; u += 0.005)
            if (std::abs(RibbonPoint(pConnector, u).x() - fGapMiddle) <
                std::abs(RibbonPoint(pConnector, fBest).x() - fGapMiddle))
                fBest = u;
        return fBest;
    }

    VorbelPreferences preferences_;
    DefaultTemplate template_{&preferences_};
    std::unique_ptr<GLWidget> pWidget_;
};

} // namespace Quenmar::Savric::Support
