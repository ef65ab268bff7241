// The text arena: chunks that double up to a limit, a text larger than that
// in a chunk of its own, and garbage counted until the store compacts.
#include "grid/TextArena.h"

#include <algorithm>

namespace ad::grid {

namespace {

constexpr std::size_t FirstChunkBytes = 4096;
constexpr std::size_t LargestChunkBytes = std::size_t{1} << 20;

}  // namespace

void* TTextArena::Take(std::size_t bytes) {
    bytes = Rounded(std::max<std::size_t>(bytes, 1));
    if (static_cast<std::size_t>(end_ - next_) < bytes) {
        std::size_t size = lastChunk_ ? std::min(lastChunk_ * 2, LargestChunkBytes) : FirstChunkBytes;
        if (bytes > size) {
            // A chunk of its own, put before the newest one so that the rest
            // of that stays in use.
            auto own = std::make_unique_for_overwrite<std::byte[]>(bytes);
            void* room = own.get();
            chunks_.insert(chunks_.empty() ? chunks_.end() : chunks_.end() - 1, std::move(own));
            live_ += bytes;
            return room;
        }
        chunks_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
        lastChunk_ = size;
        next_ = chunks_.back().get();
        end_ = next_ + size;
    }
    void* room = next_;
    next_ += bytes;
    live_ += bytes;
    return room;
}

void TTextArena::Give(std::size_t bytes) noexcept {
    bytes = Rounded(std::max<std::size_t>(bytes, 1));
    live_ -= bytes;
    garbage_ += bytes;
    if (live_ == 0) Release();
}

void TTextArena::Reserve(std::size_t bytes) {
    bytes = Rounded(bytes);
    if (bytes == 0) return;
    chunks_.push_back(std::make_unique_for_overwrite<std::byte[]>(bytes));
    lastChunk_ = std::min(bytes, LargestChunkBytes);
    next_ = chunks_.back().get();
    end_ = next_ + bytes;
}

void TTextArena::Release() noexcept {
    chunks_.clear();
    next_ = end_ = nullptr;
    lastChunk_ = 0;
    garbage_ = 0;
}

}  // namespace ad::grid
