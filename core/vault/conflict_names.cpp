// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/vault/conflict_names.h"

#include "core/report/messages.h"

#include <QRegularExpression>

namespace vornak {
namespace {

// Recognises the names sync engines give conflict copies and splits them into stem, mark and
// extension. ParseConflictName() takes off the document extension, then tries each engine's
// pattern on the rest; the first that fits supplies the engine, the mark's text and the date.
// CopyMarkShown() turns such a mark into the words for the user.
struct Engine {
    QString name;
    QRegularExpression mark; // anchored at the end of the stem; groups: date, time
    QString dateFormat, timeFormat;
};

const std::vector<Engine> &Engines() {
    // Built on the first call and shared afterwards, so the patterns are not set up again for each
    // file name.
    static const std::vector<Engine> engines = {
        {QStringLiteral("Syncthing"),
         QRegularExpression(QStringLiteral("\\.sync-conflict-(\\d{8})-(\\d{6})-[A-Za-z0-9]+$")),
         QStringLiteral("yyyyMMdd"), QStringLiteral("HHmmss")},
        {QStringLiteral("Nextcloud"),
         QRegularExpression(
             QStringLiteral(" \\(conflicted copy (?:[^()]* )?(\\d{4}-\\d{2}-\\d{2}) (\\d{6})\\)$")),
         QStringLiteral("yyyy-MM-dd"), QStringLiteral("HHmmss")},
        {QStringLiteral("Dropbox"),
         QRegularExpression(
             QStringLiteral(" \\([^()]* conflicted copy (\\d{4}-\\d{2}-\\d{2})(?: \\d+)?\\)"
                            "(?: \\(\\d+\\))?$")),
         QStringLiteral("yyyy-MM-dd"), QString()},
    };
    return engines;
}

} // namespace

std::optional<ConflictMark> ParseConflictName(const QString &fileName, QString *stem,
                                              QString *extension) {
    const qsizetype ext = text::kDocumentExtension.size();
    if (fileName.size() <= ext || !fileName.endsWith(text::kDocumentExtension, Qt::CaseInsensitive))
        return std::nullopt;
    const QString base = fileName.chopped(ext);
    for (const Engine &engine : Engines()) {
        // As the pattern ends at the stem's end, a name with two Syncthing marks loses only the
        // last; the first stays in the stem.
        const QRegularExpressionMatch match = engine.mark.match(base);
        if (!match.hasMatch() || match.capturedStart() == 0)
            continue; // a mark with no name before it is nobody's copy
        ConflictMark mark;
        mark.engine = engine.name;
        mark.text = match.captured(0);
        // The pattern checks digits only, so month 13 gets this far: the date is then invalid and
        // `made` stays unset, but the name still counts as a copy. A missing or impossible time
        // becomes midnight.
        const QDate date = QDate::fromString(match.captured(1), engine.dateFormat);
        const QTime time = engine.timeFormat.isEmpty()
                               ? QTime()
                               : QTime::fromString(match.captured(2), engine.timeFormat);
        if (date.isValid())
            mark.made = QDateTime(date, time.isValid() ? time : QTime(0, 0), Qt::LocalTime);
        mark.dateOnly = engine.timeFormat.isEmpty();
        // The outputs are written only on a match; stem, mark.text and extension joined give back
        // fileName.
        if (stem)
            *stem = base.left(match.capturedStart());
        if (extension)
            *extension = fileName.right(ext);
        return mark;
    }
    return std::nullopt;
}

// Passes on only whether the engine is known, not its name.
QString CopyMarkShown(const ConflictMark &mark) {
    return text::ConflictCopyMark(!mark.engine.isEmpty(), mark.made, mark.dateOnly);
}

} // namespace vornak
