// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "first_window_exit.h"

#include "windows/session.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace vornak {
namespace {

// Watches for the first exposed window of the two the start-up sequence
// ends in; the splash comes before them and does not count.
class FirstWindowWatch : public QObject {
public:
    explicit FirstWindowWatch(Session &session) : QObject(&session), m_session(session) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (m_seen || event->type() != QEvent::Expose)
            return false;
        auto *window = qobject_cast<QWindow *>(watched);
        if (!window || !window->isExposed())
            return false;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            const QString name = widget->objectName();
            if (widget->windowHandle() == window &&
                (name == QLatin1String("frmWelcome") || name == QLatin1String("frmMain"))) {
                m_seen = true;
                std::printf("vornak: %s is up; ending as %s asks\n", qPrintable(name),
                            kExitAfterFirstWindowVariable);
                if (const auto *path = widget->findChild<QLineEdit *>(QStringLiteral("txtPath")))
                    std::printf("vornak: the setup offers the data directory %s\n",
                                qPrintable(path->text()));
                std::fflush(stdout);
                // Out of the window system's event first.
                QTimer::singleShot(0, &m_session, [this] { m_session.endNow(); });
            }
        }
        return false;
    }

private:
    Session &m_session;
    bool m_seen = false;
};

} // namespace

void ExitAfterFirstWindowIfAsked(QApplication &app, Session &session) {
    const QByteArray value = qgetenv(kExitAfterFirstWindowVariable);
    if (value.isEmpty() || value == "0")
        return;
    app.installEventFilter(new FirstWindowWatch(session));
}

} // namespace vornak
