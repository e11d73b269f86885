// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/vault/privacy.h"

#include "core/report/messages.h"
#include "core/vault/vault_files.h"

#include "core/sealed/key_file.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vornak {
namespace {

// The directories at the top of the file system hierarchy: the system's,
// shared by every account.
const QStringList kSystemDirectories = {
    QStringLiteral("/bin"),   QStringLiteral("/boot"),  QStringLiteral("/dev"),
    QStringLiteral("/etc"),   QStringLiteral("/home"),  QStringLiteral("/lib"),
    QStringLiteral("/lib32"), QStringLiteral("/lib64"), QStringLiteral("/libx32"),
    QStringLiteral("/media"), QStringLiteral("/mnt"),   QStringLiteral("/opt"),
    QStringLiteral("/proc"),  QStringLiteral("/root"),  QStringLiteral("/run"),
    QStringLiteral("/sbin"),  QStringLiteral("/srv"),   QStringLiteral("/sys"),
    QStringLiteral("/tmp"),   QStringLiteral("/usr"),   QStringLiteral("/var"),
};

QString WithoutSeparator(const QString &path) {
    QString directory = path;
    while (directory.size() > 1 && directory.endsWith(QLatin1Char('/')))
        directory.chop(1);
    return directory;
}

// `path` with every link resolved and "." and ".." gone, or "" when it
// cannot be.
QString CanonicalPath(const QString &path) {
    char resolved[PATH_MAX];
    if (!::realpath(QFile::encodeName(path).constData(), resolved))
        return QString();
    return QFile::decodeName(resolved);
}

// A mount point as /proc/self/mountinfo writes it: space, tab, newline and
// backslash as octal escapes.
QString Unescaped(const QByteArray &field) {
    QByteArray plain;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                plain += char(code);
                i += 3;
                continue;
            }
        }
        plain += field[i];
    }
    return QFile::decodeName(plain);
}

// Whether a file system is mounted at `canonical` (bind mounts included,
// which keep the device of the one above them).
bool ListedAsMountPoint(const QString &canonical) {
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (!mounts.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() > 4 && Unescaped(fields[4]) == canonical)
            return true;
    }
    return false;
}

QString AccountName(uid_t uid) {
    if (const passwd *account = ::getpwuid(uid))
        return QString::fromLocal8Bit(account->pw_name);
    return QString::number(uid);
}

// Why the directory open as `fd`, at `canonical`, is not the vault's own.
QString WhyNotOwn(int fd, const struct stat &st, const QString &canonical) {
    if (canonical == QLatin1String("/"))
        return text::kRootFolder;
    // Before the mount points: /home or /tmp is often one as well.
    if (kSystemDirectories.contains(canonical))
        return text::kSystemFolder;
    struct stat parent;
    if (ListedAsMountPoint(canonical) ||
        (::fstatat(fd, "..", &parent, 0) == 0 &&
         (parent.st_dev != st.st_dev || parent.st_ino == st.st_ino)))
        return text::kMountPointFolder;
    if ((st.st_mode & S_ISVTX) && (st.st_mode & S_IWOTH))
        return text::kSharedFolder;
    if (st.st_uid != ::geteuid())
        return text::OtherAccountsFolder(AccountName(st.st_uid));
    return QString();
}

QString Octal(mode_t mode) {
    return QString::number(mode & 07777, 8).rightJustified(4, QLatin1Char('0'));
}

// Takes every bit beyond 0600 from the regular file `name` of `directory`
// when it is `owner`'s; a link is left alone.
void TightenFile(int directory, const char *name, uid_t owner) {
    struct stat st;
    if (::fstatat(directory, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != owner || (st.st_mode & 07777 & ~mode_t(0600)) == 0)
        return;
    ::fchmodat(directory, name, st.st_mode & 0600, AT_SYMLINK_NOFOLLOW);
}

int OpenDirectory(const QString &dataPath) {
    const QByteArray local = QFile::encodeName(WithoutSeparator(dataPath));
    if (local.isEmpty() || local.contains('\0'))
        return -1;
    // The data path may be a link to its folder: the folder is what counts.
    return ::open(local.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

} // namespace

void TightenDocuments(const QString &dataPath) {
    const int directory = OpenDirectory(dataPath);
    if (directory < 0)
        return;
    const uid_t owner = ::geteuid();
    DIR *dir = ::fdopendir(directory);
    if (!dir) {
        ::close(directory);
        return;
    }
    // The documents as the list finds them (not hidden, ".vnk" in any letter
    // case), told by their bytes.
    const QByteArray extension = QFile::encodeName(text::kDocumentExtension);
    while (const dirent *entry = ::readdir(dir)) {
        const std::size_t length = std::strlen(entry->d_name);
        if (entry->d_name[0] != '.' && (entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN) &&
            length > std::size_t(extension.size()) &&
            ::strcasecmp(entry->d_name + length - extension.size(), extension.constData()) == 0)
            TightenFile(directory, entry->d_name, owner);
    }
    ::closedir(dir);
}

Outcome CreatePrivateDirectory(const QString &path) {
    const QByteArray local = QFile::encodeName(path);
    const int error = local.contains('\0') ? EINVAL : ::mkdir(local.constData(), 0700) ? errno : 0;
    if (error)
        return Outcome::failed(Fault::DirectoryFailed, SystemErrorText(error), error);
    // The umask may have cut the mode further; nothing else may widen it.
    ::chmod(local.constData(), 0700);
    return {};
}

QString WhyNotTheVaultsOwnFolder(const QString &path) {
    const QByteArray local = QFile::encodeName(WithoutSeparator(path));
    if (local.isEmpty() || local.contains('\0'))
        return QString();
    const int fd = ::open(local.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return QString();
    struct stat st;
    QString why;
    if (::fstat(fd, &st) == 0)
        why = WhyNotOwn(fd, st, CanonicalPath(QFile::decodeName(local)));
    ::close(fd);
    return why;
}

QString TightenVaultAccess(const QString &dataPath) {
    const int fd = OpenDirectory(dataPath);
    if (fd < 0)
        return QString();
    QString notice;
    struct stat st;
    if (::fstat(fd, &st) == 0) {
        const QString why = WhyNotOwn(fd, st, CanonicalPath(WithoutSeparator(dataPath)));
        if (!why.isEmpty()) {
            if (st.st_mode & 077)
                notice = text::FolderLeftOpen(dataPath, why, Octal(st.st_mode));
        } else if (st.st_mode & 077) {
            // First the folder, so nobody else can put a file in place of
            // one of those below while they are changed.
            ::fchmod(fd, st.st_mode & 0700);
        }
        const uid_t owner = ::geteuid();
        TightenFile(fd, QFile::encodeName(kVerifierFile).constData(), owner);
        TightenFile(fd, QFile::encodeName(sealed::kKeyFileName).constData(), owner);
    }
    ::close(fd);
    return notice;
}

} // namespace vornak
