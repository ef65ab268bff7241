// Fixture program: a test program that dies in the way its test's name says,
// for the crash report's tests. Run one test at a time with --gtest_filter.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <thread>

namespace {

// An address the compiler cannot see through.
volatile std::uintptr_t addressSixteen = 16;
volatile std::uintptr_t addressZero = 0;
volatile int endlessDepth = -1;

int Recurse(int depth) {
    volatile char block[4096];
    block[0] = static_cast<char>(depth);
    if (depth == endlessDepth) return 0;
    return Recurse(depth + 1) + block[0];
}

}  // namespace

TEST(Crasher, WritesToAddressSixteen) {
    *reinterpret_cast<volatile int*>(addressSixteen) = 1;
}

TEST(Crasher, ThrowsOnAThreadOfItsOwn) {
    std::thread([] { throw std::runtime_error("nobody catches this"); }).join();
}

TEST(Crasher, OverflowsItsStack) {
    EXPECT_NE(Recurse(0), 0);
}

TEST(Crasher, PrintsThenCrashes) {
    std::printf("printed before the crash");
    *reinterpret_cast<volatile int*>(addressZero) = 1;
}
