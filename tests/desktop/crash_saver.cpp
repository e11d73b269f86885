// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the program that does nothing but save one large document
// over and over, so that a test can kill it at any moment of a save.
//
//   crash_saver DIR            clean up as the program does at start, say
//                              "ready N" (N copies removed), then save the new and the old text in
//                              turn forever, saying "saved new"/"saved old"
//   crash_saver DIR --once     the same with a single save of the new text
//   crash_saver DIR --start    only the clean-up of a start

#include "core/vault/document_format.h"
#include "core/vault/stale_copies.h"
#include "crash_texts.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <unistd.h>

namespace {

void Say(const QByteArray &line) {
    const QByteArray out = line + '\n';
    // Unbuffered: the test reads these lines while this process runs.
    if (write(STDOUT_FILENO, out.constData(), size_t(out.size())) != out.size())
        _exit(3);
}

} // namespace

int main(int argc, char **argv) {
    vornak::ProgramStartMsecs();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return 2;
    const QString dir = QDir(args[1]).absolutePath() + QLatin1Char('/');
    const QString mode = args.value(2);

    // The texts first, so that "ready" means the next thing is a save.
    QByteArray texts[2];
    if (mode != QLatin1String("--start")) {
        texts[0] = vornak::test::NewCrashText();
        texts[1] = vornak::test::OldCrashText();
    }

    const int removed = vornak::RemoveStaleSaveCopies(dir);
    Say("ready " + QByteArray::number(removed));
    if (mode == QLatin1String("--start"))
        return 0;

    const QString target = dir + vornak::test::kCrashDocument;
    // Saved as the program saves a document of the digit form.
    const auto digits = vornak::MakeDigitFormat(vornak::test::kCrashPassword);
    for (int i = 0;; i ^= 1) {
        if (!digits->write(target, vornak::OnePiece(texts[i])).ok())
            return 1;
        Say(i == 0 ? "saved new" : "saved old");
        if (mode == QLatin1String("--once"))
            return 0;
    }
}
