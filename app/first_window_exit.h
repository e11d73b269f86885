// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QApplication;

namespace vornak {

class Session;

// The environment variable that makes the program end with status 0 as soon
// as its first window (the setup window or the login screen) is on screen,
// after saying which one on standard output (and, for the setup window, the
// data directory it offers). Start-up checks use it to see
// the program come up, on a display or on Qt's offscreen platform. The
// session ends the program, as after any message that allows no going on.
inline constexpr char kExitAfterFirstWindowVariable[] = "VORNAK_EXIT_AFTER_FIRST_WINDOW";

// Arms that exit when the variable is set to a value other than 0.
void ExitAfterFirstWindowIfAsked(QApplication &app, Session &session);

} // namespace vornak
