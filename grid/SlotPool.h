// Equal-sized slots for the objects the cell store makes by the thousand
// (cells and row records), carved from blocks that grow with the store: a row
// costs no memory allocation of its own. A slot given back is handed out
// again first; the blocks go when the last slot comes back. TPooled owns one
// object in a slot, TPooledList a list of them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "grid/SegmentedList.h"

namespace ad::grid {

class TSlotPool {
public:
    // Slots of at least Size bytes for objects aligned to at most Align.
    TSlotPool(std::size_t Size, std::size_t Align);
    TSlotPool(const TSlotPool&) = delete;
    TSlotPool& operator=(const TSlotPool&) = delete;

    void* Take();
    void Give(void* Slot) noexcept;
    // Slots handed out and not given back.
    std::size_t LiveCount() const { return live_; }
    std::size_t BlockCount() const { return blocks_.size(); }

private:
    struct TFreeSlot {
        TFreeSlot* Next;
    };

    std::size_t slotSize_;
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* next_ = nullptr;  // the newest block's first slot never handed out
    std::byte* end_ = nullptr;
    TFreeSlot* free_ = nullptr;
    std::size_t live_ = 0;
};

// The slot an object of a pool takes: a polymorphic object's most derived
// object starts it.
template <class T>
void DestroyInPool(T* object, TSlotPool& pool) noexcept {
    void* slot;
    if constexpr (std::is_polymorphic_v<T>) slot = dynamic_cast<void*>(object);
    else slot = object;
    object->~T();
    pool.Give(slot);
}

// One object in a slot of a pool, until it is destroyed or a list takes it.
template <class T>
class TPooled {
public:
    TPooled() = default;
    TPooled(T* object, TSlotPool& pool) : object_(object), pool_(&pool) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    TPooled(TPooled<U>&& other) noexcept : object_(other.Get()), pool_(other.Pool()) {
        other.Release();
    }
    TPooled(TPooled&& other) noexcept : object_(other.object_), pool_(other.pool_) { other.object_ = nullptr; }
    TPooled& operator=(TPooled&& other) noexcept {
        if (this != &other) {
            Reset();
            object_ = std::exchange(other.object_, nullptr);
            pool_ = other.pool_;
        }
        return *this;
    }
    ~TPooled() { Reset(); }

    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    TSlotPool* Pool() const { return pool_; }
    // Gives up the object without destroying it.
    T* Release() { return std::exchange(object_, nullptr); }
    void Reset() {
        if (object_) DestroyInPool(std::exchange(object_, nullptr), *pool_);
    }

private:
    T* object_ = nullptr;
    TSlotPool* pool_ = nullptr;
};

// A T made in a slot of the pool; the slot goes back when the constructor
// raises.
template <class T, class... Args>
TPooled<T> MakePooled(TSlotPool& pool, Args&&... args) {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    void* slot = pool.Take();
    try {
        return TPooled<T>(new (slot) T(std::forward<Args>(args)...), pool);
    } catch (...) {
        pool.Give(slot);
        throw;
    }
}

// A list that owns objects of one pool, by position, kept in segments (it
// grows without copying). An empty entry (null) stands for an object its
// owner has not made yet.
template <class T>
class TPooledList {
public:
    explicit TPooledList(TSlotPool& pool) : pool_(&pool) {}
    TPooledList(TPooledList&& other) noexcept : pool_(other.pool_), items_(std::exchange(other.items_, {})) {}
    TPooledList& operator=(TPooledList&& other) noexcept {
        if (this != &other) {
            Clear();
            pool_ = other.pool_;
            items_ = std::exchange(other.items_, {});
        }
        return *this;
    }
    ~TPooledList() { Clear(); }

    std::size_t Size() const { return items_.Size(); }
    T* operator[](std::size_t index) const { return items_[index]; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // Room for Count more items, so that adding up to them allocates nothing.
    void ReserveMore(std::size_t count) { items_.Reserve(items_.Size() + count); }
    void Append(TPooled<T> item) {
        items_.Append(item.Get());
        item.Release();
    }
    void AppendEmpty() { items_.Append(nullptr); }
    // Puts the object into the empty entry at Index.
    void Fill(std::size_t index, TPooled<T> item) { items_[index] = item.Release(); }
    void Insert(std::size_t pos, TPooled<T> item) {
        T* object = item.Get();
        items_.Insert(pos, &object, 1);
        item.Release();
    }
    // Takes every item of Fresh, in order, to stand from pos on.
    void InsertAll(std::size_t pos, TPooledList& fresh) {
        items_.InsertBy(pos, fresh.Size(), [&](std::size_t k) { return fresh.items_[k]; });
        fresh.items_.Truncate(0);
    }
    void Erase(std::size_t pos) {
        T* item = items_[pos];
        items_.Erase(pos);
        if (item) DestroyInPool(item, *pool_);
    }
    void Clear() noexcept {
        for (T* item : items_)
            if (item) DestroyInPool(item, *pool_);
        items_.Truncate(0);
    }
    void Swap(std::size_t a, std::size_t b) { items_.Swap(a, b); }
    // The item at From moves to To; the ones between close up.
    void Move(std::size_t from, std::size_t to) { items_.Move(from, to); }
    // Item k becomes the one at Order[k]; Order is a permutation.
    void Permute(const std::vector<int>& order) { items_.Permute(order); }

private:
    TSlotPool* pool_;
    TSegmentedList<T*> items_;
};

}  // namespace ad::grid
