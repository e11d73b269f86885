// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor_font.h"

#include "core/report/message_box.h"
#include "core/report/messages.h"
#include "core/vault/editor_settings.h"

#include <QPlainTextEdit>
#include <QShortcut>
#include <QWheelEvent>

#include <algorithm>
#include <array>

namespace vornak {
namespace {

// The steps of Ctrl+plus and Ctrl+minus, as a word processor offers them.
constexpr std::array<int, 14> kSteps = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 32};

} // namespace

EditorFont::EditorFont(QWidget *window, QPlainTextEdit *text, QString settingsFile)
    : QObject(window), m_text(text), m_settingsFile(std::move(settingsFile)) {
    // Each key also on the keypad.
    auto add = [&](Qt::KeyboardModifiers modifiers, Qt::Key key, void (EditorFont::*action)()) {
        for (const Qt::KeyboardModifiers pad : {Qt::NoModifier, Qt::KeypadModifier}) {
            auto *shortcut =
                new QShortcut(QKeySequence(QKeyCombination(modifiers | pad, key)), window);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, action);
        }
    };
    // Plus is Shift+= on most keyboards; Ctrl+= is taken as Ctrl+plus.
    add(Qt::ControlModifier, Qt::Key_Plus, &EditorFont::larger);
    add(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Plus, &EditorFont::larger);
    add(Qt::ControlModifier, Qt::Key_Equal, &EditorFont::larger);
    add(Qt::ControlModifier, Qt::Key_Minus, &EditorFont::smaller);
    add(Qt::ControlModifier, Qt::Key_0, &EditorFont::standard);
    m_text->viewport()->installEventFilter(this);
}

int EditorFont::points() const {
    return m_text->font().pointSize();
}

void EditorFont::apply(int size) {
    QFont font = m_text->font();
    font.setPointSize(size);
    m_text->setFont(font);
}

void EditorFont::applyStored() {
    apply(ReadFontPoints(m_settingsFile));
}

void EditorFont::setPoints(int size) {
    size = std::clamp(size, kMinFontPoints, kMaxFontPoints);
    apply(size);
    emit pointsChanged(size);
    if (ReadFontPoints(m_settingsFile) == size)
        return;
    if (const Outcome written = WriteFontPoints(m_settingsFile, size); !written.ok())
        MsgBox(text::kIdleWriteFailed + CRLF2 + written.why, Buttons::Ok, Icon::Exclamation);
}

void EditorFont::larger() {
    const auto next = std::upper_bound(kSteps.begin(), kSteps.end(), points());
    setPoints(next == kSteps.end() ? kMaxFontPoints : *next);
}

void EditorFont::smaller() {
    const auto at = std::lower_bound(kSteps.begin(), kSteps.end(), points());
    setPoints(at == kSteps.begin() ? kMinFontPoints : *(at - 1));
}

void EditorFont::standard() {
    setPoints(kDefaultFontPoints);
}

bool EditorFont::eventFilter(QObject *watched, QEvent *event) {
    // Ctrl with the wheel zooms a text box by itself, past every limit and
    // forgotten at once: here it takes the same steps as the keys.
    if (event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            const int delta = wheel->angleDelta().y();
            if (delta > 0)
                larger();
            else if (delta < 0)
                smaller();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vornak
