#pragma once

#include "base/Types.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Quenmar::Savric {

class Document;
class Preferences;
class Template;
class Theme;
class Layout;
class IBounds;
class Glyph;
class Node;
class Connector;
class Folder;
class GlyphDecorator;
class GlyphContent;
class Character;
class Image;

// Creates every node, connector, folder, character and image of a document and
// owns them until the document is destroyed. New glyphs are copies of the
// theme's samples, so they carry the style of their level.
class GlyphFactory {
public:
    GlyphFactory(Document* pDocument, Preferences* pPreferences, Template* pTemplate, Layout* pLayout);
    ~GlyphFactory();
    GlyphFactory(const GlyphFactory&) = delete;
    GlyphFactory& operator=(const GlyphFactory&) = delete;

    Node* CreateRootNode();
    Node* CreateChildNode(Node* pParent);
    Node* CloneNode(Node* pGlyph);
    Connector* CreateConnector(Node* pParent, Node* pChild);
    Connector* CloneConnector(Connector* pConnector);
    Folder* CreateFolder(Node* pParentGlyph);
    bool HasFolder(Node* pGlyph);
    Character* CreateCharacter(Node* pParent, WChar nChar, IBounds* pBounds);
    Character* CreateText(Node* pParent, const WChar* pszContents, IBounds* pBounds);
    Character* CloneCharacter(Character* pChar);
    Image* CreateImage(Node* pParent, const WString& strFilePath, const unsigned char* pImageData, int nBytes,
                       int nWidth, int nHeight);
    bool DestroyContent(GlyphContent* pContent);
    Int16 FontFamilyIndex(const WString& strFamily);
    WString FontFamily(Int16 nIndex) const;

    // Number of objects made so far (for tests and benchmarks).
    std::size_t GlyphCount() const { return glyphs_.size(); }
    std::size_t ContentCount() const { return contents_.size(); }
    std::size_t DecoratorCount() const { return decorators_.size(); }

private:
    // The template's theme; reports a missing template or theme.
    class Theme* TemplateTheme() const;

    int nLastId_ = 0;
    Document* pDocument_;
    Preferences* pPreferences_;
    Template* pTemplate_;
    Layout* pLayout_;
    std::vector<std::unique_ptr<Glyph>> glyphs_;
    std::unordered_map<GlyphContent*, std::unique_ptr<GlyphContent>> contents_;
    std::vector<std::unique_ptr<GlyphDecorator>> decorators_;
    std::vector<WString> vFontFamiles_;
};

} // namespace Quenmar::Savric
