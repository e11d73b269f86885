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
