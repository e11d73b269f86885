// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/report/message_box.h"

#include <QPointer>
#include <QProgressDialog>

namespace vornak {

// Message and input boxes with Qt widgets, Russian button captions and the
// program's icons. Closing a box by its close button answers Cancel where the
// box has a Cancel button (No for a Yes/No question).
class QtDialogService final : public DialogService {
public:
    Answer messageBox(const QString &text, Buttons buttons, Icon icon,
                      const QString &title) override;
    QString inputBox(const QString &prompt, const QString &title,
                     const QString &defaultText) override;
    QString passwordBox(const QString &prompt, const QString &title) override;
    void progressBox(const QString &text, const QString &title, int done, int total) override;

private:
    QPointer<QProgressDialog> m_progress;
};

} // namespace vornak
