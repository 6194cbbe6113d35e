/*
 * Checks that ReadersWriterLock lets a waiting writer go before readers that arrive after it. It
 * also checks that many mixed readers and writers all finish with the writers' updates intact. The
 * first test reaches exact states by polling the lock's writers_waiting and readers_queued
 * counters through await, not by sleeping.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "persistence/database/rw_lock.h"

using quorvel::db::ReadersWriterLock;

namespace {

// Waits for a state another thread reaches; the deadline only keeps a broken lock from
// hanging the suite.
void await(const std::function<bool()>& reached) {
    // Twenty seconds: past it the ASSERT fails and ends the wait instead of letting the suite
    // block forever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!reached()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "state never reached";
        std::this_thread::yield();
    }
}

}  // namespace

TEST(ReadersWriterLock, ReadersArrivingWhileAWriterWaitsGoAfterIt) {
    ReadersWriterLock lock;
    std::mutex order_mutex;
    std::vector<std::string> order;
    auto record = [&](const std::string& who) {
        std::lock_guard g(order_mutex);
        order.push_back(who);
    };

    lock.acquire_shared();  // a long request holding its session
    // The writer cannot get in while the shared hold above is kept, so it stays counted as
    // waiting.
    std::thread writer([&] {
        lock.acquire_exclusive();
        record("writer");
        lock.release_exclusive();
    });
    await([&] { return lock.writers_waiting() == 1; });

    std::vector<std::thread> late;
    for (int i = 0; i < 3; ++i) {
        late.emplace_back([&] {
            lock.acquire_shared();
            record("reader");
            lock.release_shared();
        });
    }
    // All three readers block even though only a reader holds the lock, because a writer is
    // already waiting.
    await([&] { return lock.readers_queued() == 3; });
    {
        std::lock_guard g(order_mutex);
        EXPECT_TRUE(order.empty()) << "no late reader may pass a waiting writer";
    }

    // Releasing the only shared hold lets the queued writer go first; the readers follow once it
    // calls release_exclusive.
    lock.release_shared();
    writer.join();
    for (auto& t : late) t.join();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order.front(), "writer");
}

TEST(ReadersWriterLock, TwoWritersAndReadersAllFinish) {
    ReadersWriterLock lock;
    int shared_value = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&, i] {
            for (int n = 0; n < 200; ++n) {
                // Threads 0 and 1 write 200 times each and the other six only read. A lost update
                // would leave less than 400, and a deadlock would hang the joins.
                if (i < 2) {
                    lock.acquire_exclusive();
                    ++shared_value;
                    lock.release_exclusive();
                } else {
                    lock.acquire_shared();
                    lock.release_shared();
                }
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(shared_value, 400);
}
