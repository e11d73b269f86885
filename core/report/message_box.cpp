// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/report/message_box.h"

#include <cstdio>

namespace vornak {
namespace {

// Serves while no service is installed. It leaves passwordBox and progressBox to the base class,
// so a password request ends in inputBox below and gives an empty string, and progress shows
// nothing.
class StandardErrorDialogs final : public DialogService {
public:
    Answer messageBox(const QString &text, Buttons buttons, Icon, const QString &title) override {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(text));
        return UnattendedAnswer(buttons);
    }
    QString inputBox(const QString &, const QString &, const QString &) override {
        // Empty reads as cancelled, since nobody can type here.
        return QString();
    }
};

StandardErrorDialogs g_fallback;
DialogService *g_current = nullptr;

} // namespace

Answer DefaultAnswer(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel:
        return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Answer::Yes;
    case Buttons::RetryCancel:
        return Answer::Retry;
    case Buttons::YesNoDefaultNo:
    case Buttons::YesNoCancelDefaultNo:
        return Answer::No;
    }
    // Reached only by a value outside the enumeration: the listed ones return above, and without a
    // default label a compiler can warn about a new one left out.
    return Answer::Ok;
}

Answer UnattendedAnswer(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoDefaultNo:
        return Answer::No;
    // OkCancel, YesNoCancel, RetryCancel and YesNoCancelDefaultNo: each has a cancel button to
    // take.
    default:
        return Answer::Cancel;
    }
}

void SetDialogService(DialogService *service) {
    g_current = service;
}

DialogService &CurrentDialogService() {
    return g_current ? *g_current : g_fallback;
}

Answer MsgBox(const QString &text, Buttons buttons, Icon icon, const QString &title) {
    return CurrentDialogService().messageBox(text, buttons, icon,
                                             title.isEmpty() ? kAppTitle : title);
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText) {
    return CurrentDialogService().inputBox(prompt, title.isEmpty() ? kAppTitle : title,
                                           defaultText);
}

QString PasswordBox(const QString &prompt, const QString &title) {
    return CurrentDialogService().passwordBox(prompt, title.isEmpty() ? kAppTitle : title);
}

void ProgressBox(const QString &text, int done, int total, const QString &title) {
    CurrentDialogService().progressBox(text, title.isEmpty() ? kAppTitle : title, done, total);
}

ScopedDialogService::ScopedDialogService(DialogService *service) : m_previous(g_current) {
    // m_previous took the old service in the initializer list, before this overwrites it.
    g_current = service;
}

ScopedDialogService::~ScopedDialogService() {
    // Guards must end in the reverse order of their making, as nested scopes do; otherwise an
    // older service would come back.
    g_current = m_previous;
}

} // namespace vornak
