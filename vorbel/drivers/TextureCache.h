#pragma once

#include "base/Types.h"

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

// One node's texture: a power-of-two RGBA texture and the CPU buffer it is
// filled from. Only the nWidth x nHeight corner (in pixels) is used.
struct CacheData {
    GLuint nTexture = 0; // 0 until the texture exists in the current context
    // P(nWidth) x P(nHeight) x 4 bytes laid out as the texture, zero-initialised;
    // the node image fills its nWidth x nHeight corner, rows bottom-up, bytes
    // R, G, B, A.
    std::unique_ptr<unsigned char[]> pTexture;
    int nWidth = 0;
    int nHeight = 0;
    // Device pixels per map unit the node was rendered at.
    double fScale = 1.0;
    int nTextureWidth = 1;
    int nTextureHeight = 1;
    std::uint64_t nLastFrame = 0;
    // The node changed while it was culled: render it again when it shows.
    bool bStale = false;
    // The texture holds what the buffer holds.
    bool bUploaded = false;
    // Place in the cache's drawing order.
    std::list<Quenmar::Savric::UIntPtr>::iterator lru;
};

// The node textures of one view, keyed by node address. Keeps its memory
// under a budget by freeing the entries drawn longest ago; entries drawn in
// the current frame are never freed, so a frame that needs more than the
// budget still shows every node. Node addresses are only keys: the cache
// never reads through them.
class TextureCache {
public:
    static constexpr std::size_t kDefaultBudget = std::size_t(256) << 20;

    explicit TextureCache(std::size_t nBudget = kDefaultBudget) : nBudget_(nBudget) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Smallest power of two >= n (1 for n <= 1).
    static int PowerOfTwo(int n);
    // Bytes an entry of that node size holds: its buffer and its texture.
    static std::size_t EntryBytes(int nWidth, int nHeight);

    // The entry of the key, or null. Does not count as drawing it.
    CacheData* Find(Quenmar::Savric::UIntPtr nKey);
    // A fresh entry for the key (any old one is freed first), after freeing
    // entries drawn longest ago while the budget would be exceeded. Null when
    // the buffer cannot be allocated; the key then has no entry.
    CacheData* Create(Quenmar::Savric::UIntPtr nKey, int nWidth, int nHeight);
    void Delete(Quenmar::Savric::UIntPtr nKey);
    // Marks the entry as drawn in the current frame.
    void Touch(CacheData* pData);
    // Starts a new frame.
    void NextFrame() { ++nFrame_; }
    std::uint64_t Frame() const { return nFrame_; }
    // Frees every entry (a new glyph store replaced the old one).
    void Clear();
    // The GL context is about to go: frees the textures (when a context is
    // current) and forgets their names; the buffers are uploaded again to
    // the next context when drawn.
    void ReleaseTextures();

    // Binds the entry's texture, creating it when needed, and uploads the
    // buffer's used corner when the texture does not hold it yet.
    void Bind(CacheData* pData);

    std::size_t Budget() const { return nBudget_; }
    void SetBudget(std::size_t nBudget) { nBudget_ = nBudget; }
    std::size_t BytesUsed() const { return nBytes_; }
    std::size_t Count() const { return entries_.size(); }

private:
    using EntryMap = std::unordered_map<Quenmar::Savric::UIntPtr, CacheData>;

    void Erase(EntryMap::iterator it);
    void MakeRoom(std::size_t nBytes);

    std::size_t nBudget_;
    std::size_t nBytes_ = 0;
    std::uint64_t nFrame_ = 1;
    EntryMap entries_;
    // Most recently drawn first.
    std::list<Quenmar::Savric::UIntPtr> lru_;
};
