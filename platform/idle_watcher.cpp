// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "idle_watcher.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <limits>

namespace vornak {
namespace {

bool IsInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
        return true;
    default:
        return false;
    }
}

} // namespace

IdleWatcher::IdleWatcher(QObject *parent) : QObject(parent) {
    m_timer.setSingleShot(true);
    // A coarse timer may fire up to a twentieth early.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &IdleWatcher::idleTimeout);
    QCoreApplication::instance()->installEventFilter(this);
}

IdleWatcher::~IdleWatcher() {
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void IdleWatcher::setMinutes(int minutes) {
    setTimeout(std::chrono::minutes(std::max(minutes, 0)));
}

void IdleWatcher::setTimeout(std::chrono::milliseconds timeout) {
    // A timer counts at most this many milliseconds.
    constexpr std::chrono::milliseconds longest{std::numeric_limits<int>::max()};
    m_timeout = std::clamp(timeout, std::chrono::milliseconds(0), longest);
    restart();
}

void IdleWatcher::restart() {
    if (m_timeout.count() > 0)
        m_timer.start(m_timeout);
    else
        m_timer.stop();
}

bool IdleWatcher::eventFilter(QObject *watched, QEvent *event) {
    // Called for every event of the program: the test comes first and is cheap.
    if (IsInput(event->type()) && m_timeout.count() > 0)
        m_timer.start(m_timeout);
    return QObject::eventFilter(watched, event);
}

} // namespace vornak
