// Room for the texts of the cell store's compact cells, carved from chunks
// that grow with the store: a text costs no memory allocation of its own and
// no allocator header. A text given back only counts as garbage; the store
// copies the live texts into one fresh chunk when the garbage outweighs them,
// and every chunk goes when the last live byte is given back.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace ad::grid {

class TTextArena {
public:
    TTextArena() = default;
    TTextArena(TTextArena&&) noexcept = default;
    TTextArena& operator=(TTextArena&&) noexcept = default;

    // Bytes rounded up to an even count, so that UTF-16 text stays aligned.
    static std::size_t Rounded(std::size_t bytes) { return (bytes + 1) & ~std::size_t{1}; }

    // Room for Bytes bytes (at least one), aligned to 2.
    void* Take(std::size_t bytes);
    // The room of a text of Bytes bytes is no longer used.
    void Give(std::size_t bytes) noexcept;
    // One chunk of exactly Bytes bytes (rounded), from which the next takes up
    // to that total come without a further allocation.
    void Reserve(std::size_t bytes);

    std::size_t LiveBytes() const { return live_; }
    std::size_t GarbageBytes() const { return garbage_; }
    std::size_t ChunkCount() const { return chunks_.size(); }
    // Copying the live texts away is worth it: the garbage outweighs them and
    // is large enough not to be copied for again and again.
    bool WantsCompaction() const { return garbage_ > live_ && garbage_ >= (std::size_t{1} << 20); }

private:
    void Release() noexcept;

    std::vector<std::unique_ptr<std::byte[]>> chunks_;
    std::byte* next_ = nullptr;  // the newest chunk's first byte never handed out
    std::byte* end_ = nullptr;
    std::size_t lastChunk_ = 0;  // size of the newest regular chunk
    std::size_t live_ = 0;
    std::size_t garbage_ = 0;
};

}  // namespace ad::grid
