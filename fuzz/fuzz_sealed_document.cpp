// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Sealed documents: any bytes opened under a vault key never crash and open
// the same whole or in pieces; a document that was sealed and then changed
// in any way is refused; any text comes back exactly.
//
// Input: a mode byte, four bytes describing a change (sealed_mutation.h),
// then the bytes to open (mode 0) or the text to seal (mode 1: as UTF-8,
// repeated past two chunks when the mode byte is odd; mode 2: as UTF-16).

#include "core/sealed/key_file.h"
#include "core/sealed/sealed_document.h"
#include "sealed_mutation.h"

#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

using namespace vornak;
using namespace vornak::sealed;
using vornak::fuzz::Check;

namespace {

const SecureBuffer &Key() {
    static const SecureBuffer key = [] {
        SecureBuffer k(kVaultKeyBytes);
        for (std::size_t i = 0; i < k.size(); ++i)
            k.data()[i] = static_cast<unsigned char>(i * 7 + 1);
        return k;
    }();
    return key;
}

// The same bytes opened whole and in pieces cut by the input itself.
Result<QString> OpenBothWays(const QByteArray &stored, unsigned seed) {
    const Result<QString> whole = UnsealText(stored, Key());
    SealedTextReader reader(Key());
    qsizetype at = 0;
    while (at < stored.size()) {
        seed = seed * 1103515245u + 12345u;
        const qsizetype piece = std::min<qsizetype>(1 + (seed >> 16) % 70000, stored.size() - at);
        reader.feed(QByteArrayView(stored).sliced(at, piece));
        at += piece;
    }
    const Result<QString> pieces = reader.finish();
    Check(whole.fault == pieces.fault && whole.value == pieces.value);
    Check(whole.ok() || whole.value.isEmpty());
    return whole;
}

void SealChangeAndOpen(const QString &text, const uint8_t spec[4], unsigned seed) {
    const Result<QByteArray> sealed = SealText(text, Key());
    Check(sealed.ok());
    Check(sealed.value.size() == SealedSize(text.toUtf8().size()));
    // What comes back is the text as UTF-8 keeps it (a lone surrogate is "?"),
    // a byte order mark at the start included.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QString kept = utf8(text.toUtf8());
    const Result<QString> opened = OpenBothWays(sealed.value, seed);
    Check(opened.ok() && opened.value == kept);
    const QByteArray changed = vornak::fuzz::Mutated(sealed.value, spec);
    if (changed != sealed.value)
        Check(!OpenBothWays(changed, seed).ok());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 5)
        return 0;
    const uint8_t mode = data[0];
    const uint8_t *spec = data + 1;
    const QByteArray rest(reinterpret_cast<const char *>(data + 5), qsizetype(size - 5));
    const unsigned seed = unsigned(size) * 2654435761u;
    switch (mode % 3) {
    case 0: {
        const Result<QString> opened = OpenBothWays(rest, seed);
        if (opened.ok())
            Check(UnsealText(SealText(opened.value, Key()).value, Key()).value == opened.value);
        break;
    }
    case 1: {
        QByteArray utf8 = rest;
        while ((mode & 1) && !rest.isEmpty() && utf8.size() < 2 * kChunkBytes + 100)
            utf8 += rest;
        SealChangeAndOpen(QString::fromUtf8(utf8), spec, seed);
        break;
    }
    default: {
        QString utf16(rest.size() / 2, Qt::Uninitialized);
        std::memcpy(utf16.data(), rest.constData(), size_t(utf16.size()) * 2);
        SealChangeAndOpen(utf16, spec, seed);
        break;
    }
    }
    return 0;
}
