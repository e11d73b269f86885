// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"
#include "first_window_exit.h"

#include "core/files/file_io.h"
#include "core/system/secret.h"
#include "core/vault/stale_copies.h"
#include "core/version.h"
#include "platform/clipboard.h"
#include "platform/qt_dialogs.h"
#include "platform/toolkit.h"
#include "windows/session.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char **argv) {
    vornak::ProgramStartMsecs(); // before anything else: save copies older than this are stale
    // The password is in this process's memory: no other process of the user
    // may read it, and no crash leaves a core image of it.
    vornak::MakeProcessUndumpable();
    // A save past a file size limit fails with its reason; the text stays.
    vornak::TreatFileSizeLimitAsWriteFailure();
    if (const std::optional<int> answered = vornak::AnswerInfoOptions(argc, argv))
        return *answered;
    if (!vornak::DisplayNamed(argc, argv))
        return 1;
    vornak::CatchDisplayFailure();
    QApplication app(argc, argv);
    vornak::PassOnToolkitMessages();
    if (const int refused = vornak::RefuseLeftOverArguments(QApplication::arguments()))
        return refused;
    QApplication::setApplicationName(QStringLiteral("Vornak"));
    QApplication::setApplicationVersion(QString::fromLatin1(vornak::kVersionText));
    // The windows decide when the program ends, not the last visible window.
    QApplication::setQuitOnLastWindowClosed(false);
    vornak::InstallRussianTranslations(app);
    vornak::LoadFonts();
    QApplication::setWindowIcon(vornak::ProgramIcon());

    vornak::QtDialogService dialogs;
    vornak::SetDialogService(&dialogs);

    vornak::Session session;
    vornak::ExitAfterFirstWindowIfAsked(app, session);
    QTimer::singleShot(0, &app, [&session] { session.startUp(); });
    const int code = app.exec();
    // What the program put on the clipboard does not outlive it.
    vornak::ForgetOwnClipboard();
    vornak::SetDialogService(nullptr);
    return code;
}
