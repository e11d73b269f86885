// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/vault/document_format.h"

#include <QString>

class QWidget;

namespace vornak {

class VaultService;

// "Экспорт материала": the plain text into a file the user names. The dialog
// suggests the document's name with ".txt", opens in the folder of the last
// export (kept in the settings file while history is allowed, otherwise for
// the run) and offers the encoding, the document's own first: UTF-8 for a
// sealed document, Windows-1251 for one of the old kind.
struct ExportRequest {
    QString documentName; // "заметки.vnk"
    TextEncoding kind = TextEncoding::CodePage;
};
void ExportText(QWidget *owner, const VaultService &vault, const ExportRequest &request,
                const QString &text);

// The folder the next export dialog opens in.
QString ExportFolder(const QString &settingsFile);

} // namespace vornak
