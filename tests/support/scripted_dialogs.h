// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/report/message_box.h"

#include <QList>
#include <QQueue>
#include <QString>

#include <utility>

namespace vornak::test {

// A box the program showed, as the user would have seen it.
struct ShownBox {
    enum Kind { Message, Input, Password } kind = Message;
    QString text; // or the prompt
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    QString title;
    QString defaultText; // input boxes
};

// Answers boxes from a script and records every box shown. A box with only
// an OK button is answered OK by itself; any other box needs a scripted
// answer, and one that comes without fails the test. Boxes the test did not
// read back with take() fail it too, when verify() runs (the destructor runs
// it), so no message goes unnoticed.
class ScriptedDialogs final : public DialogService {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    void answer(Answer answer);
    void answerInput(const QString &typed); // "" is a cancel

    // The boxes shown since the last take(), oldest first.
    QList<ShownBox> take();
    // Texts only, for the common check.
    QStringList takeTexts();
    // How many boxes were shown since the last take(), for a box that comes
    // from the event loop.
    int shownCount() const { return int(m_shown.size()); }
    // Fails the current test when boxes were left unread or answers unused.
    void verify();

    Answer messageBox(const QString &text, Buttons buttons, Icon icon,
                      const QString &title) override;
    QString inputBox(const QString &prompt, const QString &title,
                     const QString &defaultText) override;
    // Answered from the same script as input boxes.
    QString passwordBox(const QString &prompt, const QString &title) override;
    // Progress steps are recorded, not counted as boxes: (done, total) each.
    void progressBox(const QString &text, const QString &title, int done, int total) override;
    QList<std::pair<int, int>> takeProgress() { return std::exchange(m_progress, {}); }

private:
    QList<std::pair<int, int>> m_progress;
    QQueue<Answer> m_answers;
    QQueue<QString> m_inputs;
    QList<ShownBox> m_shown;
    ScopedDialogService m_install;
    bool m_verified = false;
};

QString Describe(const ShownBox &box);

} // namespace vornak::test
