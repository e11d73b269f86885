// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace vornak {

// A sync engine that finds a file changed on two computers at once keeps
// both: one under the file's name, the other beside it under a name of its
// own, a conflict copy. What such a name says.
struct ConflictMark {
    QString engine;        // "Syncthing", "Nextcloud", "Dropbox"; "" when unknown
    QDateTime made;        // local time the name gives; invalid when it gives none
    QString text;          // the exact characters between the stem and the extension,
                           // e.g. ".sync-conflict-20261225-235010-IWXYC7I"
    bool dateOnly = false; // the name gives the day alone
};

// The mark of a file name "STEM<mark>.vnk" (the extension in any letter
// case), or nothing when it is no conflict copy's name: Syncthing's
// ".sync-conflict-YYYYMMDD-HHMMSS-ID", Nextcloud's and ownCloud's
// " (conflicted copy YYYY-MM-DD HHMMSS)" (a user's name may come before the
// date), Dropbox's " (… conflicted copy YYYY-MM-DD)" (a number may follow).
// `stem`, when given, gets STEM and `extension` the extension as written.
std::optional<ConflictMark> ParseConflictName(const QString &fileName, QString *stem = nullptr,
                                              QString *extension = nullptr);

// How a copy is marked, in the list and by vornak-cli ls: "конфликт
// синхронизации, 25.12.2026 23:50".
QString CopyMarkShown(const ConflictMark &mark);

} // namespace vornak
