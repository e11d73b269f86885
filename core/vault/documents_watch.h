// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

namespace vornak {

// Follows a data directory that other programs change (a sync engine, a
// second computer, vornak-cli): says when its documents may have changed,
// so the list reads them again. The system reports changes at once where it
// can; a look at the directory every second, and a re-read every few
// seconds, serve file systems that report nothing (network file systems).
class DocumentsWatch final : public QObject {
    Q_OBJECT
public:
    explicit DocumentsWatch(const QString &directory);

signals:
    // A moment after a change, once for changes close together.
    void changed();

private:
    void look();

    QString m_directory;
    QFileSystemWatcher m_watcher;
    QTimer m_settle; // changes close together are told once
    QTimer m_look;
    int m_looks = 0;
    qint64 m_stamp[3] = {0, 0, 0}; // the directory's modification, inode and size
};

} // namespace vornak
