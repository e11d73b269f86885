// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "scripted_dialogs.h"

#include <QTest>

namespace vornak::test {

namespace {

const char *Name(Buttons b) {
    switch (b) {
    case Buttons::Ok:
        return "Ok";
    case Buttons::OkCancel:
        return "OkCancel";
    case Buttons::YesNo:
        return "YesNo";
    case Buttons::YesNoDefaultNo:
        return "YesNoDefaultNo";
    case Buttons::YesNoCancel:
        return "YesNoCancel";
    case Buttons::YesNoCancelDefaultNo:
        return "YesNoCancelDefaultNo";
    case Buttons::RetryCancel:
        return "RetryCancel";
    }
    return "?";
}

// Tells whether a box with these buttons could give this answer at all. The default button plays
// no part, so YesNo and YesNoDefaultNo share a case.
bool Offers(Buttons buttons, Answer answer) {
    switch (buttons) {
    case Buttons::Ok:
        return answer == Answer::Ok;
    case Buttons::OkCancel:
        return answer == Answer::Ok || answer == Answer::Cancel;
    case Buttons::YesNo:
    case Buttons::YesNoDefaultNo:
        return answer == Answer::Yes || answer == Answer::No;
    case Buttons::YesNoCancel:
    case Buttons::YesNoCancelDefaultNo:
        return answer == Answer::Yes || answer == Answer::No || answer == Answer::Cancel;
    case Buttons::RetryCancel:
        return answer == Answer::Retry || answer == Answer::Cancel;
    }
    return false;
}

// qFail records the failure and returns, so callers go on after it and must still give the program
// a usable answer.
void Fail(const QString &why) {
    QTest::qFail(qPrintable(why), __FILE__, __LINE__);
}

} // namespace

QString Describe(const ShownBox &box) {
    if (box.kind == ShownBox::Password)
        return QStringLiteral("password box [%1] \"%2\"").arg(box.title, box.text);
    if (box.kind == ShownBox::Input)
        return QStringLiteral("input box [%1] \"%2\" default \"%3\"")
            .arg(box.title, box.text, box.defaultText);
    return QStringLiteral("message box [%1] %2 icon %3: \"%4\"")
        .arg(box.title, QLatin1String(Name(box.buttons)))
        .arg(int(box.icon))
        .arg(box.text);
}

ScriptedDialogs::ScriptedDialogs() : m_install(this) {}

ScriptedDialogs::~ScriptedDialogs() {
    // A test that called verify() itself is not checked again here, because m_verified never goes
    // back to false.
    if (!m_verified)
        verify();
}

void ScriptedDialogs::answer(Answer answer) {
    m_answers.enqueue(answer);
}

void ScriptedDialogs::answerInput(const QString &typed) {
    m_inputs.enqueue(typed);
}

QList<ShownBox> ScriptedDialogs::take() {
    // The exchange leaves the record empty, so a box is handed out once and shownCount() starts
    // again from zero.
    return std::exchange(m_shown, {});
}

QStringList ScriptedDialogs::takeTexts() {
    QStringList texts;
    // Going through take() empties the whole record, so titles, icons and buttons are gone
    // afterwards; a test that needs them calls take() instead.
    for (const ShownBox &box : take())
        texts << box.text;
    return texts;
}

void ScriptedDialogs::verify() {
    m_verified = true;
    // Boxes are removed as they are reported, and the queues are cleared below, so a second call
    // does not report the same leftovers twice.
    for (const ShownBox &box : std::exchange(m_shown, {}))
        Fail(QStringLiteral("box shown but not checked: ") + Describe(box));
    if (!m_answers.isEmpty())
        Fail(QStringLiteral("%1 scripted answer(s) never used").arg(m_answers.size()));
    if (!m_inputs.isEmpty())
        Fail(QStringLiteral("%1 scripted input(s) never used").arg(m_inputs.size()));
    m_answers.clear();
    m_inputs.clear();
}

Answer ScriptedDialogs::messageBox(const QString &text, Buttons buttons, Icon icon,
                                   const QString &title) {
    ShownBox box{ShownBox::Message, text, buttons, icon, title, QString()};
    // Recorded before an answer is chosen, so a box that fails as unexpected still shows up in
    // take() or verify().
    m_shown << box;
    // An OK-only box uses up a scripted answer only when Ok is next in the queue. With Yes at the
    // head it returns Ok and Yes stays for the next question; with Ok at the head it goes on and
    // dequeues it, so the script may list such boxes or leave them out.
    if (buttons == Buttons::Ok && (m_answers.isEmpty() || m_answers.head() != Answer::Ok))
        return Answer::Ok;
    if (m_answers.isEmpty()) {
        Fail(QStringLiteral("unexpected ") + Describe(box));
        // The fallback has to be an answer the box offers: the two Yes/No forms have no Cancel, so
        // they get No. An OK-only box never comes here, as an empty queue already returned Ok
        // above.
        return buttons == Buttons::YesNo || buttons == Buttons::YesNoDefaultNo ? Answer::No
                                                                               : Answer::Cancel;
    }
    const Answer answer = m_answers.dequeue();
    // An answer the box lacks, such as Retry for YesNo, fails the test but is still used up and
    // returned, so later answers keep their places.
    if (!Offers(buttons, answer))
        Fail(QStringLiteral("scripted answer not offered by ") + Describe(box));
    return answer;
}

QString ScriptedDialogs::inputBox(const QString &prompt, const QString &title,
                                  const QString &defaultText) {
    ShownBox box{ShownBox::Input, prompt, Buttons::OkCancel, Icon::None, title, defaultText};
    m_shown << box;
    if (m_inputs.isEmpty()) {
        Fail(QStringLiteral("unexpected ") + Describe(box));
        return QString();
    }
    return m_inputs.dequeue();
}

QString ScriptedDialogs::passwordBox(const QString &prompt, const QString &title) {
    ShownBox box{ShownBox::Password, prompt, Buttons::OkCancel, Icon::None, title, QString()};
    m_shown << box;
    if (m_inputs.isEmpty()) {
        Fail(QStringLiteral("unexpected ") + Describe(box));
        // The empty string is what a cancelled box gives, so the program carries on as if the user
        // had backed out.
        return QString();
    }
    // Both kinds of box draw on m_inputs, so inputs are queued in the order the boxes appear: for
    // an input box followed by a password box, the name first and the password second.
    return m_inputs.dequeue();
}

void ScriptedDialogs::progressBox(const QString &, const QString &, int done, int total) {
    // Kept out of m_shown, so verify() does not ask for progress steps to be read.
    m_progress.append({done, total});
}

} // namespace vornak::test
