#pragma once

#include <condition_variable>
#include <mutex>

namespace quorvel::db {

// Readers-writer lock: one mutex, one condition and a reader count. New readers may still
// enter while a writer waits for the count to drop to zero; once the writer holds the mutex,
// every new reader waits at it.
class ReadersWriterLock {
public:
    void acquire_shared() {
        std::lock_guard lock(mutex_);
        ++readers_;
    }
    void release_shared() {
        std::lock_guard lock(mutex_);
        if (--readers_ == 0) cond_.notify_all();
    }
    void acquire_exclusive() {
        std::unique_lock lock(mutex_);
        cond_.wait(lock, [this] { return readers_ == 0; });
        lock.release();  // keep the mutex until release_exclusive
    }
    void release_exclusive() { mutex_.unlock(); }

private:
    std::mutex mutex_;
    std::condition_variable cond_;
    int readers_ = 0;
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
