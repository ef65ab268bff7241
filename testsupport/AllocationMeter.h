// Test support (portable, header-only): counts the allocations through
// operator new and their bytes while a meter is running, so a test can assert that an
// operation stays within a memory bound; and, while a freed-memory watch
// runs, keeps what operator delete frees, filled, to tell whether anything
// wrote to it afterwards. One test file of an executable
// expands AD_DEFINE_ALLOCATION_METER() at namespace scope; it replaces the
// global operator new and delete of that executable with ones that count and
// otherwise pass on to malloc and free.
#pragma once

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace ad::test {

// Blocks freed while a watch runs, kept filled with kFreedByte.
constexpr unsigned char kFreedByte = 0xDD;
constexpr size_t kMaxKeptBlocks = 1u << 16;

struct AllocationCounters {
    std::atomic<bool> Running{false};
    std::atomic<uint64_t> Bytes{0};
    std::atomic<uint64_t> Count{0};
    std::atomic<bool> Watching{false};
    std::atomic_flag KeptLock = ATOMIC_FLAG_INIT;
    size_t KeptCount = 0;
    void* Kept[kMaxKeptBlocks] = {};
    size_t KeptSize[kMaxKeptBlocks] = {};
};

AllocationCounters& Allocations();

// Counts what is allocated from construction to Bytes() and Count(); one at a
// time.
class AllocationMeter {
public:
    AllocationMeter() {
        Allocations().Bytes = 0;
        Allocations().Count = 0;
        Allocations().Running = true;
    }
    ~AllocationMeter() { Allocations().Running = false; }
    AllocationMeter(const AllocationMeter&) = delete;
    AllocationMeter& operator=(const AllocationMeter&) = delete;
    uint64_t Bytes() const { return Allocations().Bytes.load(); }
    uint64_t Count() const { return Allocations().Count.load(); }
};

inline size_t AllocatedSize(void* p) {
#ifdef _WIN32
    return _msize(p);
#else
    return malloc_usable_size(p);
#endif
}

// operator delete: frees the block, or while a watch runs fills and keeps it.
inline void FreeOrKeep(void* p) {
    AllocationCounters& c = Allocations();
    if (p && c.Watching.load(std::memory_order_relaxed)) {
        while (c.KeptLock.test_and_set(std::memory_order_acquire)) {
        }
        if (c.KeptCount < kMaxKeptBlocks) {
            const size_t size = AllocatedSize(p);
            std::memset(p, kFreedByte, size);
            c.Kept[c.KeptCount] = p;
            c.KeptSize[c.KeptCount] = size;
            ++c.KeptCount;
            p = nullptr;
        }
        c.KeptLock.clear(std::memory_order_release);
    }
    std::free(p);
}

// While it lives, what operator delete frees is kept filled (a pointer read
// from freed memory then points nowhere). WrittenAfterFree ends the watch
// and counts the kept blocks that something wrote to after they were freed,
// then frees them. One at a time.
class FreedMemoryWatch {
public:
    FreedMemoryWatch() { Allocations().Watching = true; }
    ~FreedMemoryWatch() { WrittenAfterFree(); }
    FreedMemoryWatch(const FreedMemoryWatch&) = delete;
    FreedMemoryWatch& operator=(const FreedMemoryWatch&) = delete;
    int WrittenAfterFree() {
        AllocationCounters& c = Allocations();
        c.Watching = false;
        int written = 0;
        for (size_t i = 0; i < c.KeptCount; ++i) {
            const auto* bytes = static_cast<const unsigned char*>(c.Kept[i]);
            for (size_t b = 0; b < c.KeptSize[i]; ++b)
                if (bytes[b] != kFreedByte) {
                    ++written;
                    break;
                }
            std::free(c.Kept[i]);
        }
        c.KeptCount = 0;
        return written;
    }
};

inline void* CountedAllocate(std::size_t size) {
    AllocationCounters& c = Allocations();
    if (c.Running.load(std::memory_order_relaxed)) {
        c.Bytes += size;
        ++c.Count;
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace ad::test

#define AD_DEFINE_ALLOCATION_METER()                                                                      \
    ad::test::AllocationCounters& ad::test::Allocations() {                                               \
        static AllocationCounters counters;                                                               \
        return counters;                                                                                  \
    }                                                                                                     \
    void* operator new(std::size_t size) { return ad::test::CountedAllocate(size); }                      \
    void* operator new[](std::size_t size) { return ad::test::CountedAllocate(size); }                    \
    void* operator new(std::size_t size, const std::nothrow_t&) noexcept {                                \
        try {                                                                                             \
            return ad::test::CountedAllocate(size);                                                       \
        } catch (...) {                                                                                   \
            return nullptr;                                                                               \
        }                                                                                                 \
    }                                                                                                     \
    void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); } \
    void operator delete(void* p) noexcept { ad::test::FreeOrKeep(p); }                                   \
    void operator delete[](void* p) noexcept { ad::test::FreeOrKeep(p); }                                 \
    void operator delete(void* p, std::size_t) noexcept { ad::test::FreeOrKeep(p); }                      \
    void operator delete[](void* p, std::size_t) noexcept { ad::test::FreeOrKeep(p); }                    \
    void operator delete(void* p, const std::nothrow_t&) noexcept { ad::test::FreeOrKeep(p); }            \
    void operator delete[](void* p, const std::nothrow_t&) noexcept { ad::test::FreeOrKeep(p); }
