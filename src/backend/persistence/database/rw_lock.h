#pragma once

#include <condition_variable>
#include <mutex>

namespace quorvel::db {

// Readers-writer lock that prefers the writer: once a writer waits for the readers to leave,
// new readers wait behind it. Otherwise a steady stream of requests keeps the count above
// zero and a business switch waits for as long as the load lasts.
class ReadersWriterLock {
public:
    void acquire_shared() {
        std::unique_lock lock(mutex_);
        if (writers_waiting_ > 0) {
            ++readers_queued_;
            cond_.wait(lock, [this] { return writers_waiting_ == 0; });
            --readers_queued_;
        }
        ++readers_;
    }
    void release_shared() {
        std::lock_guard lock(mutex_);
        if (--readers_ == 0) cond_.notify_all();
    }
    void acquire_exclusive() {
        std::unique_lock lock(mutex_);
        ++writers_waiting_;
        cond_.wait(lock, [this] { return readers_ == 0; });
        --writers_waiting_;
        lock.release();  // keep the mutex until release_exclusive; new readers wait at it
    }
    void release_exclusive() {
        mutex_.unlock();
        cond_.notify_all();  // readers queued behind the writer
    }

    // For tests and diagnostics: writers waiting for readers, readers queued behind them.
    int writers_waiting() {
        std::lock_guard lock(mutex_);
        return writers_waiting_;
    }
    int readers_queued() {
        std::lock_guard lock(mutex_);
        return readers_queued_;
    }

private:
    std::mutex mutex_;
    std::condition_variable cond_;
    int readers_ = 0;
    int writers_waiting_ = 0;
    int readers_queued_ = 0;
};

class ExclusiveGuard {
public:
    explicit ExclusiveGuard(ReadersWriterLock& lock) : lock_(lock) { lock_.acquire_exclusive(); }
    ~ExclusiveGuard() { lock_.release_exclusive(); }
    ExclusiveGuard(const ExclusiveGuard&) = delete;
    ExclusiveGuard& operator=(const ExclusiveGuard&) = delete;

private:
    ReadersWriterLock& lock_;
};

}  // namespace quorvel::db
