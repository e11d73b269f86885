// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_services.h"

#include "platform/toolkit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace vornak::test {

// Registers a bare pointer to itself, so the object must outlive the dialogs it answers. Keep one
// at a time: the destructor clears the service, whichever object was set last.
ScriptedFileDialogs::ScriptedFileDialogs() {
    SetFileDialogService(this);
}
ScriptedFileDialogs::~ScriptedFileDialogs() {
    SetFileDialogService(nullptr);
    if (!m_paths.isEmpty())
        QTest::qFail("scripted file dialog answers never used", __FILE__, __LINE__);
}

// Both queues grow and shrink together, which keeps each choice paired with its path.
void ScriptedFileDialogs::choose(const QString &path, int choice) {
    m_paths.enqueue(path);
    m_choices.enqueue(choice);
}

QString ScriptedFileDialogs::next(Request request) {
    // Recorded before the script is consulted, so an unexpected request is listed too.
    requests << request;
    if (m_paths.isEmpty()) {
        QTest::qFail("unexpected file dialog", __FILE__, __LINE__);
        // qFail() notes the failure but does not leave the caller, so an empty path is returned,
        // the same as a cancel.
        return QString();
    }
    m_lastChoice = m_choices.dequeue();
    return m_paths.dequeue();
}

QString ScriptedFileDialogs::open(QWidget *owner, const QList<FileFilter> &filters,
                                  const QString &title, const QString &defaultExtension) {
    return next({false, owner, filters, title, defaultExtension, {}});
}

QString ScriptedFileDialogs::save(QWidget *owner, const QList<FileFilter> &filters,
                                  const QString &title, const QString &defaultExtension) {
    return next({true, owner, filters, title, defaultExtension, {}});
}

SaveChoice ScriptedFileDialogs::saveAs(QWidget *owner, const SaveRequest &request) {
    SaveChoice chosen;
    chosen.path =
        next({true, owner, request.filters, request.title, request.defaultExtension, request});
    // Read after next(), which is what sets it.
    chosen.choice = m_lastChoice;
    // A path of /a/b.txt gives the folder /a, while a cancel keeps the folder from the request.
    chosen.folder = chosen.path.isEmpty() ? request.folder : QFileInfo(chosen.path).path();
    return chosen;
}

FakePrinter::FakePrinter() {
    SetPrintBackend(this);
}
FakePrinter::~FakePrinter() {
    SetPrintBackend(nullptr);
}

bool FakePrinter::printBody(const QString &text, QString &error) {
    ++bodyCalls;
    // Counts down, so a value of 2 fails two calls and lets the third through.
    if (failBody > 0) {
        --failBody;
        error = failure;
        return false;
    }
    m_pending = text;
    return true;
}

bool FakePrinter::endDocument(QString &error) {
    ++endCalls;
    if (failEnd > 0) {
        --failEnd;
        error = failure;
        return false;
    }
    // Only here does a text count as printed. A failed end leaves it pending, so a retry can still
    // send it, whereas abortDocument() drops it.
    printed << m_pending;
    m_pending.clear();
    return true;
}

void FakePrinter::abortDocument() {
    ++aborts;
    m_pending.clear();
}

RecordingSound::RecordingSound() {
    SetSoundBackend(this);
}
RecordingSound::~RecordingSound() {
    SetSoundBackend(nullptr);
}

void RecordingSound::play(const QString &path, bool fallBackToSystemSound) {
    played << Played{path, fallBackToSystemSound};
}

RecordingEndProgram::RecordingEndProgram() {
    // The handler captures this object, so the destructor must remove it.
    SetEndProgramHandler([this](int) { ++requests; });
}
RecordingEndProgram::~RecordingEndProgram() {
    SetEndProgramHandler({});
}

void WhenModalShown(std::function<void(QWidget *)> act, int timeoutMs) {
    auto *poll = new QTimer(qApp);
    // Shared with the callback, which goes on running after this function has returned.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, act, timeoutMs] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            // Stopped before act runs, since act may start an event loop of its own and the timer
            // would fire again there. Deletion is deferred because the timer's own signal is still
            // being handled.
            poll->stop();
            poll->deleteLater();
            act(modal);
        } else if (clock->elapsed() > timeoutMs) {
            poll->stop();
            poll->deleteLater();
            QTest::qFail("no modal window was shown", __FILE__, __LINE__);
        }
    });
    poll->start(10);
}

void TypeText(QWidget *widget, const QString &text) {
    // The letter travels as the event's text and the key stays unknown, so no key code for it is
    // needed.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

} // namespace vornak::test
