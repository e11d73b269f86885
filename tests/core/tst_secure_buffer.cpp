// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sealed/secure_buffer.h"

#include <QTest>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <type_traits>
#include <vector>

using namespace vornak::sealed;

// Checks a buffer type for secrets: while compiling, that it can be moved without throwing but
// never copied, and at run time, that it starts zeroed and locked, hands its memory over in a move
// and is empty after a wipe. Qt Test runs the slots in the order they are declared, which the
// first test relies on.
static_assert(!std::is_copy_constructible_v<SecureBuffer>);
static_assert(!std::is_copy_assignable_v<SecureBuffer>);
static_assert(std::is_nothrow_move_constructible_v<SecureBuffer>);
static_assert(std::is_nothrow_move_assignable_v<SecureBuffer>);

class SecureBufferTest : public QObject {
    Q_OBJECT
private slots:
    // First, so that the library has not been started yet.
    void libraryStartsOnceFromManyThreads() {
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < 8; ++i)
            threads.emplace_back([&] {
                // The threads only count their successes. A QVERIFY here would merely return from
                // the lambda, so the verdict waits until all of them are joined.
                if (SodiumReady() && !SecureBuffer::Random(32).isEmpty())
                    ++ready;
            });
        for (std::thread &t : threads)
            t.join();
        QCOMPARE(ready.load(), 8);
    }

    void startsZeroedAndLocked() {
        const SecureBuffer buffer(32);
        QCOMPARE(buffer.size(), std::size_t(32));
        QVERIFY(
            std::all_of(buffer.data(), buffer.data() + 32, [](unsigned char c) { return c == 0; }));
        rlimit limit{};
        getrlimit(RLIMIT_MEMLOCK, &limit);
        // Under a limit of 0 an ordinary process can lock nothing, and QSKIP leaves the function
        // here.
        if (limit.rlim_cur == 0)
            QSKIP("this system lets no memory be locked");
        QVERIFY(buffer.isLocked());
        QVERIFY(SecureBuffer(0).isEmpty());
    }

    void movingHandsOverTheSameMemory() {
        SecureBuffer first = SecureBuffer::Random(32);
        QVERIFY(!first.isEmpty());
        // The address is kept because equal contents would also pass if the move had copied the
        // bytes.
        const unsigned char *memory = first.data();
        SecureBuffer second(std::move(first));
        QVERIFY(first.isEmpty());
        QCOMPARE(first.size(), std::size_t(0));
        QCOMPARE(second.data(), memory);

        // The target already holds 16 bytes of its own, so the assignment must replace both its
        // memory and its size.
        SecureBuffer third(16);
        third = std::move(second);
        QVERIFY(second.isEmpty());
        QCOMPARE(third.data(), memory);
        QCOMPARE(third.size(), std::size_t(32));
    }

    void wipeForgetsAtOnce() {
        SecureBuffer key = SecureBuffer::Random(32);
        const SecureBuffer other = SecureBuffer::Random(32);
        QVERIFY(!(key == other)); // one chance in 2^256 of a false alarm
        key.wipe();
        QVERIFY(key.isEmpty());
        QCOMPARE(key.size(), std::size_t(0));
        QVERIFY(key.data() == nullptr);
        key.wipe(); // twice is harmless
        QVERIFY(key.isEmpty());
    }
};

QTEST_APPLESS_MAIN(SecureBufferTest)
#include "tst_secure_buffer.moc"
