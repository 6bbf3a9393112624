/*
 * Owns an off-screen surface, a context and a framebuffer, and turns what was drawn there into an
 * image. Create comes first and leaves the context current; a frame then goes through MakeCurrent,
 * Resize, the drawing and Read. A new size and a read both need this context to be the current
 * one, and without it they leave the framebuffer and the last image as they were.
 */
#include "drivers/GLFrame.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <GL/gl.h>
#include <GL/glext.h>

GLFrame::GLFrame(const QSurfaceFormat& format) : format_(format) {}

GLFrame::~GLFrame()
{
    // The framebuffer's GL objects belong to the context, so they are released while it is
    // current, before the members are destroyed.
    if (pContext_ && pSurface_ && pContext_->makeCurrent(pSurface_.get())) {
        pFramebuffer_.reset();
        pContext_->doneCurrent();
    }
}

bool GLFrame::Create()
{
    if (IsValid())
        return true;
    pSurface_ = std::make_unique<QOffscreenSurface>();
    pSurface_->setFormat(format_);
    pSurface_->create();
    pContext_ = std::make_unique<QOpenGLContext>();
    pContext_->setFormat(format_);
    if (!pSurface_->isValid() || !pContext_->create()) {
        // With both gone IsValid stays false, and a later Create starts over.
        pContext_.reset();
        pSurface_.reset();
        return false;
    }
    if (!pContext_->makeCurrent(pSurface_.get()))
        return false;
    // Extensions can be queried only while the context is current.
    bPackInvert_ = pContext_->hasExtension(QByteArrayLiteral("GL_MESA_pack_invert"));
    return true;
}

bool GLFrame::IsValid() const
{
    return pContext_ && pContext_->isValid() && pSurface_ && pSurface_->isValid();
}

QOpenGLContext* GLFrame::Context() const
{
    return pContext_.get();
}

bool GLFrame::MakeCurrent()
{
    if (!IsValid() || !pContext_->makeCurrent(pSurface_.get()))
        return false;
    if (pFramebuffer_)
        pFramebuffer_->bind();
    return true;
}

void GLFrame::DoneCurrent()
{
    if (pContext_)
        pContext_->doneCurrent();
}

bool GLFrame::Resize(QSize size)
{
    // An empty view still gets a framebuffer: 0 by 300 becomes 1 by 300.
    size = size.expandedTo(QSize(1, 1));
    if (pFramebuffer_ && size == size_)
        return true;
    if (QOpenGLContext::currentContext() != pContext_.get())
        return false;
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    // No alpha: the frame is opaque, and the read needs no conversion.
    format.setInternalTextureFormat(GL_RGB8);
    pFramebuffer_.reset();
    pFramebuffer_ = std::make_unique<QOpenGLFramebufferObject>(size, format);
    if (!pFramebuffer_->isValid()) {
        // A null pointer makes the next call try again, even when size_ still matches.
        pFramebuffer_.reset();
        return false;
    }
    pFramebuffer_->bind();
    size_ = size;
    return true;
}

const QImage& GLFrame::Read()
{
    if (!pFramebuffer_ || QOpenGLContext::currentContext() != pContext_.get())
        return frame_;
    if (frame_.size() != size_ || frame_.format() != QImage::Format_RGB32)
        frame_ = QImage(size_, QImage::Format_RGB32);
    // Rows of four-byte pixels need no padding at this alignment, so they match the image's scan
    // lines.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // GL's rows run bottom up; Mesa can hand them over top down at no cost.
    if (bPackInvert_)
        glPixelStorei(GL_PACK_INVERT_MESA, GL_TRUE);
    // Bytes B, G, R, A in memory: what a 32-bit image holds on this byte order.
    glReadPixels(0, 0, size_.width(), size_.height(), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, frame_.bits());
    // The inversion is context state and would turn later reads over too.
    if (bPackInvert_)
        glPixelStorei(GL_PACK_INVERT_MESA, GL_FALSE);
    else
        frame_.mirror(false, true);
    frame_.setDevicePixelRatio(fRatio_);
    return frame_;
}
