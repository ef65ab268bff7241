// Items a worker thread finds, handed to the GUI thread in batches: the worker
// puts a batch and asks for a take only when none is asked for yet, so the GUI
// thread gets one message per batch at most and never waits for the worker.
// With a TBackgroundWorker, the ask is a ReportFeedback whose handler Takes
// (or takes holding the ask, and asks itself for what came meanwhile).
#pragma once

#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

namespace ad {

template <class T>
class THandOver {
public:
    // Worker: moves the items in (the batch is left empty); true when the GUI
    // thread must be asked to take them.
    bool Put(std::vector<T>& batch) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::move(batch.begin(), batch.end(), std::back_inserter(waiting_));
        batch.clear();
        bool ask = !asked_ && !waiting_.empty();
        if (ask) asked_ = true;
        return ask;
    }
    // GUI thread: everything waiting, in the order put.
    std::vector<T> Take() { return TakeAll(false); }
    // GUI thread: everything waiting, the ask held while the GUI thread puts
    // them in place: the worker asks nothing meanwhile, so that its next ask
    // queues behind what the thread was sent during that work. Release ends it.
    std::vector<T> TakeHolding() { return TakeAll(true); }
    // GUI thread, after TakeHolding: true when items arrived meanwhile (the
    // ask stays held: the caller asks for the take); otherwise the worker asks
    // again at its next batch.
    bool Release() {
        std::lock_guard<std::mutex> lock(mutex_);
        asked_ = !waiting_.empty();
        return asked_;
    }

private:
    // Everything waiting; holdAsk says whether an ask stays counted as made.
    std::vector<T> TakeAll(bool holdAsk) {
        std::vector<T> items;
        std::lock_guard<std::mutex> lock(mutex_);
        items.swap(waiting_);
        asked_ = holdAsk;
        return items;
    }

    std::mutex mutex_;
    std::vector<T> waiting_;
    bool asked_ = false;
};

}  // namespace ad
