// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/file_stamp.h"

#include <QFile>

#include <sys/stat.h>

namespace vornak {

// Takes all fields from one lstat call, so they describe the same moment; a failed call for any
// reason gives the default stamp.
FileStamp StampOf(const QString &path) {
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    // Seconds and nanoseconds are joined: 2 s and 5 ns give 2000000005.
    return {true,
            qint64(st.st_dev),
            qint64(st.st_ino),
            qint64(st.st_size),
            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

} // namespace vornak
