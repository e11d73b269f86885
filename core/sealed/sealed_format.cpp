// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sealed_format.h"

#include "core/secret.h"

#include <QFileInfo>

namespace vornak::sealed {
namespace {

Outcome FromText(const DocumentText &opened) {
    switch (opened.outcome) {
    case TextOutcome::Ok:
        return {};
    case TextOutcome::Unreadable:
        return Outcome::failed(Fault::ReadFailed, opened.description);
    case TextOutcome::Undecipherable:
        return Outcome::failed(Fault::Undecipherable);
    default: // damaged, a later version, no key: the user reads why
        return Outcome::failed(Fault::Damaged, opened.description);
    }
}

class SealedFormat final : public DocumentFormat {
public:
    explicit SealedFormat(const SealedVault &vault) : m_vault(vault) {}

    bool recognises(QByteArrayView firstBytes) const override {
        return DetectStoredKind(firstBytes) == StoredKind::Sealed;
    }
    TextEncoding encoding() const override { return TextEncoding::Utf8; }

    Outcome read(const QString &path, const PieceSink &sink,
                 const PieceTransform &transform) const override {
        // A sealed document opens whole or not at all: nothing of a damaged
        // one reaches the sink.
        DocumentText opened = ReadDocumentText(path, m_vault.vaultKey(), {});
        if (!opened.ok())
            return FromText(opened);
        QByteArray utf8 = opened.text.toUtf8();
        WipeString(opened.text);
        bool taken = true;
        if (transform) {
            QByteArray out;
            transform(utf8, out);
            taken = sink(out);
            WipeBytes(out);
        } else {
            taken = sink(utf8);
        }
        WipeBytes(utf8);
        Q_UNUSED(taken) // a sink that stops is the caller's to report
        return {};
    }

    Outcome write(const QString &path, const TextSource &source) const override {
        QByteArray utf8;
        QByteArrayView piece;
        for (;;) {
            const SourceStatus status = source(piece);
            if (status == SourceStatus::End)
                break;
            if (status == SourceStatus::Failed) {
                WipeBytes(utf8);
                return Outcome::failed(Fault::WriteFailed);
            }
            utf8.append(piece);
        }
        QString text = QString::fromUtf8(utf8);
        WipeBytes(utf8);
        const VaultResult written = WriteSealedText(path, text, m_vault.vaultKey());
        WipeString(text);
        if (!written.ok())
            return Outcome::failed(Fault::WriteFailed, written.description);
        return {};
    }

    QString unsavable(const QString &) const override { return QString(); }
    QByteArray encode(const QString &text) const override { return text.toUtf8(); }

private:
    const SealedVault &m_vault;
};

} // namespace

std::unique_ptr<DocumentFormat> MakeSealedFormat(const SealedVault &vault) {
    return std::make_unique<SealedFormat>(vault);
}

} // namespace vornak::sealed
