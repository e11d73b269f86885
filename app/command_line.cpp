// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"

#include "core/report/messages.h"
#include "core/version.h"
#include "revision.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace vornak {
namespace {

// Answers the information options, checks for a display and holds the toolkit's messages while it
// starts. The order matters: the first two checks read the raw arguments before an application
// object exists, CatchDisplayFailure and PassOnToolkitMessages then bracket its construction,
// sharing the held list and the previous handler, and leftover arguments are judged last.
void Print(std::FILE *to, const QString &text) {
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}

bool Has(int argc, char **argv, std::initializer_list<const char *> names) {
    // Starts at 1 to skip the program's name. Matches are whole and case-sensitive: "--version"
    // counts, "--version=1" does not.
    for (int i = 1; i < argc; ++i)
        for (const char *name : names)
            if (std::strcmp(argv[i], name) == 0)
                return true;
    return false;
}

// What the toolkit says while it starts, kept until it has started.
struct ToolkitMessage {
    QtMsgType type;
    // Copies, since the context's pointers need not outlive the handler call; a null pointer
    // becomes a null array.
    QByteArray file, function, category;
    int line;
    QString text;
};
QList<ToolkitMessage> g_held;
QtMessageHandler g_previous = nullptr;

void HoldOrFail(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (type == QtFatalMsg) {
        // The platform plugin reached no display: the toolkit's one fatal
        // start-up error.
        QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
        if (display.isEmpty())
            display = qEnvironmentVariable("DISPLAY");
        // Print has already flushed, which matters because _exit flushes no stdio buffers and runs
        // no destructors.
        Print(stderr, text::DisplayUnreachable(display));
        ::_exit(1);
    }
    g_held.append({type, context.file, context.function, context.category, context.line, message});
}

} // namespace

std::optional<int> AnswerInfoOptions(int argc, char **argv) {
    // Checked first, so help wins when both options are given, whatever their order.
    if (Has(argc, argv, {"--help", "-h"})) {
        Print(stdout, text::kProgramHelp);
        return 0;
    }
    if (Has(argc, argv, {"--version"})) {
        Print(stdout, text::ProgramVersion(QString::fromLatin1(kVersionText),
                                           QString::fromLatin1(kSourceRevision)));
        return 0;
    }
    return std::nullopt;
}

bool DisplayNamed(int argc, char **argv) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        Has(argc, argv, {"-platform", "--platform"}))
        return true;
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    Print(stderr, text::kNoDisplay);
    return false;
}

void CatchDisplayFailure() {
    g_previous = qInstallMessageHandler(HoldOrFail);
}

void PassOnToolkitMessages() {
    // Restored before the replay: with HoldOrFail still installed, each replayed message would be
    // appended to the list being walked.
    qInstallMessageHandler(g_previous);
    auto orNull = [](const QByteArray &bytes) {
        // constData() of a null array points to an empty string, so null is restored by hand.
        return bytes.isNull() ? nullptr : bytes.constData();
    };
    for (const ToolkitMessage &held : std::as_const(g_held)) {
        const QMessageLogContext context(orNull(held.file), held.line, orNull(held.function),
                                         orNull(held.category));
        qt_message_output(held.type, context, held.text);
    }
    g_held.clear();
}

int RefuseLeftOverArguments(const QStringList &arguments) {
    if (arguments.size() < 2)
        return 0;
    Print(stderr, text::UnknownProgramOption(arguments.at(1)));
    return 2;
}

} // namespace vornak
