#include "core/codepage.h"

#include <QStringDecoder>
#include <QTest>

using namespace vornak;

class CodePageTest : public QObject {
    Q_OBJECT
private slots:
    void everyByteMatchesTheSystemsWindows1251() {
        QStringDecoder decoder("windows-1251");
        QVERIFY(decoder.isValid());
        for (int b = 0; b < 256; ++b) {
            const QByteArray byte(1, char(b));
            QCOMPARE(FromCodePage(byte), decoder.decode(byte));
        }
    }

    void everyByteSurvivesDecodingAndEncoding() {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        QString bad;
        QCOMPARE(ToCodePage(FromCodePage(all), &bad), all);
        QVERIFY(bad.isEmpty());
        QCOMPARE(FromCodePage(QByteArray("\x98")), QString(QChar(0x98)));
    }

    void charactersOutsideBecomeQuestionMarksAndAreNamedOnce() {
        QString bad;
        const QString text = QStringLiteral("Цена €5 — ✓ да ✓ 😀");
        const QByteArray bytes = ToCodePage(text, &bad);
        QCOMPARE(bytes, QByteArray("\xd6\xe5\xed\xe0 \x88" "5 \x97 ? \xe4\xe0 ? ?"));
        QCOMPARE(bad, QStringLiteral("✓😀"));
    }
};

QTEST_APPLESS_MAIN(CodePageTest)
#include "tst_codepage.moc"
