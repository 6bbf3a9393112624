#pragma once

#include <QImage>
#include <QSize>
#include <QSurfaceFormat>

#include <memory>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;

// An OpenGL context that draws into a framebuffer of its own, off screen, and
// reads each finished frame back into an image. The view shows that image as
// a plain raster widget, so the window around it stays a raster window: a
// GL widget would make Qt copy, upload and composite the whole window on the
// GPU (a software one here) for every frame, which costs more than the read.
class GLFrame {
public:
    explicit GLFrame(const QSurfaceFormat& format);
    ~GLFrame();
    GLFrame(const GLFrame&) = delete;
    GLFrame& operator=(const GLFrame&) = delete;

    // Makes the context and its surface; false when the system gives none.
    bool Create();
    bool IsValid() const;
    // Null before Create.
    QOpenGLContext* Context() const;
    // Makes the context current with the frame's framebuffer bound.
    bool MakeCurrent();
    void DoneCurrent();
    // Device pixels the frame has; a new size makes a new framebuffer
    // (with 8 stencil bits) when the context is current.
    bool Resize(QSize size);
    QSize Size() const { return size_; }
    // Display pixels per view pixel: what node textures and picking scale by.
    void SetDevicePixelRatio(qreal fRatio) { fRatio_ = fRatio; }
    qreal DevicePixelRatio() const { return fRatio_; }
    // Reads the drawn frame, top row first; the context must be current. The
    // image's memory is kept for the next frame of the same size, so a copy
    // kept by a caller is detached at the next read.
    const QImage& Read();
    const QImage& LastFrame() const { return frame_; }

private:
    QSurfaceFormat format_;
    std::unique_ptr<QOffscreenSurface> pSurface_;
    std::unique_ptr<QOpenGLContext> pContext_;
    std::unique_ptr<QOpenGLFramebufferObject> pFramebuffer_;
    QSize size_;
    qreal fRatio_ = 1.0;
    bool bPackInvert_ = false;
    QImage frame_;
};
