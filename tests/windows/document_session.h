// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/storage.h"
#include "core/text/codepage.h"
#include "core/vault/state.h"
#include "core/vault/vault_service.h"
#include "platform/file_list.h"
#include "platform/toolkit.h"
#include "support/fake_services.h"
#include "support/scripted_dialogs.h"
#include "support/temp_workdir.h"
#include "support/typing.h"
#include "support/vaults.h"
#include "windows/frmEditor.h"
#include "windows/frmMain.h"
#include "windows/frmStart.h"
#include "windows/session.h"

#include <QAction>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QShortcut>
#include <QTest>

#include <memory>

namespace vornak::test {

// The password of the stored-format fixtures.
inline QString FixturePassword() {
    return FromCodePage(ReadBytes(FixturePath("password.txt")));
}

// A logged-in run: a data directory, the state as after a login, the windows,
// and every outside service scripted. The list is shown and pointed at the
// data directory as the login does.
struct DocumentSession {
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    ScriptedFileDialogs files;
    FakePrinter printer;
    RecordingSound sound;
    RecordingEndProgram ending;
    std::unique_ptr<vornak::Session> session = std::make_unique<vornak::Session>();
    State &state = session->vault().state();

    QString password; // the vault's, kept when the session forgets it

    explicit DocumentSession(const QString &password = FixturePassword()) : password(password) {
        // A vault of the old kind whose verifier the password opens, as the
        // service checks before every save.
        MakeVault(dir.dataPath(), password);
        state.DataPath = dir.dataPath();
        // A copy of its own, as a login keeps it: freezing wipes it.
        state.Password = SecretText::copyOf(password);
        start().show();
        start().ShowDocuments();
    }
    ~DocumentSession() { session.reset(); }

    frmStart &start() { return session->start(); }
    frmEditor &editor() { return session->editor(); }
    FileList &list() { return *start().File1; }
    QString doc(const QString &name) const { return state.DataPath + name; }

    // The stored document's plain text, or a marker when it does not decipher.
    QString storedText(const QString &name) const {
        return FromCodePage(PlainOfDigitLines(ReadBytes(state.DataPath + name), password));
    }
    void store(const QString &name, const QString &text) {
        WriteBytes(doc(name), DigitLines(ToCodePage(text), password));
        start().File1->refresh();
    }

    QStringList names() const { return session->start().File1->names(); }
    void select(const QString &name) {
        const int row = list().names().indexOf(name);
        QVERIFY2(row >= 0, qPrintable(name));
        list().setCurrentRow(row);
        QCOMPARE(list().fileName(), name);
    }
};

// Triggers a menu item by name after checking that it exists and is enabled.
inline bool Trigger(QWidget *window, const char *name) {
    auto *action = window->findChild<QAction *>(QLatin1String(name));
    if (!action || !action->isEnabled()) {
        QTest::qFail(qPrintable(QStringLiteral("no enabled action ") + QLatin1String(name)),
                     __FILE__, __LINE__);
        return false;
    }
    action->trigger();
    return true;
}

// Presses a shortcut key in `widget`'s window, made active first as the
// user's window would be.
inline void PressKey(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget *window = widget->window();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        QTest::qFail("window not active", __FILE__, __LINE__);
    widget->setFocus();
    QTest::keyClick(widget, key, modifiers);
}

// The next widget Tab moves to.
inline QWidget *NextTabStop(QWidget *widget) {
    QWidget *next = widget->nextInFocusChain();
    while (next != widget && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

// The keys of `window`'s menu items and shortcuts as the help writes them:
// "CTRL+SHIFT+F", "F3", "CTRL+PLUS". The keypad's and the other spellings of
// one key are left out.
inline QStringList WindowKeys(QWidget *window) {
    QList<QKeySequence> sequences;
    for (const QAction *action : window->findChildren<QAction *>())
        sequences << action->shortcut();
    for (const QShortcut *shortcut : window->findChildren<QShortcut *>())
        sequences << shortcut->key();
    QStringList keys;
    for (const QKeySequence &sequence : sequences) {
        if (sequence.isEmpty())
            continue;
        const QKeyCombination key = sequence[0];
        if (key.keyboardModifiers() & Qt::KeypadModifier || key.key() == Qt::Key_Equal ||
            (key.key() == Qt::Key_Plus && key.keyboardModifiers() & Qt::ShiftModifier))
            continue;
        QString written = sequence.toString(QKeySequence::PortableText).toUpper();
        written.replace("++", "+PLUS").replace("+-", "+MINUS");
        keys << written;
    }
    keys.removeDuplicates();
    return keys;
}

// Whether the help names `key` as a key of its own, not inside a longer one.
inline bool HelpNames(const QString &help, const QString &key) {
    const QRegularExpression named("(^|[\\n ])" + QRegularExpression::escape(key) + "[ ;.,]");
    return named.match(help).hasMatch();
}

} // namespace vornak::test
