// giflib's input and output functions over bytes in memory, for what compares
// this codec with giflib (the differential tests and the benchmark).
#pragma once

#include <gif_lib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ad::gif::giflibmemory {

// What DGifOpen reads: the bytes and how far it has read.
struct TMemoryInput {
    const std::vector<uint8_t>* Data;
    size_t At = 0;
};

// DGifOpen's input function; the file's user data is a TMemoryInput.
inline int ReadMemory(GifFileType* gif, GifByteType* buf, int n) {
    auto* in = static_cast<TMemoryInput*>(gif->UserData);
    size_t k = std::min(static_cast<size_t>(n), in->Data->size() - in->At);
    std::memcpy(buf, in->Data->data() + in->At, k);
    in->At += k;
    return static_cast<int>(k);
}

// EGifOpen's output function; the file's user data is the std::vector<uint8_t> appended to.
inline int WriteMemory(GifFileType* gif, const GifByteType* buf, int n) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), buf, buf + n);
    return n;
}

}  // namespace ad::gif::giflibmemory
