// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/vault/privacy.h"

#include "core/vault/vault_files.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace vornak {
namespace {

// Sets `mode` on `path` when it is of `type`, ours, and readable by others.
void Tighten(const QString &path, mode_t type, mode_t mode) {
    const QByteArray local = QFile::encodeName(path);
    struct stat st;
    if (::lstat(local.constData(), &st) != 0 || (st.st_mode & S_IFMT) != type ||
        st.st_uid != ::geteuid() || !(st.st_mode & (S_IRGRP | S_IROTH)))
        return;
    ::chmod(local.constData(), mode);
}

} // namespace

IoResult CreatePrivateDirectory(const QString &path) {
    const QByteArray local = QFile::encodeName(path);
    if (local.contains('\0'))
        return {false, SystemErrorText(EINVAL)};
    if (::mkdir(local.constData(), 0700) != 0)
        return {false, SystemErrorText(errno)};
    // The umask may have cut the mode further; nothing else may widen it.
    ::chmod(local.constData(), 0700);
    return {true, QString()};
}

void TightenVaultAccess(const QString &dataPath) {
    QString directory = dataPath;
    while (directory.size() > 1 && directory.endsWith(QLatin1Char('/')))
        directory.chop(1);
    Tighten(directory, S_IFDIR, 0700);
    Tighten(dataPath + kVerifierFile, S_IFREG, 0600);
}

} // namespace vornak
