#pragma once

#include "base/Types.h"

namespace Quenmar::Savric {

class ICharFormatState;

// Engine preferences: the current character format state (not owned).
class Preferences {
public:
    virtual ~Preferences() = default;

    // Each accessor reports "pCharFormatState_" when no state is current and
    // answers its fallback: null, 12, 0, 0xFF000000, 0xFF000000.
    const WChar* CurrentFamily() const;
    Int16 CurrentHeight() const;
    Int16 CurrentStyle() const;
    Color CurrentColor() const;
    Color CurrentBackColor() const;
    void SetCharFormatState(ICharFormatState* pCharFormatState);
    ICharFormatState* CharFormatState() const { return pCharFormatState_; }
    // Node texts wrap into rows no wider than this many map units; 0 (the
    // engine's default) does not wrap.
    int WrapWidth() const { return nWrapWidth_; }
    void SetWrapWidth(int nWidth) { nWrapWidth_ = nWidth > 0 ? nWidth : 0; }

private:
    ICharFormatState* pCharFormatState_ = nullptr;
    int nWrapWidth_ = 0;
};

// The application's preferences object.
class VorbelPreferences : public Preferences {};

} // namespace Quenmar::Savric
