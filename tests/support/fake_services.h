// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/comdlg.h"
#include "platform/printing.h"
#include "platform/sound.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace vornak::test {

// File dialogs answered from a script; each request is recorded.
class ScriptedFileDialogs final : public FileDialogService {
public:
    struct Request {
        bool save = false;
        QWidget *owner = nullptr;
        QList<FileFilter> filters;
        QString title;
        QString defaultExtension;
        SaveRequest more; // a save dialog's name, folder and choices
    };
    ScriptedFileDialogs();
    ~ScriptedFileDialogs() override;

    // "" is a cancel; `choice` the item picked in a save dialog's choice.
    void choose(const QString &path, int choice = 0);
    QList<Request> requests;

    QString open(QWidget *owner, const QList<FileFilter> &filters, const QString &title,
                 const QString &defaultExtension) override;
    QString save(QWidget *owner, const QList<FileFilter> &filters, const QString &title,
                 const QString &defaultExtension) override;
    SaveChoice saveAs(QWidget *owner, const SaveRequest &request) override;

private:
    QString next(Request request);
    QQueue<QString> m_paths;
    QQueue<int> m_choices;
    int m_lastChoice = 0;
};

// A printer that fails its first `failBody` body steps and `failEnd` end
// steps, and records what was printed.
class FakePrinter final : public PrintBackend {
public:
    FakePrinter();
    ~FakePrinter() override;

    int failBody = 0;
    int failEnd = 0;
    QString failure = QStringLiteral("Принтер не отвечает.");
    QStringList printed; // texts of the jobs that were sent whole
    int bodyCalls = 0, endCalls = 0, aborts = 0;

    bool printBody(const QString &text, QString &error) override;
    bool endDocument(QString &error) override;
    void abortDocument() override;

private:
    QString m_pending;
};

// Records the sounds requested instead of playing them.
class RecordingSound final : public SoundBackend {
public:
    RecordingSound();
    ~RecordingSound() override;
    struct Played {
        QString path;
        bool fallBack;
    };
    QList<Played> played;
    void play(const QString &path, bool fallBackToSystemSound) override;
};

// Counts requests to end the program instead of ending it.
class RecordingEndProgram {
public:
    RecordingEndProgram();
    ~RecordingEndProgram();
    int requests = 0;
};

// Runs `act` on the next modal window (message box, input box, file dialog)
// as soon as it is shown, the way a user meets it; for tests of the real
// dialogs. A window that does not show within `timeoutMs` fails the test.
void WhenModalShown(std::function<void(QWidget *)> act, int timeoutMs = 5000);

// Types text into a widget one character at a time (QTest::keyClicks cannot
// type Cyrillic).
void TypeText(QWidget *widget, const QString &text);

} // namespace vornak::test
