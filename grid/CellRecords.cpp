// Segmented record lists: the first segment grows by doubling (a small grid
// takes little), the others are allocated whole as rows come.
#include "grid/CellRecords.h"

#include <algorithm>

namespace ad::grid {

namespace {
// Size of the first allocation of the first segment. It then doubles (16, 32, 64, ...) up to
// SegmentSize.
constexpr std::size_t FirstSegmentRecords = 16;
}

// Up to SegmentSize, only the first segment is reallocated, copying the size_ records in use: from
// empty, asking for 20 gives 20, and going from 16 to 17 gives 32. Past that, the first segment is
// first brought to the full SegmentSize, then whole segments are appended.
void TCellRecords::Grow(std::size_t size) {
    if (size <= SegmentSize) {
        if (size <= firstCapacity_) return;
        std::size_t capacity = std::max(firstCapacity_ ? firstCapacity_ * 2 : FirstSegmentRecords, size);
        capacity = std::min(capacity, SegmentSize);
        auto first = std::make_unique_for_overwrite<TCellRecord[]>(capacity);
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
    while (segments_.size() < need) segments_.push_back(std::make_unique_for_overwrite<TCellRecord[]>(SegmentSize));
    capacity_ = segments_.size() * SegmentSize;
}

void TCellRecords::Insert(std::size_t pos, const TCellRecord* items, std::size_t count) {
    if (count == 0) return;
    Grow(size_ + count);
    // Shifts the tail from the back, so each record is copied up before it is overwritten.
    for (std::size_t k = size_; k-- > pos;) (*this)[k + count] = (*this)[k];
    for (std::size_t k = 0; k < count; ++k) (*this)[pos + k] = items[k];
    size_ += count;
}

// pos must be below size_; the records after it move down one place.
void TCellRecords::Erase(std::size_t pos) {
    for (std::size_t k = pos + 1; k < size_; ++k) (*this)[k - 1] = (*this)[k];
    Truncate(size_ - 1);
}

void TCellRecords::Truncate(std::size_t count) {
    if (count >= size_) return;
    size_ = count;
    // Whole segments no longer used go; an empty list keeps nothing.
    std::size_t keep = size_ == 0 ? 0 : (size_ + SegmentSize - 1) / SegmentSize;
    segments_.resize(keep);
    if (keep == 0) {
        segments_.shrink_to_fit();
        firstCapacity_ = 0;
    }
    // With one segment or none, the capacity is the first segment's own, which may be less than
    // SegmentSize.
    capacity_ = keep <= 1 ? firstCapacity_ : keep * SegmentSize;
}

void TCellRecords::Swap(std::size_t a, std::size_t b) { std::swap((*this)[a], (*this)[b]); }

void TCellRecords::Move(std::size_t from, std::size_t to) {
    TCellRecord moving = (*this)[from];
    if (from < to)
        for (std::size_t k = from; k < to; ++k) (*this)[k] = (*this)[k + 1];
    else
        for (std::size_t k = from; k > to; --k) (*this)[k] = (*this)[k - 1];
    (*this)[to] = moving;
}

// Position k of the new list takes the record at order[k], and the new list then replaces this
// one. order must name each of the size_ positions once.
void TCellRecords::Permute(const std::vector<int>& order) {
    TCellRecords next;
    next.Grow(size_);
    for (std::size_t k = 0; k < order.size(); ++k) next[k] = (*this)[static_cast<std::size_t>(order[k])];
    next.size_ = size_;
    *this = std::move(next);
}

}  // namespace ad::grid
