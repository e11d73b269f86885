// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The rules for document names, as Create, Rename and the command line
// apply them.

#include "core/vault/document_names.h"

#include <QTest>

using namespace vornak;

class DocNameTest : public QObject {
    Q_OBJECT
private slots:
    void names_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("created");  // "" when refused
        QTest::addColumn<QString>("renamed");  // "" when refused
        QTest::addColumn<QString>("existing"); // "" when refused
        QTest::addColumn<QString>("reason");   // a part of Create's reason, "" when accepted
        auto row = [](const char *tag, const QString &given, const QString &created,
                      const QString &renamed, const QString &existing, const QString &reason) {
            QTest::newRow(tag) << given << created << renamed << existing << reason;
        };
        row("bare", "a", "a.vnk", "a.vnk", "a.vnk", "");
        row("extension", "a.vnk", "a.vnk", "a.vnk", "a.vnk", "");
        row("capital extension", "a.VNK", "a.VNK.vnk", "a.VNK", "a.VNK", "");
        row("mixed case extension", "a.Vnk", "a.Vnk.vnk", "a.Vnk", "a.Vnk", "");
        row("spaces", " a b ", " a b .vnk", " a b .vnk", " a b .vnk", "");
        row("cyrillic", "Заметки", "Заметки.vnk", "Заметки.vnk", "Заметки.vnk", "");
        row("hidden", ".notes", "", "", ".notes.vnk", "точки");
        row("three dots", "...", "", "", "....vnk", "точки");
        row("dot before extension", "..vnk", "", "", "", "«.»");
        row("empty", "", "", "", "", "пусто");
        row("extension only", ".vnk", "", "", "", "пусто");
        row("capital extension only", ".VNK", "", "", "", "точки");
        row("dot", ".", "", "", "", "«.»");
        row("dot dot", "..", "", "", "", "«.»");
        row("dot dot extension", "...vnk", "", "", "", "«.»");
        // Nothing but spaces names nothing the user could find in the list.
        row("spaces only", "   ", "", "", "   .vnk", "пробел");
        row("slash", "a/b", "", "", "", "«/»");
        row("backslash", "a\\b", "", "", "", "«/»");
        row("trailing slash", "a/", "", "", "", "«/»");
        row("slash before star", "*/a", "", "", "", "«/»");
        row("star", "o*", "", "", "o*.vnk", "«*»");
        row("question mark", "a?b.vnk", "", "", "a?b.vnk", "«*»");
        row("hidden star", ".*", "", "", ".*.vnk", "«*»");
        // An existing document of such a name can still be read.
        row("line break", "a\nb", "", "", "a\nb.vnk", "управляющие");
        row("carriage return", "a\r", "", "", "a\r.vnk", "управляющие");
        row("tab", "\tx", "", "", "\tx.vnk", "управляющие");
        row("delete", QString("a") + QChar(0x7F), "", "", QString("a") + QChar(0x7F) + ".vnk",
            "управляющие");
        row("C1 control", QString("a") + QChar(0x98), "", "", QString("a") + QChar(0x98) + ".vnk",
            "управляющие");
        // One form of the characters: "й" as "и" with a combining breve (NFD)
        // names the same document as "й" itself (NFC).
        const QString nfc = QStringLiteral("йод"),
                      nfd = nfc.normalized(QString::NormalizationForm_D);
        row("decomposed", nfd, nfc + ".vnk", nfc + ".vnk", nfc + ".vnk", "");
        // Invisible format characters (Unicode Cf) make a name look like
        // another: named by their code point.
        const QString rlo = QString("txt") + QChar(0x202E) + "exe";
        row("right-to-left override", rlo, "", "", rlo + ".vnk", "U+202E");
        row("zero-width space", QString("a") + QChar(0x200B) + "b", "", "",
            QString("a") + QChar(0x200B) + "b.vnk", "U+200B");
        row("left-to-right mark", QString(QChar(0x200E)) + "a", "", "",
            QString(QChar(0x200E)) + "a.vnk", "U+200E");
        row("isolate", QString("a") + QChar(0x2066), "", "", QString("a") + QChar(0x2066) + ".vnk",
            "U+2066");
        row("byte order mark", QString(QChar(0xFEFF)) + "a", "", "",
            QString(QChar(0xFEFF)) + "a.vnk", "U+FEFF");
        row("soft hyphen", QString("a") + QChar(0xAD) + "b", "", "",
            QString("a") + QChar(0xAD) + "b.vnk", "U+00AD");
        const QString tag = QString("a") + QString::fromUcs4(U"\U000E0041");
        row("tag character", tag, "", "", tag + ".vnk", "U+E0041");
    }
    void names() {
        QFETCH(QString, given);
        QFETCH(QString, created);
        QFETCH(QString, renamed);
        QFETCH(QString, existing);
        QFETCH(QString, reason);
        const QList<std::pair<Result<QString>, QString>> cases{
            {CreatedDocumentName(given), created},
            {RenamedDocumentName(given), renamed},
            {ExistingDocumentName(given), existing}};
        for (const auto &[name, expected] : cases) {
            QCOMPARE(name.ok(), !expected.isEmpty());
            QCOMPARE(name.ok() ? name.value : QString(), expected);
            QCOMPARE(name.why.isEmpty(), name.ok());
        }
        const Result<QString> refused = CreatedDocumentName(given);
        QVERIFY2(reason.isEmpty() ? refused.why.isEmpty() : refused.why.contains(reason),
                 qPrintable(refused.why));
    }

    void formatCharacterMessage() {
        QCOMPARE(CreatedDocumentName(QString("a") + QChar(0x202E) + "b").why,
                 "имя не может содержать невидимый знак форматирования U+202E: такие знаки "
                 "меняют вид имени или не видны вовсе, и одно имя выглядело бы как другое.");
    }

    // The forms a name is looked for on disk: NFC first, then as given, then NFD.
    void nameForms() {
        const QString nfc = QStringLiteral("йод.vnk");
        const QString nfd = nfc.normalized(QString::NormalizationForm_D);
        QCOMPARE(NameForms(nfd), (QStringList{nfc, nfd}));
        QCOMPARE(NameForms(nfc), (QStringList{nfc, nfd}));
        QCOMPARE(NameForms("plain.vnk"), QStringList{"plain.vnk"});
    }
};

QTEST_GUILESS_MAIN(DocNameTest)
#include "tst_docname.moc"
