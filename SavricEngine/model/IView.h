#pragma once

namespace Quenmar::Savric {

// The engine's view of the map view widget.
class IView {
public:
    virtual ~IView() = default;
    // Requests a repaint (scheduled, not synchronous).
    virtual void Update() = 0;
};

// Marks the controller type; declares nothing.
class IController {
public:
    virtual ~IController() = default;
};

} // namespace Quenmar::Savric
