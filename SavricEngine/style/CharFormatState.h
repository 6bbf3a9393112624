#pragma once

#include "base/Types.h"

namespace Quenmar::Savric {

// The font the next typed character gets.
class ICharFormatState {
public:
    virtual ~ICharFormatState() = default;
    // Stores all five values; false (nothing changed) for a null or empty family.
    virtual bool Set(const WChar* pszFamily, Int16 nHeight, Int16 nStyle, Color color, Color backColor) = 0;
    virtual const WString& Family() const = 0;
    virtual Int16 Height() const = 0;
    virtual Int16 Style() const = 0;
    virtual Color GetColor() const = 0;
    virtual Color BackColor() const = 0;
};

// The shared behaviour of the three program-wide states.
class CharFormatStateBase : public ICharFormatState {
public:
    bool Set(const WChar* pszFamily, Int16 nHeight, Int16 nStyle, Color color, Color backColor) override;
    const WString& Family() const override { return strFamily_; }
    Int16 Height() const override { return nHeight_; }
    Int16 Style() const override { return nStyle_; }
    Color GetColor() const override { return color_; }
    Color BackColor() const override { return backColor_; }

protected:
    CharFormatStateBase() = default;

private:
    WString strFamily_;
    Int16 nHeight_ = 22;
    Int16 nStyle_ = 0;
    Color color_ = 0xFF000000;
    Color backColor_ = 0xFF000000;
};

// Filled by the controller for a new map and before node-creating commands.
class DefaultCharFormatState : public CharFormatStateBase {
public:
    static DefaultCharFormatState& Instance();
};

// Filled by the glyph factory with the font of each node it creates.
class NodeLevelFormatState : public CharFormatStateBase {
public:
    static NodeLevelFormatState& Instance();
};

// Filled from the active node's first character or the format tool bar.
class UserSelectedFormatState : public CharFormatStateBase {
public:
    static UserSelectedFormatState& Instance();
};

} // namespace Quenmar::Savric
