// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/report/messages.h"

#include <QString>

namespace vornak {

enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Answer { Ok, Cancel, Retry, Yes, No };

// Every message box and input box of the program goes through one service.
// The core calls it without knowing about widgets; the platform layer installs
// the Qt implementation, tests install a scripted one.

// Every question's default button (Enter) is the answer that loses nothing.
// YesNoDefaultNo: a question whose "Да" destroys or replaces something; its
// default is "Нет". YesNoCancelDefaultNo: the same with a way out, where
// "Нет" keeps both (the changed-on-disk question: save under a new name).
enum class Buttons {
    Ok,
    OkCancel,
    YesNo,
    YesNoCancel,
    RetryCancel,
    YesNoDefaultNo,
    YesNoCancelDefaultNo
};

// The answer of a box's default button.
Answer DefaultAnswer(Buttons buttons);

using text::CRLF;
using text::CRLF2;
using text::kAppTitle;

class DialogService {
public:
    virtual ~DialogService() = default;
    // `title` is never empty here: MsgBox puts the application's title in.
    virtual Answer messageBox(const QString &text, Buttons buttons, Icon icon,
                              const QString &title) = 0;
    // Gives the text typed, or "" when the user cancels.
    virtual QString inputBox(const QString &prompt, const QString &title,
                             const QString &defaultText) = 0;
    // A password typed without being shown, or "" when the user cancels. A
    // service without such a box asks with its input box.
    virtual QString passwordBox(const QString &prompt, const QString &title) {
        return inputBox(prompt, title, QString());
    }
    // The progress of a long operation: `done` of `total` steps, the box
    // shown at the first call and closed once done reaches total. A service
    // without such a box shows nothing.
    virtual void progressBox(const QString &text, const QString &title, int done, int total) {
        Q_UNUSED(text)
        Q_UNUSED(title)
        Q_UNUSED(done)
        Q_UNUSED(total)
    }
};

// The answer of a box nobody is there to click: OK to an OK box, No to a
// yes/no question, Cancel otherwise.
Answer UnattendedAnswer(Buttons buttons);

// Installs the service used from now on (not owned); nullptr restores the
// fallback, which writes the text to standard error and answers as
// UnattendedAnswer does.
void SetDialogService(DialogService *service);
DialogService &CurrentDialogService();

Answer MsgBox(const QString &text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
              const QString &title = QString());
QString InputBox(const QString &prompt, const QString &title = QString(),
                 const QString &defaultText = QString());
QString PasswordBox(const QString &prompt, const QString &title = QString());
void ProgressBox(const QString &text, int done, int total, const QString &title = QString());

// Installs a service for the lifetime of the guard, then restores the previous one.
class ScopedDialogService {
public:
    explicit ScopedDialogService(DialogService *service);
    ~ScopedDialogService();
    ScopedDialogService(const ScopedDialogService &) = delete;
    ScopedDialogService &operator=(const ScopedDialogService &) = delete;

private:
    DialogService *m_previous;
};

} // namespace vornak
