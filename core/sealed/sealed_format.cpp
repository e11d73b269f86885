// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sealed_format.h"

#include "sealed_document.h"
#include "sealed_stream.h"
#include "sealed_texts.h"

#include "core/files/file_io.h"
#include "core/system/secret.h"

#include <QFileInfo>

namespace vornak::sealed {
namespace {

class SealedFormat final : public DocumentFormat {
public:
    explicit SealedFormat(const SecureBuffer &vaultKey) : m_key(vaultKey) {}

    bool recognises(QByteArrayView firstBytes) const override {
        return DetectStoredKind(firstBytes) == StoredKind::Sealed;
    }
    TextEncoding encoding() const override { return TextEncoding::Utf8; }

    Result<QString> readText(const QString &path) const override {
        const QString name = QFileInfo(path).fileName();
        // A sealed document copied into a vault of the old kind says what
        // it is; it has no key there.
        if (m_key.isEmpty())
            return Outcome::failed(Fault::Damaged, texts::DocumentNeedsVaultKey(name));
        Result<QString> opened = OpenSealedDocument(path, m_key);
        switch (opened.fault) {
        case Fault::None:
        case Fault::ReadFailed:
            return opened;
        case Fault::UnknownVersion:
            return Outcome::failed(Fault::Damaged, texts::DocumentUnknownVersion(name));
        case Fault::LibraryFailed:
            return Outcome::failed(Fault::Damaged, texts::DocumentNeedsVaultKey(name));
        default:
            return Outcome::failed(Fault::Damaged, texts::DocumentDamaged(name));
        }
    }

    Outcome read(const QString &path, const PieceSink &sink,
                 const DecipherOptions &options) const override {
        // A sealed document opens whole or not at all: nothing of a damaged
        // one reaches the sink.
        Result<QString> opened = readText(path);
        if (!opened.ok())
            return opened;
        QByteArray utf8 = opened.value.toUtf8();
        WipeString(opened.value);
        if (options.transform) {
            QByteArray out;
            options.transform(utf8, out);
            sink(out);
            WipeBytes(out);
        } else {
            sink(utf8);
        }
        WipeBytes(utf8);
        return {}; // a sink that stops is the caller's to report
    }

    // Sealed a piece at a time straight into the new file, so a text of any
    // size passes through a chunk of memory.
    Outcome write(const QString &path, const TextSource &source, IfExists ifExists) const override {
        SealedWriter sealer(m_key);
        if (!sealer.ok())
            return Outcome::failed(Fault::WriteFailed, texts::LibraryFailed(texts::kNoVaultKey));
        AtomicFileWriter file;
        if (const Outcome opened = file.open(path, WriteKind::VaultFile, ifExists); !opened.ok())
            return opened;
        QByteArray stored;
        for (;;) {
            QByteArrayView plain;
            const SourceStatus status = source(plain);
            if (status == SourceStatus::Failed)
                return Outcome::failed(Fault::ReadFailed);
            if (status == SourceStatus::End)
                break;
            stored.resize(0);
            sealer.push(plain, stored);
            if (!stored.isEmpty() && !file.write(stored))
                return Outcome::failed(Fault::WriteFailed, file.error());
        }
        stored.resize(0);
        sealer.finish(stored);
        if (!file.write(stored))
            return Outcome::failed(Fault::WriteFailed, file.error());
        return file.commit();
    }

    QString unsavable(const QString &) const override { return QString(); }
    QByteArray encode(const QString &text) const override { return text.toUtf8(); }

private:
    const SecureBuffer &m_key;
};

} // namespace

std::unique_ptr<DocumentFormat> MakeSealedFormat(const SecureBuffer &vaultKey) {
    return std::make_unique<SealedFormat>(vaultKey);
}

} // namespace vornak::sealed
