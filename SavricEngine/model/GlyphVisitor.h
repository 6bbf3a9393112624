#pragma once

#include "base/Types.h"

namespace Quenmar::Savric {

class Node;
class Connector;
class Character;
class Image;
class Folder;
class GlyphFactory;

// Operations over glyphs; every base answer is 0.
class GlyphVisitor {
public:
    virtual ~GlyphVisitor() = default;
    virtual int VisitConnector(Connector* pConnector);
    virtual int VisitNode(Node* pNode);
    virtual int EnterConnector(Connector* pConnector);
    virtual int EnterNode(Node* pNode);
    virtual int LeaveConnector(Connector* pConnector);
    virtual int LeaveNode(Node* pNode);
};

// Operations over content elements; every base answer is 0.
class GlyphContentVisitor {
public:
    virtual ~GlyphContentVisitor() = default;
    virtual int VisitImage(Image* pImage);
    virtual int VisitCharacter(Character* pChar);
};

// Operations over decorators; the base answer is 0.
class GlyphDecoratorVisitor {
public:
    virtual ~GlyphDecoratorVisitor() = default;
    virtual int VisitFolder(Folder* pFolder);
};

// Finds a node's first character: stores it and answers 1; images answer 0.
class CheckCharacterVisitor : public GlyphContentVisitor {
public:
    int VisitCharacter(Character* pChar) override;
    Character* Found() const { return pFound_; }

private:
    Character* pFound_ = nullptr;
};

// Whether a character is a line break: anywhere in its text (position -1) or
// at a given position.
class CheckLineBreakerVisitor : public GlyphContentVisitor {
public:
    explicit CheckLineBreakerVisitor(int nPosition = -1) : nPosition_(nPosition) {}
    int VisitCharacter(Character* pChar) override;
    bool Found() const { return bFound_; }

private:
    int nPosition_;
    bool bFound_ = false;
};

// Reads a node's text: appends each character's text.
class CollectCharacterVisitor : public GlyphContentVisitor {
public:
    // Appends to strOut, so the texts of many nodes need no string each.
    explicit CollectCharacterVisitor(WString& strOut) : strOut_(strOut) {}
    int VisitCharacter(Character* pChar) override;

private:
    WString& strOut_;
};

// Gives characters a new format (family by index in the factory's table).
class SetCharacterFontVisitor : public GlyphContentVisitor {
public:
    SetCharacterFontVisitor(GlyphFactory* pFactory, const WString& strFamily, Int16 nHeight, Int16 nStyle, Color color,
                            Color backColor);
    int VisitCharacter(Character* pChar) override;

private:
    GlyphFactory* pFactory_;
    WString strFamily_;
    Int16 nHeight_;
    Int16 nStyle_;
    Color color_;
    Color backColor_;
};

// Detects a folder among a node's decorators.
class CheckFolderDecoratorVisitor : public GlyphDecoratorVisitor {
public:
    int VisitFolder(Folder* pFolder) override;
    bool Found() const { return bFound_; }

private:
    bool bFound_ = false;
};

} // namespace Quenmar::Savric
