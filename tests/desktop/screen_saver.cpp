// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Plays the desktop's screen saver on the session bus for the end-to-end
// test: owns org.freedesktop.ScreenSaver and says ActiveChanged(true) every
// fifth of a second (the program may not be listening yet at first) until
// it is ended.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver"))) {
        std::fprintf(stderr, "screen_saver: no session bus or the name is taken\n");
        return 1;
    }
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&bus] {
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/ScreenSaver"),
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"));
        signal.setArguments({true});
        bus.send(signal);
    });
    timer.start(200);
    return app.exec();
}
