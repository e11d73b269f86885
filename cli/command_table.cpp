// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_table.h"

#include "commands.h"

#include "core/report/messages.h"

namespace vornak::cli {

// The list is built on the first call and lives until the program ends, so the pointers
// FindCommand hands out stay valid. It is const because a change to it could leave them dangling.
const QList<Command> &Commands() {
    // Fields an entry leaves out keep the defaults in Command: ls gives no argument counts and so
    // takes none, while help accepts 0 or 1 and its run stays null, so run must be tested before
    // it is called. C++ requires the initialisers to follow the order in which Command declares
    // its fields. An option's third value names the one it depends on, which must stand in the
    // same list, or OptionsOfUsage in the help never reaches the dependent one.
    static const QList<Command> commands = {
        {.name = QStringLiteral("ls"),
         .summary = text::kLsSummary,
         .about = text::kLsAbout,
         .run = RunLs},
        {.name = QStringLiteral("show"),
         .arguments = text::kDocumentNameArgument,
         .minArguments = 1,
         .maxArguments = 1,
         .options = {{Switch::Raw, text::kShowRawOption}},
         .summary = text::kShowSummary,
         .about = text::kShowAbout,
         .run = RunShow},
        {.name = QStringLiteral("export"),
         .arguments = text::kExportArguments,
         .minArguments = 2,
         .maxArguments = 2,
         .summary = text::kExportSummary,
         .about = text::kExportAbout,
         .completes = ArgumentKind::Files,
         .run = RunExport},
        {.name = QStringLiteral("import"),
         .arguments = text::kImportArguments,
         .minArguments = 1,
         .maxArguments = 2,
         .options = {{Switch::Utf8, text::kImportUtf8Option},
                     {Switch::Replace, text::kImportReplaceOption, Switch::Utf8},
                     {Switch::Force, text::kImportForceOption},
                     {Switch::TakeLock, text::kTakeLockOption}},
         .summary = text::kImportSummary,
         .about = text::kImportAbout,
         .notes = text::kImportNotes,
         .completes = ArgumentKind::Files,
         .run = RunImport},
        {.name = QStringLiteral("grep"),
         .arguments = text::kGrepArguments,
         .minArguments = 1,
         .maxArguments = kAnyNumber,
         .options = {{Switch::IgnoreCase, text::kGrepIgnoreCaseOption},
                     {Switch::NamesOnly, text::kGrepNamesOnlyOption},
                     {Switch::Expression, text::kGrepExpressionOption}},
         .optionsFirst = true,
         .summary = text::kGrepSummary,
         .about = text::kGrepAbout,
         .notes = text::kGrepNotes,
         .run = RunGrep},
        {.name = QStringLiteral("check"),
         .summary = text::kCheckSummary,
         .about = text::kCheckAbout,
         .run = RunCheck},
        {.name = QStringLiteral("init"),
         .arguments = text::kInitArguments,
         .minArguments = 1,
         .maxArguments = 1,
         .options = {{Switch::Sealed, text::kInitSealedOption},
                     {Switch::MakeDirectory, text::kInitMkdirOption},
                     {Switch::Force, text::kInitForceOption}},
         .summary = text::kInitSummary,
         .about = text::kInitAbout,
         .completes = ArgumentKind::Directories,
         .run = RunInit},
        {.name = QStringLiteral("seal"),
         .options = {{Switch::TakeLock, text::kTakeLockOption}},
         .summary = text::kSealSummary,
         .about = text::kSealAbout,
         .notes = text::kSealNotes,
         .run = RunSeal},
        {.name = QStringLiteral("passwd"),
         .options = {{Switch::TakeLock, text::kTakeLockOption}},
         .summary = text::kPasswdSummary,
         .about = text::kPasswdAbout,
         .run = RunPasswd},
        {.name = QStringLiteral("help"),
         .arguments = text::kHelpArguments,
         .maxArguments = 1,
         .summary = text::kHelpSummary,
         .about = text::kHelpAbout,
         .completes = ArgumentKind::Commands},
    };
    return commands;
}

// Whole names are compared and letter case counts, so "LS" or "sho" finds nothing.
const Command *FindCommand(const QString &name) {
    for (const Command &command : Commands())
        if (command.name == name)
            return &command;
    // An unknown name ends here; callers must test for null before they use the entry.
    return nullptr;
}

// Looks only among this command's own options: for show, Raw gives its entry and Force gives null,
// although import and init take Force. The pointer leads into options, so it holds only while that
// list is unchanged.
const CommandOption *Command::option(Switch wanted) const {
    for (const CommandOption &o : options)
        if (o.option == wanted)
            return &o;
    return nullptr;
}

// The length of a name matters, as Spelling makes one letter a short option and anything longer a
// long one. Without a default case a compiler can warn when a new Switch value has no name here.
QString ParserName(Switch option) {
    switch (option) {
    case Switch::Raw:
        return QStringLiteral("raw");
    case Switch::Utf8:
        return QStringLiteral("utf8");
    case Switch::Replace:
        return QStringLiteral("replace");
    case Switch::Force:
        return QStringLiteral("force");
    case Switch::IgnoreCase:
        return QStringLiteral("i");
    case Switch::NamesOnly:
        return QStringLiteral("l");
    case Switch::Expression:
        return QStringLiteral("E");
    case Switch::Sealed:
        return QStringLiteral("sealed");
    case Switch::MakeDirectory:
        return QStringLiteral("mkdir");
    case Switch::TakeLock:
        return QStringLiteral("take-lock");
    }
    // Reached only by a value outside the cases above; Spelling would turn this empty name into a
    // bare "--".
    return QString();
}

QString Spelling(Switch option) {
    const QString name = ParserName(option);
    // "i" becomes "-i" and "take-lock" becomes "--take-lock". The help measures this result,
    // dashes included, to align its option column.
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

} // namespace vornak::cli
