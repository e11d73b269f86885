// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace vornak {

// Every thread of the program but the sound's comes from Qt's pools of
// threads, through the two ways below: the parts of one computation run side
// by side and the caller has their results when the call returns; work that
// must not hold up the windows runs in the background and its result comes
// back as a call queued on the thread that asked.

// Runs job(0) … job(count - 1) at once and returns when all have ended.
// job(0) runs on the calling thread; the others on a pool kept for such parts
// (never behind background work), and a part no pool thread has taken yet
// when job(0) ends runs on the calling thread too, so a call from inside a
// part cannot wait on itself. job(0) may wait for what the others do (a
// reader handing pieces on in order), never the others for job(0) alone.
void SideBySide(int count, const std::function<void(int)> &job);

// Background work for an object that lives on one thread (a window, the
// session): start() runs the work on Qt's global pool and hands its result to
// `done` on the receiver's thread, through the receiver's event queue, unless
// forget() came first. Destroyed, it waits for the work: the work may use
// what its owner holds.
class BackgroundJob {
    struct Control;
    struct Run;

public:
    // `receiver` may be null for work whose end nobody waits for, only
    // wait().
    explicit BackgroundJob(QObject *receiver = nullptr);
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob &) = delete;
    BackgroundJob &operator=(const BackgroundJob &) = delete;

    // What the work may send on before its end (a search's first lines):
    // each call queued on the receiver's thread, made only while the work's
    // result is still awaited.
    class Progress {
    public:
        void post(std::function<void()> call) const;

    private:
        friend class BackgroundJob;
        Progress(QObject *receiver, std::shared_ptr<Control> control, std::shared_ptr<Run> run)
            : m_receiver(receiver), m_control(std::move(control)), m_run(std::move(run)) {}
        QObject *m_receiver;
        std::shared_ptr<Control> m_control;
        std::shared_ptr<Run> m_run;
    };

    // Starts `work` (a callable giving a value, or nothing, and taking a
    // Progress or nothing); `done` takes what it gives. Work forgotten and
    // still running does not hold up a new start.
    template <typename Work, typename Done> void start(Work work, Done done) {
        startErased([work = std::move(work),
                     done = std::move(done)](const Progress &progress) mutable {
            auto call = [&] {
                if constexpr (std::is_invocable_v<Work &, const Progress &>)
                    return work(progress);
                else
                    return work();
            };
            using Value = decltype(call());
            if constexpr (std::is_void_v<Value>) {
                call();
                return std::function<void()>(done);
            } else {
                auto value = std::make_shared<Value>(call());
                return std::function<void()>([done, value]() mutable { done(std::move(*value)); });
            }
        });
    }
    void start(std::function<void()> work) {
        start(std::move(work), [] {});
    }

    // Whether a result is on its way: started, neither handed over nor
    // forgotten.
    bool pending() const;
    // The work started so far hands nothing over.
    void forget();
    // Until every work started has ended; their results still come as
    // queued calls.
    void wait();
    // Until every work started has ended, and the pending result handed
    // over now, not later.
    void finish();

private:
    void startErased(std::function<std::function<void()>(const Progress &)> work);
    void handOver(const std::shared_ptr<Run> &run);

    QObject *m_receiver;
    std::shared_ptr<Control> m_control;
    std::shared_ptr<Run> m_current; // the run whose result is awaited
};

} // namespace vornak
