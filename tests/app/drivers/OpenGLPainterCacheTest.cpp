// The texture cache on its own: sizes, the budget and what it frees first.
// No GL context is needed: textures only come into being when drawn.
#include "drivers/TextureCache.h"

#include <gtest/gtest.h>

namespace {

TEST(TextureCacheTest, SizesArePowersOfTwo)
{
    const struct {
        int n;
        int nPower;
    } cases[] = {{-3, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 4}, {37, 64}, {100, 128}, {128, 128}, {129, 256}};
    for (const auto& c : cases)
        EXPECT_EQ(TextureCache::PowerOfTwo(c.n), c.nPower) << c.n;
}

TEST(TextureCacheTest, EntryHoldsAZeroedBufferOfTheTextureSize)
{
    TextureCache cache;
    CacheData* pData = cache.Create(1, 100, 37);
    ASSERT_NE(pData, nullptr);
    EXPECT_EQ(pData->nTextureWidth, 128);
    EXPECT_EQ(pData->nTextureHeight, 64);
    // The used corner ends at these texture coordinates.
    EXPECT_FLOAT_EQ(float(pData->nWidth) / pData->nTextureWidth, 0.78125f);
    EXPECT_FLOAT_EQ(float(pData->nHeight) / pData->nTextureHeight, 0.578125f);
    for (int i = 0; i < 128 * 64 * 4; ++i)
        ASSERT_EQ(pData->pTexture[i], 0) << i;
    // The buffer and the texture it fills.
    EXPECT_EQ(cache.BytesUsed(), 2u * 128 * 64 * 4);
}

TEST(TextureCacheTest, CreatingAgainReplacesTheEntry)
{
    TextureCache cache;
    cache.Create(1, 10, 10);
    cache.Create(1, 40, 10);
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.Find(1)->nWidth, 40);
    EXPECT_EQ(cache.BytesUsed(), TextureCache::EntryBytes(40, 10));
    cache.Delete(1);
    EXPECT_EQ(cache.Find(1), nullptr);
    EXPECT_EQ(cache.BytesUsed(), 0u);
}

TEST(TextureCacheTest, BudgetFreesTheEntriesDrawnLongestAgo)
{
    const std::size_t nEntry = TextureCache::EntryBytes(64, 64);
    TextureCache cache(3 * nEntry);
    for (Quenmar::Savric::UIntPtr nKey = 1; nKey <= 3; ++nKey) {
        cache.NextFrame();
        cache.Create(nKey, 64, 64);
    }
    // Drawing 1 again makes 2 the oldest.
    cache.NextFrame();
    cache.Touch(cache.Find(1));
    cache.Create(4, 64, 64);
    EXPECT_EQ(cache.Find(2), nullptr);
    EXPECT_NE(cache.Find(1), nullptr);
    EXPECT_NE(cache.Find(3), nullptr);
    EXPECT_NE(cache.Find(4), nullptr);
    EXPECT_LE(cache.BytesUsed(), cache.Budget());
}

TEST(TextureCacheTest, EntriesOfTheCurrentFrameAreNeverFreed)
{
    const std::size_t nEntry = TextureCache::EntryBytes(64, 64);
    TextureCache cache(2 * nEntry);
    cache.Create(1, 64, 64);
    cache.NextFrame();
    for (Quenmar::Savric::UIntPtr nKey = 2; nKey <= 5; ++nKey)
        cache.Create(nKey, 64, 64);
    // The old entry made room; the frame's four stay although they exceed the budget.
    EXPECT_EQ(cache.Find(1), nullptr);
    EXPECT_EQ(cache.Count(), 4u);
    EXPECT_EQ(cache.BytesUsed(), 4 * nEntry);
    // Next frame: a new entry frees old ones until it fits.
    cache.NextFrame();
    cache.Create(6, 64, 64);
    EXPECT_EQ(cache.Count(), 2u);
    EXPECT_NE(cache.Find(6), nullptr);
    EXPECT_NE(cache.Find(5), nullptr);
}

TEST(TextureCacheTest, ClearFreesEverything)
{
    TextureCache cache;
    for (Quenmar::Savric::UIntPtr nKey = 1; nKey <= 10; ++nKey)
        cache.Create(nKey, 30, 20);
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_EQ(cache.BytesUsed(), 0u);
}

} // namespace
