// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

namespace vornak {

// Tells when the program's windows have had no keyboard or mouse input for a
// set time. It watches every event the application delivers, so any window
// of the program counts; each key, click, wheel turn or mouse movement over
// one starts the wait afresh. After the wait it says so once and then waits
// for the next input to start again.
class IdleWatcher : public QObject {
    Q_OBJECT
public:
    // Watches the running application (which must exist) until destroyed;
    // it waits for nothing until given a time.
    explicit IdleWatcher(QObject *parent = nullptr);
    ~IdleWatcher() override;
    Q_DISABLE_COPY(IdleWatcher)

    // The wait in whole minutes; 0 means never. Starts the wait afresh.
    void setMinutes(int minutes);
    // The same in any unit; zero or less means never.
    void setTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds timeout() const { return m_timeout; }
    bool isWaiting() const { return m_timer.isActive(); }

signals:
    void idleTimeout();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restart();

    std::chrono::milliseconds m_timeout{0};
    QTimer m_timer;
};

} // namespace vornak
