// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/vault/recovery_copy.h"

#include "core/system/secret.h"
#include "core/vault/privacy.h"
#include "core/vault/vault_service.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace vornak {
namespace {

// The first line of every copy, and of no document.
const QByteArray kMagic = QByteArrayLiteral("VORNAK RECOVERY 1");

// Keeps any value on one header line: the line break inside an identity becomes "%0A", so it can
// neither end the line nor look like the empty line that closes the header.
QByteArray Encoded(const QString &value) {
    return QUrl::toPercentEncoding(value);
}

QString Decoded(QByteArrayView value) {
    return QUrl::fromPercentEncoding(value.toByteArray());
}

// The copy's plain bytes: a header of "key: value" lines, an empty line,
// then the text in UTF-8, so that every character is kept whatever the
// vault's form.
QByteArray Plain(const QString &identity, const RecoveredText &copy) {
    // Parse reads these six numbers back by position, so their order must be the same in both
    // places.
    const FileStamp &s = copy.onDisk;
    QByteArray plain = kMagic + '\n';
    plain += "vault: " + Encoded(identity) + '\n';
    plain += "name: " + Encoded(copy.name) + '\n';
    plain += "written: " + copy.written.toUTC().toString(Qt::ISODateWithMs).toLatin1() + '\n';
    plain += "kind: " + QByteArray(copy.kind == TextEncoding::Utf8 ? "utf8" : "codepage") + '\n';
    plain += "stamp: " + QByteArray::number(int(s.exists)) + ' ' + QByteArray::number(s.device) +
             ' ' + QByteArray::number(s.inode) + ' ' + QByteArray::number(s.size) + ' ' +
             QByteArray::number(s.modifiedNs) + ' ' + QByteArray::number(s.changedNs) + '\n';
    plain += '\n';
    const SecretBytes text(copy.text.get().toUtf8());
    plain.reserve(plain.size() + text.size()); // no copy of the text left behind by a growth
    plain += text.get();
    return plain;
}

// Refuses a copy without the magic line, this vault's identity, a usable name or a valid time. The
// kind and stamp lines may be missing, and unknown keys are skipped.
std::optional<RecoveredText> Parse(const QByteArray &plain, const QString &identity) {
    // The first empty line ends the header, as no encoded value can hold one; empty lines in the
    // text come later and stay part of it.
    const qsizetype headerEnd = plain.indexOf("\n\n");
    if (headerEnd < 0)
        return std::nullopt;
    const QList<QByteArray> lines = plain.left(headerEnd).split('\n');
    if (lines.isEmpty() || lines.first() != kMagic)
        return std::nullopt;
    RecoveredText copy;
    bool ofThisVault = false;
    for (const QByteArray &line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(": ");
        if (colon < 0)
            continue;
        const QByteArray key = line.left(colon);
        const QByteArrayView value = QByteArrayView(line).sliced(colon + 2);
        if (key == "vault") {
            // Stays false without a "vault" line, so a copy that names no vault is refused as
            // well.
            ofThisVault = Decoded(value) == identity;
        } else if (key == "name") {
            copy.name = Decoded(value);
        } else if (key == "written") {
            copy.written = QDateTime::fromString(QString::fromLatin1(value), Qt::ISODateWithMs);
        } else if (key == "kind") {
            // Any value other than "utf8" counts as the code page.
            copy.kind = value == "utf8" ? TextEncoding::Utf8 : TextEncoding::CodePage;
        } else if (key == "stamp") {
            const QList<QByteArray> parts = value.toByteArray().split(' ');
            // A stamp with another number of parts is passed over, and the copy is still read.
            if (parts.size() == 6)
                copy.onDisk = {parts[0] == "1",       parts[1].toLongLong(), parts[2].toLongLong(),
                               parts[3].toLongLong(), parts[4].toLongLong(), parts[5].toLongLong()};
        }
    }
    // A document name is a bare file name: nothing that leads elsewhere.
    if (!ofThisVault || copy.name.isEmpty() || copy.name.contains(QLatin1Char('/')) ||
        copy.name == QLatin1String(".") || copy.name == QLatin1String("..") ||
        !copy.written.isValid())
        return std::nullopt;
    // Skips both line breaks; an empty text leaves an empty view at the very end, which is still
    // in range.
    copy.text = QString::fromUtf8(QByteArrayView(plain).sliced(headerEnd + 2));
    return copy;
}

} // namespace

QString RecoveryDirectory() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored, as the XDG base directory rules ask, and the default
    // under the home directory is used.
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(state + QStringLiteral("/vornak"));
}

RecoveryCopy::RecoveryCopy(const VaultService &vault) : m_vault(vault) {}

// The data directory's real path, and the device, inode and birth of the
// directory itself: a vault made anew in the same place (where the inode
// may come again) is another vault.
QString RecoveryCopy::identity() const {
    const QString dataPath = m_vault.dataPath();
    const QFileInfo info(dataPath);
    const QString real = info.canonicalFilePath();
    const FileStamp directory = StampOf(real);
    // Without a real directory there is no identity; path() then gives "", and write, read and
    // remove each stop on that.
    if (real.isEmpty() || !directory.exists)
        return QString();
    const QDateTime born = info.birthTime();
    // Where the file system records no birth time the last part is 0, and path, device and inode
    // alone tell vaults apart.
    return QStringLiteral("%1\n%2:%3:%4")
        .arg(real)
        .arg(directory.device)
        .arg(directory.inode)
        .arg(born.isValid() ? born.toMSecsSinceEpoch() : 0);
}

QString RecoveryCopy::path() const {
    const QString id = identity();
    if (id.isEmpty())
        return QString();
    // The name depends on the identity alone, not on the document, so a vault has one copy file at
    // a time. The first 32 hex digits are half of the SHA-256 hash.
    const QByteArray hash = QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha256);
    return RecoveryDirectory() + QStringLiteral("/unsaved-") +
           QString::fromLatin1(hash.toHex().left(32)) + QStringLiteral(".vnk");
}

Outcome RecoveryCopy::write(const RecoveredText &copy) const {
    const QString file = path();
    if (file.isEmpty())
        return Outcome::failed(Fault::WriteFailed, m_vault.dataPath());
    const QString directory = RecoveryDirectory();
    if (!QFileInfo(directory).isDir()) {
        // Makes only the parents, with ordinary access; the last directory is left to
        // CreatePrivateDirectory, which needs its parent to exist and gives 0700. If the parents
        // cannot be made, that call fails and reports it.
        QDir().mkpath(QFileInfo(directory).path());
        if (const Outcome made = CreatePrivateDirectory(directory); !made.ok())
            return Outcome::failed(Fault::WriteFailed, made.why, made.errorNumber);
    }
    QByteArray plain = Plain(identity(), copy);
    const Outcome written = m_vault.keepAside(file, plain);
    // Done before the result is looked at, so the plain text is wiped after a failed write too.
    WipeBytes(plain);
    return written;
}

std::optional<RecoveredText> RecoveryCopy::read() const {
    const QString file = path();
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return std::nullopt;
    const Result<SecretBytes> plain = m_vault.readAside(file);
    if (!plain.ok())
        return std::nullopt;
    // The identity inside the copy is compared in full, while the file name carries only part of
    // its hash.
    return Parse(plain.value.get(), identity());
}

void RecoveryCopy::remove() const {
    // The name is worked out anew, so this must run while the data directory is still in place.
    if (const QString file = path(); !file.isEmpty())
        QFile::remove(file);
}

} // namespace vornak
