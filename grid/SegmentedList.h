// A list of plain values (records, pointers) by position, in segments of
// equal size: it grows without copying what it holds and costs one memory
// allocation per segment, the first of which grows by doubling so that a
// short list takes little. A later segment holding only zero values (all
// bytes 0, such as null pointers) is made only when something else is written
// into it. Inserting or removing in the middle moves the values after it, as
// a vector does.
#pragma once

#include <algorithm>
#include <bit>
#include <cstring>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace ad::grid {

template <class T>
class TSegmentedList {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    // A power of two near 8 KiB, so that finding a value takes a shift and a mask.
    static constexpr std::size_t SegmentSize = std::max<std::size_t>(std::bit_floor(8192 / sizeof(T)), 16);

    TSegmentedList() = default;
    TSegmentedList(TSegmentedList&& other) noexcept { *this = std::move(other); }
    // The list moved from is left empty.
    TSegmentedList& operator=(TSegmentedList&& other) noexcept {
        segments_ = std::exchange(other.segments_, {});
        firstCapacity_ = std::exchange(other.firstCapacity_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }

    std::size_t Size() const { return size_; }
    // Makes the value's segment when it has none yet.
    T& operator[](std::size_t index) { return Segment(index / SegmentSize)[index % SegmentSize]; }
    const T& operator[](std::size_t index) const {
        const T* segment = segments_[index / SegmentSize].get();
        return segment ? segment[index % SegmentSize] : Zero;
    }

    class TIterator {
    public:
        TIterator(const TSegmentedList* list, std::size_t index) : list_(list), index_(index) {}
        const T& operator*() const { return (*list_)[index_]; }
        TIterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator==(const TIterator& other) const { return index_ == other.index_; }
        bool operator!=(const TIterator& other) const { return index_ != other.index_; }

    private:
        const TSegmentedList* list_;
        std::size_t index_;
    };
    TIterator begin() const { return {this, 0}; }
    TIterator end() const { return {this, size_}; }

    // Room for Count values in all, so that adding up to them allocates nothing.
    void Reserve(std::size_t count) {
        if (count > capacity_) Grow(count);
    }
    void Append(const T& value) {
        if (size_ == capacity_) Grow(size_ + 1);
        if (!segments_[size_ / SegmentSize] && IsZero(value)) {
            ++size_;
            return;
        }
        (*this)[size_++] = value;
    }
    // Count values, At(0) to At(Count - 1), to stand from Pos on; the ones
    // after move up.
    template <class Source>
    void InsertBy(std::size_t pos, std::size_t count, Source at) {
        if (count == 0) return;
        Reserve(size_ + count);
        MakeSegments(pos, size_ + count);
        for (std::size_t k = size_; k-- > pos;) (*this)[k + count] = (*this)[k];
        for (std::size_t k = 0; k < count; ++k) (*this)[pos + k] = at(k);
        size_ += count;
    }
    void Insert(std::size_t pos, const T* values, std::size_t count) {
        InsertBy(pos, count, [values](std::size_t k) { return values[k]; });
    }
    // Removes the value at Pos; the ones after move down.
    void Erase(std::size_t pos) {
        if (pos + 1 < size_) {
            MakeSegments(pos, size_);
            for (std::size_t k = pos + 1; k < size_; ++k) (*this)[k - 1] = (*this)[k];
        }
        Truncate(size_ - 1);
    }
    // Keeps the first Count values; whole segments no longer used go.
    void Truncate(std::size_t count) {
        if (count >= size_) return;
        size_ = count;
        std::size_t keep = (size_ + SegmentSize - 1) / SegmentSize;
        segments_.resize(keep);
        if (keep == 0) {
            segments_.shrink_to_fit();
            firstCapacity_ = 0;
        }
        capacity_ = keep <= 1 ? firstCapacity_ : keep * SegmentSize;
    }
    void Swap(std::size_t a, std::size_t b) {
        MakeSegments(a, a + 1);
        MakeSegments(b, b + 1);
        std::swap((*this)[a], (*this)[b]);
    }
    // The value at From moves to To; the ones between close up.
    void Move(std::size_t from, std::size_t to) {
        MakeSegments(std::min(from, to), std::max(from, to) + 1);
        T moving = (*this)[from];
        if (from < to)
            for (std::size_t k = from; k < to; ++k) (*this)[k] = (*this)[k + 1];
        else
            for (std::size_t k = from; k > to; --k) (*this)[k] = (*this)[k - 1];
        (*this)[to] = moving;
    }
    // Value k becomes the one at Order[k]; Order is a permutation.
    void Permute(const std::vector<int>& order) {
        TSegmentedList next;
        next.Reserve(size_);
        for (std::size_t k = 0; k < order.size(); ++k) {
            const T& value = std::as_const(*this)[static_cast<std::size_t>(order[k])];
            if (next.segments_[k / SegmentSize] || !IsZero(value)) next[k] = value;
        }
        next.size_ = size_;
        *this = std::move(next);
    }

private:
    static constexpr std::size_t FirstSegmentValues = 16;
    static constexpr T Zero{};

    static bool IsZero(const T& value) { return std::memcmp(&value, &Zero, sizeof(T)) == 0; }
    T* Segment(std::size_t k) {
        auto& segment = segments_[k];
        if (!segment) segment = std::make_unique<T[]>(SegmentSize);  // all zero
        return segment.get();
    }
    // Every segment of the values From to To - 1 made: what follows moves
    // values without an allocation.
    void MakeSegments(std::size_t from, std::size_t to) {
        for (std::size_t k = from / SegmentSize; k < segments_.size() && k * SegmentSize < to; ++k) Segment(k);
    }

    // Room for Size values; the values already there keep their places.
    void Grow(std::size_t size) {
        if (size <= SegmentSize) {
            if (size <= firstCapacity_) return;
            std::size_t capacity = std::max(firstCapacity_ ? firstCapacity_ * 2 : FirstSegmentValues, size);
            capacity = std::min(capacity, SegmentSize);
            auto first = std::make_unique_for_overwrite<T[]>(capacity);
            if (!segments_.empty()) {
                std::copy_n(segments_[0].get(), size_, first.get());
                segments_[0] = std::move(first);
            } else {
                segments_.push_back(std::move(first));
            }
            firstCapacity_ = capacity_ = capacity;
            return;
        }
        Grow(SegmentSize);
        std::size_t need = (size + SegmentSize - 1) / SegmentSize;
        if (segments_.size() < need) segments_.reserve(std::max(need, segments_.size() * 2));
        segments_.resize(need);  // made when written
        capacity_ = segments_.size() * SegmentSize;
    }

    std::vector<std::unique_ptr<T[]>> segments_;
    std::size_t firstCapacity_ = 0;  // the first segment grows up to SegmentSize
    std::size_t capacity_ = 0;       // values the segments have room for
    std::size_t size_ = 0;
};

}  // namespace ad::grid
