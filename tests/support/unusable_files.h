// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace vornak::test {

// A path that is there and cannot be read as a file: what a careless or a
// hostile hand leaves where a settings file belongs.
enum class Unusable {
    NamedPipe,    // reading it would wait for a writer
    LinkToDevice, // a link to /dev/zero, which never ends
    Directory,
    TooLarge,   // a regular file a byte over 16 MiB, `content` at its start
    Unreadable, // a regular file of mode 0 holding `content`
};

void MakeUnusable(Unusable kind, const QString &path, const QByteArray &content = {});
// The reason a reader gives for it, `path` as it was given.
QString UnusableReason(Unusable kind, const QString &path);

// The account tests run as when they act as another one: nobody.
constexpr uid_t kAnotherAccount = 65534;

// While it lives, this process acts as another account when it runs as root
// (a file of mode 0 is then unreadable to it, as it is to any user);
// otherwise it changes nothing. The current directory is opened to others
// meanwhile, so its files are reached at all.
class AsAnotherAccount {
public:
    explicit AsAnotherAccount(bool wanted = true);
    ~AsAnotherAccount();
    AsAnotherAccount(const AsAnotherAccount &) = delete;
    AsAnotherAccount &operator=(const AsAnotherAccount &) = delete;

private:
    bool m_switched = false;
    QString m_directory;
    mode_t m_mode = 0;
};

} // namespace vornak::test
