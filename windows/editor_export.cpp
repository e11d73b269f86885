// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor_export.h"

#include "core/report/message_box.h"
#include "core/report/messages.h"
#include "core/vault/editor_settings.h"
#include "core/vault/vault_service.h"
#include "platform/comdlg.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vornak {
namespace {

const QString kUtf8 = QStringLiteral("UTF-8");
const QString kWindows1251 = QStringLiteral("Windows-1251");

// The folder of the last export in this run.
QString &RunFolder() {
    static QString folder;
    return folder;
}

QString SuggestedName(const QString &documentName) {
    QString base = documentName;
    if (base.endsWith(text::kDocumentExtension, Qt::CaseInsensitive))
        base.chop(text::kDocumentExtension.size());
    return base + QStringLiteral(".txt");
}

} // namespace

QString ExportFolder(const QString &settingsFile) {
    if (const QString kept = ReadExportFolder(settingsFile);
        !kept.isEmpty() && QFileInfo(kept).isDir())
        return kept;
    if (!RunFolder().isEmpty() && QFileInfo(RunFolder()).isDir())
        return RunFolder();
    // Not the working directory, which is the program's, but the user's own.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void ExportText(QWidget *owner, const VaultService &vault, const ExportRequest &request,
                const QString &text) {
    const QString &settingsFile = vault.settingsFile();
    SaveRequest dialog;
    dialog.filters = {{text::kTextFiles, QStringLiteral("*.txt")},
                      {text::kAllFiles, QStringLiteral("*.*")}};
    dialog.title = text::kFileDialogTitle;
    dialog.defaultExtension = QStringLiteral("*.*");
    dialog.suggestedName = SuggestedName(request.documentName);
    dialog.folder = ExportFolder(settingsFile);
    dialog.choiceLabel = text::kEncodingLabel;
    const bool sealedFirst = request.kind == TextEncoding::Utf8;
    dialog.choices =
        sealedFirst ? QStringList{kUtf8, kWindows1251} : QStringList{kWindows1251, kUtf8};
    const SaveChoice chosen = SaveDialog(owner, dialog);
    if (chosen.path.isEmpty())
        return;
    const bool utf8 = dialog.choices.value(chosen.choice) == kUtf8;
    // A device or a pipe is written into, not replaced: no question there.
    if (QFileInfo(chosen.path).isFile() &&
        MsgBox(text::ExportReplaceQuestion(QFileInfo(chosen.path).fileName()),
               Buttons::YesNoDefaultNo, Icon::Question, text::kFileDialogTitle) != Answer::Yes)
        return;
    const TextEncoding encoding = utf8 ? TextEncoding::Utf8 : TextEncoding::CodePage;
    // "Да" loses the characters: Enter keeps them ("Нет").
    if (const QString lost = VaultService::unsavable(text, encoding);
        !lost.isEmpty() &&
        MsgBox(text::UnsavableQuestion(VaultService::unsavableShown(lost)), Buttons::YesNoDefaultNo,
               Icon::Exclamation, text::kEditorTitle) != Answer::Yes)
        return;
    // The system's reason goes under the message, as vornak-cli prints it.
    if (const Outcome written = vault.exportText(text, chosen.path, encoding); !written.ok()) {
        MsgBox(text::kWriteFailed + CRLF2 + written.why, Buttons::Ok, Icon::Exclamation,
               text::kWriteFileTitle);
        return;
    }
    const QString folder = QFileInfo(chosen.path).absolutePath();
    RunFolder() = folder;
    // Only where history is allowed; a failure to keep it costs nothing now.
    WriteExportFolder(settingsFile, folder);
}

} // namespace vornak
