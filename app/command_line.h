// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <optional>

namespace vornak {

// Answers --help and --version, which need no display: the exit status, or
// nothing when the program is to start.
std::optional<int> AnswerInfoOptions(int argc, char **argv);

// Whether there is a display to show windows on, asked before the toolkit
// starts, which would abort without one. Says so on standard error when
// there is none. A platform named by QT_QPA_PLATFORM or -platform is the
// toolkit's to judge.
bool DisplayNamed(int argc, char **argv);

// Around the toolkit's start: from the first call until the second, a
// display the toolkit cannot reach ends the process with one line on
// standard error and status 1, instead of the toolkit's abort; the other
// messages it gives meanwhile are passed on at the second call.
void CatchDisplayFailure();
void PassOnToolkitMessages();

// The arguments the toolkit left (the program's name first): the first
// other one is unknown, so it says so and gives status 2; 0 when there is
// none.
int RefuseLeftOverArguments(const QStringList &arguments);

} // namespace vornak
