#pragma once

#include "base/Types.h"
#include "model/Connector.h"
#include "model/GlyphContent.h"
#include "model/GlyphDecorator.h"
#include "model/Node.h"
#include "model/ObjectPool.h"

#include <cstddef>
#include <utility>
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
    // An image holding the pixels given, shared with whatever else holds them.
    Image* CreateImage(Node* pParent, const WString& strFilePath, Image::Pixels pixels, int nWidth, int nHeight);
    bool DestroyContent(GlyphContent* pContent);
    // Gives nodes the ids a file stored for them, so links to them keep
    // leading there: each id above 0 that no earlier node of the list took;
    // the other nodes get new ids, and new nodes from then on ids above all.
    void AdoptIds(const std::vector<std::pair<Node*, int>>& vIds);
    // Destroys a node that is on no map, with its subtree: every node, its
    // connector, its folder and its content elements. The slots are reused.
    void DestroySubtree(Node* pTop);
    // Destroys a copy CloneNode made, which is on no map, and its connector;
    // its children, content and decorators are the original's.
    void DestroyCopy(Node* pCopy);
    Int16 FontFamilyIndex(const WString& strFamily);
    WString FontFamily(Int16 nIndex) const;

    // Number of objects made so far (for tests and benchmarks).
    std::size_t GlyphCount() const { return nodes_.Size() + connectors_.Size(); }
    std::size_t ContentCount() const { return characters_.Size() + images_.Size(); }
    std::size_t DecoratorCount() const { return folders_.Size(); }
    // The bytes of the object pools, empty slots included (for benchmarks).
    std::size_t PoolBytes() const
    {
        return nodes_.HeldBytes() + connectors_.HeldBytes() + characters_.HeldBytes() + images_.HeldBytes() +
               folders_.HeldBytes();
    }

private:
    // The template's theme; reports a missing template or theme.
    class Theme* TemplateTheme() const;

    int nLastId_ = 0;
    Document* pDocument_;
    Preferences* pPreferences_;
    Template* pTemplate_;
    Layout* pLayout_;
    // The glyph list, the content list and the decorator list.
    ObjectPool<Node> nodes_;
    ObjectPool<Connector> connectors_;
    ObjectPool<Character> characters_;
    ObjectPool<Image> images_;
    ObjectPool<Folder> folders_;
    std::vector<WString> vFontFamiles_;
};

} // namespace Quenmar::Savric
