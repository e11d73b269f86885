// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/system/secret.h"

#include <QTest>

using namespace vornak;

class SecretTest : public QObject {
    Q_OBJECT
private slots:
    // Every sharer of the buffer sees zeros: the memory itself was overwritten.
    void wipesTheSharedBuffer() {
        QString typed;
        for (QChar c : QStringLiteral("Пароль Ёё"))
            typed += c;    // grown a character at a time, as a text box does
        typed.reserve(64); // spare room holds nothing either
        const QString sharer = typed;
        WipeString(typed);
        QVERIFY(typed.isEmpty());
        QCOMPARE(sharer.size(), 9);
        QCOMPARE(sharer, QString(9, QChar(0)));

        QByteArray key("key bytes");
        const QByteArray copy = key;
        WipeBytes(key);
        QVERIFY(key.isEmpty());
        QCOMPARE(copy, QByteArray(9, '\0'));
    }

    // The one secret type wipes what it held whenever it lets go of it:
    // destroyed, given something else, or wiped; a move hands over the same
    // memory, and copyOf keeps a buffer of its own.
    void aSecretWipesWhatItLetsGo() {
        static_assert(!std::is_copy_constructible_v<SecretText>);
        static_assert(!std::is_copy_assignable_v<SecretBytes>);
        const QString typed = QString(QStringLiteral("Пароль Ёё").constData(), 9);
        const QString zeros(9, QChar(0));
        QString sharer = QString(typed.constData(), typed.size());
        { const SecretText secret(sharer); }
        QCOMPARE(sharer, zeros); // destroyed

        sharer = QString(typed.constData(), typed.size());
        SecretText secret(sharer);
        secret = QStringLiteral("другой");
        QCOMPARE(sharer, zeros); // given something else

        sharer = QString(typed.constData(), typed.size());
        secret = SecretText(sharer);
        SecretText moved = std::move(secret);
        QVERIFY(secret.isEmpty());
        QCOMPARE(moved.get(), typed); // the same memory, not wiped on the way
        moved.wipe();
        QCOMPARE(sharer, zeros); // wiped on purpose

        sharer = QString(typed.constData(), typed.size());
        SecretText own = SecretText::copyOf(sharer);
        WipeString(sharer);
        QCOMPARE(own.get(), typed);

        QByteArray key("key bytes");
        const QByteArray copy = key;
        SecretBytes bytes(std::move(key));
        bytes = SecretBytes();
        QCOMPARE(copy, QByteArray(9, '\0'));
    }

    // Text built into the program lies in read-only memory: left as it is.
    void leavesBuiltInTextAlone() {
        QString literal = QStringLiteral("built in");
        WipeString(literal);
        QVERIFY(literal.isEmpty());
        QCOMPARE(QStringLiteral("built in"), QString("built in"));
        QByteArray raw = QByteArray::fromRawData("raw", 3);
        WipeBytes(raw);
        QVERIFY(raw.isEmpty());
        QString empty;
        WipeString(empty);
    }
};

QTEST_GUILESS_MAIN(SecretTest)
#include "tst_secret.moc"
