// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A second program on a vault, for tests: takes the lock of the data
// directory given (as vornak-cli with "tool" after it, else as the program),
// says "held" (or "busy" when another has it), and keeps it until its
// standard input ends.

#include "core/vault/vault_lock.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const bool tool = argc > 2 && qstrcmp(argv[2], "tool") == 0;
    vornak::VaultLock lock(tool ? vornak::LockProgram::Tool : vornak::LockProgram::Window);
    const bool held = lock.take(QString::fromLocal8Bit(argv[1])).ok();
    std::puts(held ? "held" : "busy");
    std::fflush(stdout);
    char c;
    while (::read(STDIN_FILENO, &c, 1) > 0) {
    }
    return held ? 0 : 1;
}
