#pragma once

#include "model/Node.h"

class Model;
class GLWidget;
class OpenGLPainter;
struct Eye;

// Owns one drag gesture of the map view, from creation until the release.
class MouseInputStrategy {
public:
    MouseInputStrategy(Model* pModel, GLWidget* pGLWidget) : pModel_(pModel), pGLWidget_(pGLWidget) {}
    virtual ~MouseInputStrategy() = default;
    virtual bool Begin(int x, int y) = 0;
    virtual bool Move(int x, int y) = 0;
    virtual bool End(int x, int y) = 0;
    virtual bool Paint(OpenGLPainter* pPainter) = 0;

protected:
    Model* pModel_;
    GLWidget* pGLWidget_;
};

// Draws a selection rectangle in map coordinates and selects the nodes it touches.
class MultiSelectStrategy : public MouseInputStrategy {
public:
    using MouseInputStrategy::MouseInputStrategy;
    bool Begin(int x, int y) override;
    bool Move(int x, int y) override;
    bool End(int x, int y) override;
    bool Paint(OpenGLPainter* pPainter) override;

private:
    int nX0_ = 0;
    int nY0_ = 0;
    int nX1_ = 0;
    int nY1_ = 0;
    Quenmar::Savric::Node::NodeList vNodes_;
};

// Pans the camera with the mouse.
class ScrollingStrategy : public MouseInputStrategy {
public:
    ScrollingStrategy(Model* pModel, GLWidget* pGLWidget, Eye* pEye)
        : MouseInputStrategy(pModel, pGLWidget), pEye_(pEye)
    {
    }
    bool Begin(int x, int y) override;
    bool Move(int x, int y) override;
    bool End(int x, int y) override;
    bool Paint(OpenGLPainter* pPainter) override;

private:
    int nLastX_ = 0;
    int nLastY_ = 0;
    int nCurrentX_ = 0;
    int nCurrentY_ = 0;
    Eye* pEye_;
};
