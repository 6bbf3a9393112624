#pragma once

#include "app/view/GLWidgetTestSupport.h"
#include "drivers/QTPainter.h"

#include <GL/gl.h>

#include <map>
#include <memory>

namespace Quenmar::Savric::Support {

// A node renderer that counts the node images it starts.
class CountingQTPainter : public QTPainter {
public:
    using QTPainter::QTPainter;
    bool BeginGlyph(Glyph* pGlyph, qreal fScale) override
    {
        ++renders_[pGlyph];
        ++nRenders_;
        return QTPainter::BeginGlyph(pGlyph, fScale);
    }
    int Renders(const Glyph* pGlyph) const
    {
        auto it = renders_.find(pGlyph);
        return it == renders_.end() ? 0 : it->second;
    }
    int Total() const { return nRenders_; }
    void Reset()
    {
        renders_.clear();
        nRenders_ = 0;
    }

private:
    std::map<const Glyph*, int> renders_;
    int nRenders_ = 0;
};

// An OpenGL painter of its own (counting renderer, chosen cache budget) that
// paints the view's map in the view's context with the view's camera setup.
class PainterTest : public ViewTest {
protected:
    void MakePainter(std::size_t nBudget = TextureCache::kDefaultBudget)
    {
        pWidget_->makeCurrent();
        pPainter_.reset();
        pWidget_->doneCurrent();
        if (!pRenderer_)
            pRenderer_ = std::make_unique<CountingQTPainter>(&Map(), &image_);
        pPainter_ = std::make_unique<OpenGLPainter>(pRenderer_.get(), &Map(), nBudget);
        pPainter_->SetFrame(pWidget_->frame());
        SetCamera(0, 0, 1200);
    }
    void SetUp() override
    {
        ViewTest::SetUp();
        MakePainter();
    }
    void TearDown() override
    {
        Map().SetPainterDriver(View().openGLPainter());
        pWidget_->makeCurrent();
        pPainter_.reset();
        pWidget_->doneCurrent();
        ViewTest::TearDown();
    }

    void SetCamera(double x, double y, double z)
    {
        fEyeX_ = x;
        fEyeY_ = y;
        fEyeZ_ = z;
    }
    // One paint of the map through the painter, as the view paints.
    void Paint()
    {
        pWidget_->makeCurrent();
        Map().SetPainterDriver(pPainter_.get());
        pPainter_->BeginFrame();
        glClearStencil(1);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        pPainter_->SetPerspective(45.0, double(kWidth) / kHeight, 0.1, 100000.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        pPainter_->SetLookAt(fEyeX_, fEyeY_, fEyeZ_, fEyeX_, fEyeY_, 0, 0, 1, 0);
        Map().Paint();
        Map().SetPainterDriver(View().openGLPainter());
        pWidget_->doneCurrent();
    }
    // A pick through the painter (it makes the context current itself).
    ISelectable* Pick(QPoint pos)
    {
        Map().SetPainterDriver(pPainter_.get());
        ISelectable* pHit = pPainter_->PickGlyph(pos.x(), pos.y());
        Map().SetPainterDriver(View().openGLPainter());
        return pHit;
    }

    CountingQTPainter& Renderer() { return *pRenderer_; }

    QImage image_;
    std::unique_ptr<CountingQTPainter> pRenderer_;
    std::unique_ptr<OpenGLPainter> pPainter_;
    double fEyeX_ = 0, fEyeY_ = 0, fEyeZ_ = 1200;
};

} // namespace Quenmar::Savric::Support
