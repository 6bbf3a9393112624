/*
 * Keeps a pixel buffer and a GL texture for each key and charges both to one byte budget. The map
 * owns the entries while a list orders their keys from latest drawn to earliest; each entry holds
 * its place in that list, so the two must change together. Create hands out a zeroed buffer, Bind
 * turns it into a texture, and Touch stamps the frame that keeps MakeRoom from freeing an entry.
 */
#include "drivers/TextureCache.h"

#include <QOpenGLContext>

#include <new>

using Quenmar::Savric::UIntPtr;

TextureCache::~TextureCache()
{
    Clear();
}

int TextureCache::PowerOfTwo(int n)
{
    int nPower = 1;
    while (nPower < n)
        nPower <<= 1;
    return nPower;
}

std::size_t TextureCache::EntryBytes(int nWidth, int nHeight)
{
    // For 100 x 30 pixels this is 2 x 128 x 32 x 4 = 32768. Create adds the same amount and Erase
    // takes it off again, so an entry's nWidth and nHeight must not change in between.
    return std::size_t(2) * PowerOfTwo(nWidth) * PowerOfTwo(nHeight) * 4;
}

CacheData* TextureCache::Find(UIntPtr nKey)
{
    auto it = entries_.find(nKey);
    return it == entries_.end() ? nullptr : &it->second;
}

CacheData* TextureCache::Create(UIntPtr nKey, int nWidth, int nHeight)
{
    // The old entry goes first, so its bytes are free before room is made and its key is not
    // listed twice.
    Delete(nKey);
    const int nTextureWidth = PowerOfTwo(nWidth);
    const int nTextureHeight = PowerOfTwo(nHeight);
    const std::size_t nBufferBytes = std::size_t(nTextureWidth) * nTextureHeight * 4;
    MakeRoom(2 * nBufferBytes);

    std::unique_ptr<unsigned char[]> pBuffer(new (std::nothrow) unsigned char[nBufferBytes]());
    if (!pBuffer)
        return nullptr;
    lru_.push_front(nKey);
    CacheData& data = entries_[nKey];
    data.pTexture = std::move(pBuffer);
    data.nWidth = nWidth;
    data.nHeight = nHeight;
    data.nTextureWidth = nTextureWidth;
    data.nTextureHeight = nTextureHeight;
    data.nLastFrame = nFrame_;
    data.lru = lru_.begin();
    nBytes_ += 2 * nBufferBytes;
    return &data;
}

void TextureCache::Delete(UIntPtr nKey)
{
    auto it = entries_.find(nKey);
    if (it != entries_.end())
        Erase(it);
}

void TextureCache::Touch(CacheData* pData)
{
    pData->nLastFrame = nFrame_;
    // Splicing relinks the list node without invalidating the iterator the entry holds.
    lru_.splice(lru_.begin(), lru_, pData->lru);
}

void TextureCache::Clear()
{
    while (!entries_.empty())
        Erase(entries_.begin());
}

void TextureCache::ReleaseTextures()
{
    const bool bCurrent = QOpenGLContext::currentContext() != nullptr;
    for (auto& [nKey, data] : entries_) {
        if (data.nTexture != 0 && bCurrent)
            glDeleteTextures(1, &data.nTexture);
        data.nTexture = 0;
        data.bUploaded = false;
    }
}

void TextureCache::Bind(CacheData* pData)
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Buffer rows are nTextureWidth pixels apart even when fewer are uploaded, say 100 of 128. The
    // setting belongs to the context, so it is reset below for other uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pData->nTextureWidth);
    if (pData->nTexture == 0) {
        glGenTextures(1, &pData->nTexture);
        glBindTexture(GL_TEXTURE_2D, pData->nTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        // The whole buffer, so the unused part is defined (transparent).
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pData->nTextureWidth, pData->nTextureHeight, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, pData->pTexture.get());
    } else {
        glBindTexture(GL_TEXTURE_2D, pData->nTexture);
        // Code that rewrites the buffer must clear bUploaded, or the texture keeps the old pixels.
        if (!pData->bUploaded)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pData->nWidth, pData->nHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                            pData->pTexture.get());
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    pData->bUploaded = true;
}

void TextureCache::Erase(EntryMap::iterator it)
{
    CacheData& data = it->second;
    // Without a current context the texture went with its context already.
    if (data.nTexture != 0 && QOpenGLContext::currentContext())
        glDeleteTextures(1, &data.nTexture);
    nBytes_ -= EntryBytes(data.nWidth, data.nHeight);
    lru_.erase(data.lru);
    entries_.erase(it);
}

void TextureCache::MakeRoom(std::size_t nBytes)
{
    // The tail was drawn longest ago. With a budget of 100, 90 used and 30 wanted, entries go
    // until at most 70 are used.
    while (!lru_.empty() && nBytes_ + nBytes > nBudget_) {
        auto it = entries_.find(lru_.back());
        if (it->second.nLastFrame == nFrame_)
            break; // everything left is on screen now
        Erase(it);
    }
}
