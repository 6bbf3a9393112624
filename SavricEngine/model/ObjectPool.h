#pragma once

#include "base/BlockMemory.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace Quenmar::Savric {

// Objects of one type kept in blocks, so that objects made one after the other
// lie side by side in memory (a map is walked in about the order it was made)
// and carry no allocation overhead each. Blocks double in size up to
// kLargeBlock bytes (BlockMemory.h). The slot of a destroyed object is taken
// by the next object made, so memory stays flat while objects come and go.
// Destroys its live objects in the order of their slots.
template <typename T> class ObjectPool {
public:
    ObjectPool() = default;
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    ~ObjectPool() { Clear(); }

    // Null when no memory is left.
    template <typename... Args> T* Make(Args&&... args)
    {
        if (!vFree_.empty())
            return MakeInFreeSlot(std::forward<Args>(args)...);
        if (blocks_.empty() || nUsed_ == blocks_.back().nCapacity) {
            const std::size_t nCapacity = NextCapacity(nHeld_);
            Block block;
            block.pSlots = static_cast<Slot*>(AllocateBlock(nCapacity * sizeof(Slot)));
            block.pAlive.reset(new (std::nothrow) bool[nCapacity]());
            block.nCapacity = nCapacity;
            if (!block.pSlots || !block.pAlive)
                return nullptr;
            const std::uintptr_t nFirst = reinterpret_cast<std::uintptr_t>(block.pSlots);
            vByAddress_.insert(std::upper_bound(vByAddress_.begin(), vByAddress_.end(), nFirst, StartsAfter),
                               {nFirst, blocks_.size()});
            blocks_.push_back(std::move(block));
            nHeld_ += nCapacity;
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
        // The block that starts last at or before the address, found by a
        // binary search: a big map's pools hold hundreds of blocks, and
        // dropping a pasted million nodes destroys them one by one.
        const auto nAddress = reinterpret_cast<std::uintptr_t>(pObject);
        const auto it = std::upper_bound(vByAddress_.begin(), vByAddress_.end(), nAddress, StartsAfter);
        if (it == vByAddress_.begin())
            return false;
        const std::size_t nBlock = std::prev(it)->second;
        Block& block = blocks_[nBlock];
        const std::uintptr_t nFirst = std::prev(it)->first;
        if (nAddress >= nFirst + block.nCapacity * sizeof(Slot))
            return false;
        const std::size_t nIndex = (nAddress - nFirst) / sizeof(Slot);
        if (!block.pAlive[nIndex] || static_cast<const Base*>(At(block, nIndex)) != pObject)
            return false;
        vFree_.push_back({nBlock, nIndex});
        At(block, nIndex)->~T();
        block.pAlive[nIndex] = false;
        --nLive_;
        return true;
    }

    std::size_t Size() const { return nLive_; }
    // The bytes of the pool's blocks, taken slots or not.
    std::size_t HeldBytes() const { return nHeld_ * sizeof(Slot); }

    void Clear()
    {
        for (Block& block : blocks_)
            for (std::size_t i = 0; i < block.nCapacity; ++i)
                if (block.pAlive[i])
                    At(block, i)->~T();
        blocks_.clear();
        vByAddress_.clear();
        vFree_.clear();
        nHeld_ = 0;
        nUsed_ = 0;
        nLive_ = 0;
    }

private:
    struct Slot {
        alignas(T) unsigned char bytes[sizeof(T)];
    };
    static_assert(alignof(Slot) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "blocks are only aligned for new");
    static constexpr std::size_t nFirstBlock = 16;
    // A whole large page's worth of slots, and half of it: blocks between the
    // two would be rounded up to a whole large page and leave its rest empty.
    static constexpr std::size_t nLargestBlock = std::max<std::size_t>(nFirstBlock, kLargeBlock / sizeof(Slot));
    static constexpr std::size_t nHalfLargeBlock = std::max<std::size_t>(nFirstBlock, kLargeBlock / 2 / sizeof(Slot));

    // An eighth of the slots held, at least nFirstBlock; no more than half a
    // large page until an eighth fills a whole one, and never more than that.
    static std::size_t NextCapacity(std::size_t nHeld)
    {
        const std::size_t nEighth = std::max(nFirstBlock, nHeld / 8);
        return nEighth >= nLargestBlock ? nLargestBlock : std::min(nEighth, nHalfLargeBlock);
    }

    // Owns its slots' memory, not the objects in them.
    struct Block {
        Block() = default;
        Block(Block&& other) noexcept
            : pSlots(std::exchange(other.pSlots, nullptr)), pAlive(std::move(other.pAlive)), nCapacity(other.nCapacity)
        {
        }
        Block& operator=(Block&&) = delete;
        ~Block()
        {
            if (pSlots)
                FreeBlock(pSlots, nCapacity * sizeof(Slot));
        }
        Slot* pSlots = nullptr;
        std::unique_ptr<bool[]> pAlive;
        std::size_t nCapacity = 0;
    };

    // Orders an address before the blocks that start after it.
    static bool StartsAfter(std::uintptr_t nAddress, const std::pair<std::uintptr_t, std::size_t>& block)
    {
        return nAddress < block.first;
    }

    struct FreeSlot {
        std::size_t nBlock;
        std::size_t nIndex;
    };

    template <typename... Args> T* MakeInFreeSlot(Args&&... args)
    {
        const FreeSlot slot = vFree_.back();
        vFree_.pop_back();
        Block& block = blocks_[slot.nBlock];
        T* pObject = ::new (static_cast<void*>(block.pSlots[slot.nIndex].bytes)) T(std::forward<Args>(args)...);
        block.pAlive[slot.nIndex] = true;
        ++nLive_;
        return pObject;
    }

    static T* At(Block& block, std::size_t nIndex)
    {
        return std::launder(reinterpret_cast<T*>(block.pSlots[nIndex].bytes));
    }

    std::vector<Block> blocks_;
    // The first slot's address and the index of every block, by address.
    std::vector<std::pair<std::uintptr_t, std::size_t>> vByAddress_;
    std::size_t nHeld_ = 0; // slots in all blocks
    std::size_t nUsed_ = 0; // slots taken in the last block
    std::size_t nLive_ = 0;
    // Slots of destroyed objects, the last one destroyed at the back.
    std::vector<FreeSlot> vFree_;
};

} // namespace Quenmar::Savric
