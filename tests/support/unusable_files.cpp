// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "unusable_files.h"

#include "core/files/file_io.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace vornak::test {

void MakeUnusable(Unusable kind, const QString &path, const QByteArray &content) {
    const QByteArray local = QFile::encodeName(path);
    // Each case reports through this one flag. The pipe, link and directory calls fail when
    // something is already at the path, while the two regular-file kinds write over an existing
    // file.
    bool made = false;
    switch (kind) {
    case Unusable::NamedPipe:
        made = ::mkfifo(local.constData(), 0600) == 0;
        break;
    case Unusable::LinkToDevice:
        made = ::symlink("/dev/zero", local.constData()) == 0;
        break;
    case Unusable::Directory:
        made = QDir().mkdir(path);
        break;
    case Unusable::TooLarge:
    case Unusable::Unreadable: {
        QFile file(path);
        // The chain stops at the first step that fails. TooLarge is stretched to 16 * 1024 * 1024
        // + 1 = 16777217 bytes and keeps its permissions; Unreadable keeps its size and loses all
        // permissions, last, once the content is written.
        made = file.open(QIODevice::WriteOnly) && file.write(content) == content.size() &&
               (kind == Unusable::Unreadable || file.resize(16 * 1024 * 1024 + 1)) &&
               (kind == Unusable::TooLarge || file.setPermissions({}));
        break;
    }
    }
    if (!made)
        QTest::qFail(qPrintable(QStringLiteral("cannot make %1").arg(path)), __FILE__, __LINE__);
}

QString UnusableReason(Unusable kind, const QString &path) {
    switch (kind) {
    case Unusable::NamedPipe:
        return QStringLiteral("Это именованный канал, а не файл: %1").arg(path);
    case Unusable::LinkToDevice:
        return QStringLiteral("Это устройство, а не файл: %1").arg(path);
    case Unusable::Directory:
        return QStringLiteral("Это каталог, а не файл: %1").arg(path);
    case Unusable::TooLarge:
        return QStringLiteral("Файл больше 16 МБ: %1").arg(path);
    case Unusable::Unreadable:
        // The one reason without the path: the system's own text for the error that opening a file
        // of mode 0 gives an ordinary user.
        return SystemErrorText(EACCES);
    }
    return QString();
}

AsAnotherAccount::AsAnotherAccount(bool wanted) {
    // Returning here leaves m_directory empty, which tells the destructor that there is nothing to
    // undo.
    if (!wanted || ::geteuid() != 0)
        return;
    m_directory = QDir::currentPath();
    struct stat st;
    if (::stat(QFile::encodeName(m_directory).constData(), &st) == 0) {
        // The mask drops the file type bits and keeps the permissions to restore. Adding 0011
        // turns 0700 into 0711: others may pass through the directory but not list it.
        m_mode = st.st_mode & 07777;
        ::chmod(QFile::encodeName(m_directory).constData(), m_mode | 0011);
    }
    // The group changes first, because once the effective user is no longer root the process may
    // not pick another group.
    m_switched = ::setegid(kAnotherAccount) == 0 && ::seteuid(kAnotherAccount) == 0;
    if (!m_switched)
        QTest::qFail("cannot act as another account", __FILE__, __LINE__);
}

AsAnotherAccount::~AsAnotherAccount() {
    if (m_directory.isEmpty())
        return;
    // The user comes back first, as root's rights are needed for the steps after it. Failing here
    // ends the whole run, since later tests would otherwise go on under the wrong account.
    if (::seteuid(0) != 0 || ::setegid(0) != 0)
        qFatal("cannot act as root again");
    ::chmod(QFile::encodeName(m_directory).constData(), m_mode);
}

} // namespace vornak::test
