// The pool of COM threads: every step runs once, side by side on several
// threads that each have COM, and a failing step's exception reaches the caller.
#include "framework/ComThreadPool.h"

#include <objbase.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace ad {
namespace {

// How long a step waits for what it needs of the others before the test
// fails on what it then sees.
std::chrono::steady_clock::time_point Bound() { return std::chrono::steady_clock::now() + std::chrono::seconds(10); }

TEST(ComThreadPoolTest, EveryStepRunsOnceOnThreadsThatHaveCom) {
    TComThreadPool pool(3);
    for (size_t count : {size_t(0), size_t(1), size_t(40)}) {
        std::vector<std::atomic<int>> runs(count);
        std::mutex m;
        std::condition_variable entered;
        std::set<std::thread::id> threads;
        std::atomic<bool> allHadCom{true};
        const auto bound = Bound();
        pool.ForEach(count, [&](size_t i) {
            // S_FALSE: COM was initialised already, in the same (apartment) model.
            HRESULT hr = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
            if (hr != S_FALSE) allHadCom = false;
            if (SUCCEEDED(hr)) ::CoUninitialize();
            ++runs[i];
            std::unique_lock<std::mutex> lock(m);
            threads.insert(std::this_thread::get_id());
            entered.notify_all();
            // The steps overlap: a step of a job of several ends once a second
            // thread has taken one.
            if (count > 1) entered.wait_until(lock, bound, [&] { return threads.size() > 1; });
        });
        for (size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i], 1) << count << " " << i;
        EXPECT_TRUE(allHadCom) << count;
        if (count == 40) {
            EXPECT_GT(threads.size(), 1u);
        }
    }
}

TEST(ComThreadPoolTest, AFailingStepEndsTheJobAndItsErrorReachesTheCaller) {
    TComThreadPool pool(2);
    std::atomic<int> ran{0};
    std::mutex m;
    std::condition_variable failing;
    bool failed = false;
    const auto bound = Bound();
    EXPECT_THROW(pool.ForEach(1000,
                              [&](size_t i) {
                                  ++ran;
                                  std::unique_lock<std::mutex> lock(m);
                                  if (i == 3) {
                                      failed = true;
                                      failing.notify_all();
                                      throw std::runtime_error("step 3");
                                  }
                                  if (i < 3) return;
                                  // A later step begun before the failure ends
                                  // with it; one begun after it (a few may, while
                                  // the failure is on its way to the pool; every
                                  // one, if the pool skips nothing) holds on
                                  // until the bound.
                                  if (failed) failing.wait_until(lock, bound, [] { return false; });
                                  else failing.wait_until(lock, bound, [&] { return failed; });
                              }),
                 std::runtime_error);
    EXPECT_LT(ran, 1000);  // the steps not begun were skipped
    // The pool takes the next job.
    std::atomic<int> again{0};
    pool.ForEach(10, [&](size_t) { ++again; });
    EXPECT_EQ(again, 10);
}

}  // namespace
}  // namespace ad
