// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/vault/documents_watch.h"

#include <QFile>

#include <sys/stat.h>

namespace vornak {
namespace {

constexpr int kSettleMs = 150;
constexpr int kLookMs = 1000;
// Every this many looks the list is read again, changed or not.
constexpr int kLooksPerReread = 10;

} // namespace

DocumentsWatch::DocumentsWatch(const QString &directory) : m_directory(directory) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &DocumentsWatch::changed);
    m_watcher.addPath(directory);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_settle.start(); });
    m_look.setInterval(kLookMs);
    connect(&m_look, &QTimer::timeout, this, &DocumentsWatch::look);
    look();
    m_looks = 0;
    m_look.start();
}

void DocumentsWatch::look() {
    struct stat st;
    qint64 now[3] = {0, 0, 0};
    if (::stat(QFile::encodeName(m_directory).constData(), &st) == 0) {
        now[0] = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        now[1] = qint64(st.st_ino);
        now[2] = qint64(st.st_size);
    }
    const bool moved = now[0] != m_stamp[0] || now[1] != m_stamp[1] || now[2] != m_stamp[2];
    std::copy(std::begin(now), std::end(now), std::begin(m_stamp));
    // A directory made anew (a sync engine, a restore) is watched anew.
    if (moved && !m_watcher.directories().contains(m_directory))
        m_watcher.addPath(m_directory);
    if ((moved || ++m_looks >= kLooksPerReread) && !m_settle.isActive()) {
        m_looks = 0;
        m_settle.start();
    }
}

} // namespace vornak
