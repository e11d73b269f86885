// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSessionManager>

namespace vornak {

// What the desktop's session manager lets the program do while the desktop
// session ends (a logout, a shutdown): the part of QSessionManager the exit
// needs, so tests can play the session manager.
class LogoutRequest {
public:
    virtual ~LogoutRequest() = default;
    // Whether the program may ask the user now. Boxes are shown only after
    // it said yes: the session manager lets one program ask at a time.
    virtual bool allowsInteraction() = 0;
    // The logout stops (where the session manager lets a program stop it).
    virtual void cancel() = 0;
    // Done asking: the next program may ask.
    virtual void release() = 0;
};

#ifndef QT_NO_SESSIONMANAGER
class QtLogoutRequest final : public LogoutRequest {
public:
    explicit QtLogoutRequest(QSessionManager &manager) : m_manager(manager) {}
    bool allowsInteraction() override { return m_manager.allowsInteraction(); }
    void cancel() override { m_manager.cancel(); }
    void release() override { m_manager.release(); }

private:
    QSessionManager &m_manager;
};
#endif

} // namespace vornak
