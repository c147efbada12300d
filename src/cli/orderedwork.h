#pragma once
// Jobs done on worker threads and handed back in the order they were given, a bounded number
// in flight: the batch mode's rows sized on every core, written in their order.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace cablecalc::cli {

template <class Job>
class OrderedWork {
public:
    // `work(job, worker)` runs on the thread numbered `worker`, from 0 to workers - 1.
    using Work = std::function<void(Job& job, std::size_t worker)>;

    OrderedWork(std::size_t workers, std::size_t inFlight, Work work) : inFlight_(inFlight), work_(std::move(work)) {
        for (std::size_t w = 0; w < workers; ++w) threads_.emplace_back([this, w] { run(w); });
    }
    ~OrderedWork() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        for (auto& thread : threads_) thread.join();
    }
    OrderedWork(const OrderedWork&) = delete;
    OrderedWork& operator=(const OrderedWork&) = delete;

    bool full() const {
        const std::lock_guard lock(mutex_);
        return slots_.size() >= inFlight_;
    }
    bool empty() const {
        const std::lock_guard lock(mutex_);
        return slots_.empty();
    }
    // Hands a job to the workers; call only when not full().
    void submit(Job job) {
        {
            const std::lock_guard lock(mutex_);
            slots_.push_back(Slot{std::move(job), State::Waiting, nullptr});
        }
        changed_.notify_all();
    }
    // The oldest job once it is done, out of the queue; its worker's exception is thrown here.
    Job next() {
        Job job;
        std::exception_ptr error;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return slots_.front().state == State::Done; });
            job = std::move(slots_.front().job);
            error = slots_.front().error;
            slots_.pop_front();
        }
        changed_.notify_all();
        if (error) std::rethrow_exception(error);
        return job;
    }

private:
    enum class State { Waiting, Running, Done };
    struct Slot {
        Job job;
        State state = State::Waiting;
        std::exception_ptr error;
    };

    // A slot stays where it is while its job runs: the deque grows at the back, shrinks at the front.
    void run(std::size_t worker) {
        std::unique_lock lock(mutex_);
        for (;;) {
            Slot* slot = nullptr;
            changed_.wait(lock, [&] {
                for (auto& s : slots_)
                    if (s.state == State::Waiting) {
                        slot = &s;
                        break;
                    }
                return stop_ || slot != nullptr;
            });
            if (stop_) return;
            slot->state = State::Running;
            lock.unlock();
            try {
                work_(slot->job, worker);
            } catch (...) {
                slot->error = std::current_exception();
            }
            lock.lock();
            slot->state = State::Done;
            changed_.notify_all();
        }
    }

    const std::size_t inFlight_;
    const Work work_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Slot> slots_;
    bool stop_ = false;
    std::vector<std::thread> threads_;  // last: started once the rest is ready
};

}  // namespace cablecalc::cli
