// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// vornak-cli grep over real vault files: small documents searched several
// at once and a large one on every processor give their lines in order.

#include "cli_runner.h"
#include "support/vaults.h"

#include "core/text/codepage.h"

#include <QTest>

using namespace vornak;
using namespace vornak::test;

namespace {

void Store(const CliVault &vault, const QString &name, const QByteArray &plain) {
    WriteBytes(vault.dataPath() + name, DigitLines(plain, FixturePassword()));
}

// A vault of a few small documents and, when asked, a large one (over a
// megabyte of text: several stored megabytes a thread), with the lines
// grep should print for "ёлк" (case ignored) in the order of the list.
struct Searched {
    CliVault vault;
    QByteArray expected;
    explicit Searched(bool large) {
        Store(vault, "b.vnk", ToCodePage("Под ЁЛКОЙ\r\nничего\r\nёлка\r\n"));
        Store(vault, "а.vnk", ToCodePage("нет\rзелёная Ёлка\nконец"));
        Store(vault, "c.vnk", ToCodePage("ни одной\r\n"));
        WriteBytes(vault.dataPath() + "never.vnk", "\r\n");
        expected = "b.vnk:1:Под ЁЛКОЙ\nb.vnk:3:ёлка\n";
        if (large) {
            QByteArray plain;
            for (int i = 1; i <= 60000; ++i) {
                const QString line = i % 7919 == 0 ? QStringLiteral("строка %1 с ёлкой").arg(i)
                                                   : QStringLiteral("строка %1 без").arg(i);
                // Every kind of line end, cut anywhere between pieces.
                plain += ToCodePage(line) + (i % 3 == 0 ? "\r" : i % 3 == 1 ? "\n" : "\r\n");
                if (i % 7919 == 0)
                    expected += QStringLiteral("big.vnk:%1:%2\n").arg(i).arg(line).toUtf8();
            }
            Store(vault, "big.vnk", plain);
        }
        expected += QStringLiteral("а.vnk:2:зелёная Ёлка\n").toUtf8();
    }
};

} // namespace

class CliGrepTest : public QObject {
    Q_OBJECT
private slots:
    void linesInTheListsOrder_data() {
        QTest::addColumn<bool>("large");
        QTest::newRow("small documents") << false;
        QTest::newRow("and a large one") << true;
    }
    void linesInTheListsOrder() {
        QFETCH(bool, large);
        const Searched s(large);
        const CliRun run = s.vault.run({"grep", "-i", "ёлк"});
        QCOMPARE(run.errText(), QString());
        QCOMPARE(QString::fromUtf8(run.out), QString::fromUtf8(s.expected));
        QCOMPARE(run.exitCode, 0);

        const CliRun names = s.vault.run({"grep", "-l", "-i", "ёлк"});
        QCOMPARE(QString::fromUtf8(names.out),
                 QString::fromUtf8(large ? "b.vnk\nbig.vnk\nа.vnk\n" : "b.vnk\nа.vnk\n"));
        QCOMPARE(names.exitCode, 0);
    }

    void patternsAndNames_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("out");
        QTest::addColumn<int>("exitCode");
        auto row = [](const char *tag, const QStringList &arguments, const char *out, int code) {
            QTest::newRow(tag) << arguments << QString::fromUtf8(out) << code;
        };
        row("letter case counts", {"grep", "ёлк"}, "b.vnk:3:ёлка\n", 0);
        row("expression", {"grep", "-E", "^[а-яё]+$"},
            "b.vnk:2:ничего\nb.vnk:3:ёлка\nа.vnk:1:нет\nа.vnk:3:конец\n", 0);
        row("a name, with or without .vnk", {"grep", "-i", "ёлк", "а", "c.vnk"},
            "а.vnk:2:зелёная Ёлка\n", 0);
        row("short options together", {"grep", "-il", "ёлк"}, "b.vnk\nа.vnk\n", 0);
        row("not found", {"grep", "сосна"}, "", 1);
        row("an expression that does not parse", {"grep", "-E", "(ёлк"}, "", 2);
        row("a named document that is not there", {"grep", "ёлк", "нет", "b"}, "b.vnk:3:ёлка\n", 2);
        row("a pattern that starts with a dash", {"grep", "--", "-x"}, "", 1);
    }
    void patternsAndNames() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, out);
        QFETCH(int, exitCode);
        const Searched s(false);
        const CliRun run = s.vault.run(arguments);
        QCOMPARE(QString::fromUtf8(run.out), out);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.errText().isEmpty(), exitCode != 2);
    }

    // A document that does not decipher is named; the others are searched.
    void aDamagedDocumentAndAWrongPassword() {
        const Searched s(false);
        WriteBytes(s.vault.dataPath() + "bad.vnk", "11\r\n");
        const CliRun run = s.vault.run({"grep", "ёлк"});
        QCOMPARE(QString::fromUtf8(run.out), QStringLiteral("b.vnk:3:ёлка\n"));
        QVERIFY2(run.errText().startsWith("bad.vnk: Ошибка при декодировании файла!"),
                 qPrintable(run.errText()));
        QCOMPARE(run.exitCode, 2);

        const CliRun wrong = RunCli({"grep", "ёлк"}, PasswordLine("не тот"), {"не тот"});
        QCOMPARE(wrong.out, QByteArray());
        QCOMPARE(wrong.exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(CliGrepTest)
#include "tst_cli_grep.moc"
