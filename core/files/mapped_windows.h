// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace vornak {

// A regular file read through a mapping, a window of a few megabytes at a
// time, so that its bytes are not copied into a buffer first.
//
// A page that goes missing while a window is read (the file was cut short
// by another program, or the disk failed) would end the program with
// SIGBUS. Here the rest of the window reads as zeros instead and lost()
// says so: whatever was read from the window since it was mapped is then
// not to be trusted. A SIGBUS anywhere else is left as it was.
class MappedWindows {
public:
    // `size`: the file's size when it was opened.
    MappedWindows(int fd, qint64 size);
    ~MappedWindows();
    MappedWindows(const MappedWindows &) = delete;
    MappedWindows &operator=(const MappedWindows &) = delete;

    // Whether the file can be read this way here (the guard is in place and
    // has room for one more window).
    bool usable() const { return m_slot >= 0; }
    // Maps the next window in place of the last one. False at the end, or
    // when the window cannot be mapped (then `failed()`); reads may take
    // over from `end()`.
    bool next();
    QByteArrayView window() const;
    bool lost() const;
    bool failed() const { return m_failed; }
    // Where the windows mapped so far end in the file.
    qint64 end() const { return m_offset; }

private:
    void unmap();

    int m_fd;
    qint64 m_size;
    qint64 m_offset = 0; // of the next window
    int m_slot = -1;
    char *m_window = nullptr;
    qsizetype m_length = 0;
    bool m_failed = false;
};

} // namespace vornak
