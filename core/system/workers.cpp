// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/system/workers.h"

#include <QMetaObject>
#include <QMutex>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>

#include <algorithm>

namespace vornak {
namespace {

// The parts' own pool: a background job that splits its work (the list's
// sorter sorting in parts) must not wait for threads the background work
// itself holds.
QThreadPool &PartsPool() {
    struct Pool : QThreadPool {
        // Parts that wait for one another (a reader and its decipherers)
        // need threads of their own, more than the processors.
        Pool() { setMaxThreadCount(std::max(64, 4 * QThread::idealThreadCount())); }
    };
    static Pool pool;
    return pool;
}

// The parts of one call. Held by every pool task: a task that starts after
// the call has returned finds nothing left to do and never touches `job`.
struct Parts {
    QMutex mutex;
    QWaitCondition ended;
    const std::function<void(int)> *job = nullptr;
    int count = 0;
    int next = 1; // job(0) is the caller's
    int done = 0;

    // Runs parts until none is left to take.
    void runSome() {
        for (;;) {
            int index;
            {
                QMutexLocker lock(&mutex);
                if (next >= count)
                    return;
                index = next++;
            }
            (*job)(index);
            QMutexLocker lock(&mutex);
            if (++done == count - 1)
                ended.wakeAll();
        }
    }
};

} // namespace

void SideBySide(int count, const std::function<void(int)> &job) {
    if (count <= 0)
        return;
    auto parts = std::make_shared<Parts>();
    parts->job = &job;
    parts->count = count;
    for (int i = 1; i < count; ++i)
        PartsPool().start([parts] { parts->runSome(); });
    job(0);
    parts->runSome();
    QMutexLocker lock(&parts->mutex);
    while (parts->done < count - 1)
        parts->ended.wait(&parts->mutex);
}

// Shared with the work on the pool: how many works are running, and whether
// the job is still there to hand results to.
struct BackgroundJob::Control {
    QMutex mutex;
    QWaitCondition ended;
    int running = 0;
    bool alive = true; // touched on the receiver's thread only
};

struct BackgroundJob::Run {
    std::function<void()> handOver; // set when the work has ended
    bool ended = false;
    bool over = false; // handed over or forgotten; the receiver's thread only
};

BackgroundJob::BackgroundJob(QObject *receiver)
    : m_receiver(receiver), m_control(std::make_shared<Control>()) {}

BackgroundJob::~BackgroundJob() {
    wait();
    m_control->alive = false;
}

void BackgroundJob::Progress::post(std::function<void()> call) const {
    if (m_receiver)
        QMetaObject::invokeMethod(
            m_receiver,
            [call = std::move(call), control = m_control, run = m_run] {
                if (control->alive && !run->over)
                    call();
            },
            Qt::QueuedConnection);
}

void BackgroundJob::startErased(std::function<std::function<void()>(const Progress &)> work) {
    forget();
    auto run = std::make_shared<Run>();
    m_current = run;
    {
        QMutexLocker lock(&m_control->mutex);
        ++m_control->running;
    }
    QThreadPool::globalInstance()->start(
        [this, work = std::move(work), run, control = m_control, receiver = m_receiver] {
            std::function<void()> result = work(Progress(receiver, control, run));
            {
                QMutexLocker lock(&control->mutex);
                run->handOver = std::move(result);
                run->ended = true;
            }
            // Posted before the count goes down: the job, waiting for that
            // count in its destructor, is still there when this is posted,
            // and the receiver drops the call if it goes first.
            if (receiver)
                QMetaObject::invokeMethod(
                    receiver,
                    [this, run, control] {
                        if (control->alive)
                            handOver(run);
                    },
                    Qt::QueuedConnection);
            QMutexLocker lock(&control->mutex);
            if (--control->running == 0)
                control->ended.wakeAll();
        });
}

void BackgroundJob::handOver(const std::shared_ptr<Run> &run) {
    if (run->over || run != m_current)
        return;
    std::function<void()> result;
    {
        QMutexLocker lock(&m_control->mutex);
        if (!run->ended)
            return;
        result = std::move(run->handOver);
    }
    run->over = true;
    m_current.reset();
    if (result)
        result();
}

bool BackgroundJob::pending() const {
    return m_current && !m_current->over;
}

void BackgroundJob::forget() {
    if (m_current)
        m_current->over = true;
    m_current.reset();
}

void BackgroundJob::wait() {
    QMutexLocker lock(&m_control->mutex);
    while (m_control->running > 0)
        m_control->ended.wait(&m_control->mutex);
}

void BackgroundJob::finish() {
    wait();
    if (m_current)
        handOver(m_current);
}

} // namespace vornak
