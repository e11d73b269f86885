#pragma once

#include "core/messagebox.h"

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
};

} // namespace vornak
