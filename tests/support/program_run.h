// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/vault/state.h"
#include "core/vault/vault_service.h"
#include "support/fake_services.h"
#include "support/scripted_dialogs.h"
#include "support/temp_workdir.h"
#include "support/typing.h"
#include "windows/session.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace vornak::test {

// One run of the program in a fresh working directory, with every outside
// service replaced: boxes answered from a script, sounds and the end of the
// program recorded; the session with its windows and state, which go first
// when the run ends. The window tests build on it.
struct ProgramRun {
    TempWorkDir dir;
    ScriptedDialogs boxes;
    RecordingSound sound;
    RecordingEndProgram ending;
    vornak::Session session;
    State &state = session.vault().state();

    template <typename T> T *find(QWidget &window, const char *name) {
        T *widget = window.findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no control %s in %s", name, qPrintable(window.objectName()));
        return widget;
    }
};

// Every visible top-level window of the program, by name.
inline QStringList VisibleWindows() {
    QStringList names;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible())
            names << window->objectName();
    names.sort();
    return names;
}

// The controls Tab visits from `first` on, until it comes back.
inline QStringList TabOrder(QWidget *first) {
    QStringList names;
    QWidget *w = first;
    do {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(first->window()))
            names << w->objectName();
        w = w->nextInFocusChain();
    } while (w != first);
    return names;
}

} // namespace vornak::test
