#pragma once

#include "core/state.h"
#include "support/fake_services.h"
#include "support/scripted_dialogs.h"
#include "support/temp_workdir.h"
#include "windows/forms.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace vornak::test {

// One run of the program in a fresh working directory, with every outside
// service replaced: boxes answered from a script, sounds and the end of the
// program recorded. The windows go first when it ends.
struct Session {
    TempWorkDir dir;
    ScriptedDialogs boxes;
    RecordingSound sound;
    RecordingEndProgram ending;
    State state;
    Forms forms{state};

    template <typename T> T *find(QWidget &window, const char *name) {
        T *widget = window.findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no control %s in %s", name, qPrintable(window.objectName()));
        return widget;
    }
};

// Types `text` key by key, Cyrillic included.
inline void TypeInto(QWidget *widget, const QString &text) {
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Every visible top-level window of the program, by name.
inline QStringList VisibleWindows() {
    QStringList names;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible())
            names << window->objectName();
    names.sort();
    return names;
}

} // namespace vornak::test
