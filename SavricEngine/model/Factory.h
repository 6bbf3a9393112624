#pragma once

#include "base/Types.h"
#include "model/Connector.h"
#include "model/GlyphContent.h"
#include "model/GlyphDecorator.h"
#include "model/Node.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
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

// Objects of one type kept in blocks, so that objects made one after the other
// lie side by side in memory (a map is walked in about the order it was made)
// and carry no allocation overhead each. Destroys its live objects in the
// order they were made.
template <typename T> class ObjectPool {
public:
    ObjectPool() = default;
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    ~ObjectPool() { Clear(); }

    // Null when no memory is left.
    template <typename... Args> T* Make(Args&&... args)
    {
        if (blocks_.empty() || nUsed_ == blocks_.back().nCapacity) {
            const std::size_t nCapacity =
                blocks_.empty() ? nFirstBlock : std::min(blocks_.back().nCapacity * 2, nLargestBlock);
            Block block;
            block.pSlots.reset(new (std::nothrow) Slot[nCapacity]);
            block.pAlive.reset(new (std::nothrow) bool[nCapacity]());
            if (!block.pSlots || !block.pAlive)
                return nullptr;
            block.nCapacity = nCapacity;
            blocks_.push_back(std::move(block));
            nUsed_ = 0;
        }
        Block& block = blocks_.back();
        T* pObject = ::new (static_cast<void*>(block.pSlots[nUsed_].bytes)) T(std::forward<Args>(args)...);
        block.pAlive[nUsed_] = true;
        ++nUsed_;
        ++nLive_;
        return pObject;
    }

    // Destroys the live object of this pool whose Base part pObject is; false
    // for anything else, including an object destroyed before. Found by its
    // address alone, so a pointer to a destroyed object is never followed.
    template <typename Base> bool Destroy(const Base* pObject)
    {
        const auto* pAddress = reinterpret_cast<const unsigned char*>(pObject);
        for (Block& block : blocks_) {
            const auto* pFirst = reinterpret_cast<const unsigned char*>(block.pSlots.get());
            if (pAddress < pFirst || pAddress >= pFirst + block.nCapacity * sizeof(Slot))
                continue;
            const std::size_t nIndex = static_cast<std::size_t>(pAddress - pFirst) / sizeof(Slot);
            if (!block.pAlive[nIndex] || static_cast<const Base*>(At(block, nIndex)) != pObject)
                return false;
            At(block, nIndex)->~T();
            block.pAlive[nIndex] = false;
            --nLive_;
            return true;
        }
        return false;
    }

    std::size_t Size() const { return nLive_; }

    void Clear()
    {
        for (Block& block : blocks_)
            for (std::size_t i = 0; i < block.nCapacity; ++i)
                if (block.pAlive[i])
                    At(block, i)->~T();
        blocks_.clear();
        nUsed_ = 0;
        nLive_ = 0;
    }

private:
    static constexpr std::size_t nFirstBlock = 16;
    static constexpr std::size_t nLargestBlock = 1024;

    struct Slot {
        alignas(T) unsigned char bytes[sizeof(T)];
    };
    struct Block {
        std::unique_ptr<Slot[]> pSlots;
        std::unique_ptr<bool[]> pAlive;
        std::size_t nCapacity = 0;
    };

    static T* At(Block& block, std::size_t nIndex)
    {
        return std::launder(reinterpret_cast<T*>(block.pSlots[nIndex].bytes));
    }

    std::vector<Block> blocks_;
    std::size_t nUsed_ = 0; // slots taken in the last block
    std::size_t nLive_ = 0;
};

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
    std::size_t GlyphCount() const { return nodes_.Size() + connectors_.Size(); }
    std::size_t ContentCount() const { return characters_.Size() + images_.Size(); }
    std::size_t DecoratorCount() const { return folders_.Size(); }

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
