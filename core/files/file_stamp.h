// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vornak {

// What a file is on disk at one moment, to tell later whether anything
// (another program, a sync tool) has written or replaced it since. The
// status change time is in it because no program can set it: a rewrite in
// place that keeps the size and puts the modification time back (cp -p,
// touch -r) still changes it.
struct FileStamp {
    bool exists = false;
    qint64 device = 0, inode = 0, size = 0, modifiedNs = 0, changedNs = 0;
    bool operator==(const FileStamp &) const = default;
};

// The file at `path` itself: a link there is stamped as a link.
FileStamp StampOf(const QString &path);

} // namespace vornak
