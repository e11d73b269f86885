#include "fake_services.h"

#include "platform/toolkit.h"

#include <QTest>

namespace vornak::test {

ScriptedFileDialogs::ScriptedFileDialogs() { SetFileDialogService(this); }
ScriptedFileDialogs::~ScriptedFileDialogs() {
    SetFileDialogService(nullptr);
    if (!m_paths.isEmpty())
        QTest::qFail("scripted file dialog answers never used", __FILE__, __LINE__);
}

void ScriptedFileDialogs::choose(const QString &path) { m_paths.enqueue(path); }

QString ScriptedFileDialogs::next(Request request) {
    requests << request;
    if (m_paths.isEmpty()) {
        QTest::qFail("unexpected file dialog", __FILE__, __LINE__);
        return QString();
    }
    return m_paths.dequeue();
}

QString ScriptedFileDialogs::open(QWidget *owner, const QList<FileFilter> &filters,
                                  const QString &title, const QString &defaultExtension) {
    return next({false, owner, filters, title, defaultExtension});
}

QString ScriptedFileDialogs::save(QWidget *owner, const QList<FileFilter> &filters,
                                  const QString &title, const QString &defaultExtension) {
    return next({true, owner, filters, title, defaultExtension});
}

FakePrinter::FakePrinter() { SetPrintBackend(this); }
FakePrinter::~FakePrinter() { SetPrintBackend(nullptr); }

bool FakePrinter::printBody(const QString &text, QString &error) {
    ++bodyCalls;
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
    printed << m_pending;
    m_pending.clear();
    return true;
}

void FakePrinter::abortDocument() {
    ++aborts;
    m_pending.clear();
}

RecordingSound::RecordingSound() { SetSoundBackend(this); }
RecordingSound::~RecordingSound() { SetSoundBackend(nullptr); }

void RecordingSound::play(const QString &path, bool fallBackToSystemSound) {
    played << Played{path, fallBackToSystemSound};
}

RecordingEndProgram::RecordingEndProgram() {
    SetEndProgramHandler([this](int) { ++requests; });
}
RecordingEndProgram::~RecordingEndProgram() { SetEndProgramHandler({}); }

} // namespace vornak::test
