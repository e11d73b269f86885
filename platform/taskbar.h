// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace vornak {

// Keeps a top-level window out of the task bar while it stacks like any
// other window, so the program's other windows can stand in front of it.
// Call it whenever the window is about to be shown (from its showEvent).
// Does nothing where the window system gives no way to ask for it.
void KeepOutOfTaskBar(QWidget *window);

} // namespace vornak
