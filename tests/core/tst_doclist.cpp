// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Which files of a directory the document list shows, and in what order.

#include "core/vault/document_list.h"
#include "support/temp_workdir.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <sys/stat.h>

using namespace vornak;
using namespace vornak::test;

// Checks the listing functions against real directories: tests that need files write them into a
// temporary directory, call the listing and compare names and order exactly. Ordering is checked
// twice, first against QDir's own sorted listing, then by sorting a far longer list of strings
// with the comparison object directly. The pattern test touches no disk and asks only about a
// name. Qt Test runs a function ending in _data first, and its rows feed the test of the same name
// through QFETCH.
class DocListTest : public QObject {
    Q_OBJECT
private slots:
    void listsDocumentsOnly() {
        TempWorkDir dir;
        // Names are appended to this path as they are, so it has to end with a separator.
        const QString data = dir.dataPath();
        for (const QString name : {"b.vnk", "A.VNK", "c.Vnk", "Б.vnk", "а.vnk", "note.txt",
                                   ".hidden.vnk", "x.vnk.bak", "general.ps"})
            WriteBytes(data + name, "");
        QDir(data).mkdir("folder.vnk");
        QVERIFY(QFile::link(data + "b.vnk", data + "link.vnk"));
        QCOMPARE(::mkfifo(QFile::encodeName(data + "pipe.vnk").constData(), 0600), 0);

        // A link is no document, whatever it leads to.
        const QStringList expected{"A.VNK", "b.vnk", "c.Vnk", "а.vnk", "Б.vnk"};

        QCOMPARE(ListFileNames(data, "*.vnk"), expected);
        // System files are a Windows notion: on Unix the pipe stays out.
        QCOMPARE(ListFileNames(data, "*.vnk", true), expected);
        const Result<DocumentNames> documents = ListDocuments(data);
        QVERIFY(documents.ok());
        QCOMPARE(documents.value.names, expected);
        // The link is missing from the names but not lost: it is reported in a list of its own.
        QCOMPARE(documents.value.links, QStringList{"link.vnk"});
        QCOMPARE(ListFileNames(data, "*.txt"), QStringList{"note.txt"});
    }

    // The order QDir's locale-aware sorting gives, for many names of every
    // kind and in two locales; names equal in lower case, which QDir leaves
    // in any order, go by their characters' codes.
    void sortedAsADirectoryListingSortsThem_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("C") << "C";
        QTest::newRow("Russian") << "ru_RU";
    }
    void sortedAsADirectoryListingSortsThem() {
        QFETCH(QString, locale);
        // The default locale belongs to the whole process, so it is set before any sorting and put
        // back to C at the end.
        QLocale::setDefault(QLocale(locale));
        TempWorkDir dir;
        const QStringList parts{"материал", "Материал", "ёлка", "Ёж",   "еж",   "ель",  "Яблоко",
                                "alpha",    "Beta",     "10",   "9",    "_x",   "-y",   "№5",
                                "a b",      "a-b",      "a_b",  "zeta", "Zulu", "ünter"};
        // A fixed seed gives the same names on each run, so a failure can be repeated.
        QRandomGenerator random(7);
        QSet<QString> lower;
        QStringList names;
        // The parts make 19 distinct lower-case strings, so up to 19 × 4 × 19 × 30 = 43,320 names
        // differ beyond case, ample for 400. No part starts with a dot, so no name is hidden.
        while (names.size() < 400) {
            const QString name =
                parts[random.bounded(int(parts.size()))] + " .-_"[random.bounded(4)] +
                parts[random.bounded(int(parts.size()))] + QString::number(random.bounded(30)) +
                QStringList{".vnk", ".VNK", ".Vnk"}[random.bounded(3)];
            if (lower.contains(name.toLower()))
                continue;
            lower.insert(name.toLower());
            names << name;
            WriteBytes(dir.dataPath() + name, "");
        }
        // Enough for the sort on several processors, too.
        const QStringList expected =
            QDir(dir.dataPath())
                .entryList({"*.vnk"}, QDir::Files,
                           QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
        // Shows that QDir's filter took .VNK and .Vnk too; otherwise the order would be compared
        // on fewer names.
        QCOMPARE(expected.size(), names.size());
        QCOMPARE(ListFileNames(dir.dataPath(), "*.vnk"), expected);
        QStringList many;
        // The index after the extension keeps repeated names distinct: i = 400 reuses the first
        // name but ends in 400. These strings never become files.
        for (int i = 0; i < 25000; ++i)
            many << names[i % names.size()] + QString::number(i);
        QStringList manyExpected;
        // This runs before the list is sorted in place below, so SortNames gets the unsorted
        // names.
        for (const NameOrder::Entry &entry : SortNames(many))
            manyExpected << entry.name;
        const NameOrder order;
        std::sort(many.begin(), many.end(), [&](const QString &a, const QString &b) {
            return order.less(NameOrder::entry(a), NameOrder::entry(b));
        });
        QCOMPARE(manyExpected, many);
        QLocale::setDefault(QLocale::c());
    }

    // Capitals have the lower codes: B (0x42) puts AB before Ab, and Ё (U+0401) precedes ё
    // (U+0451). The file system must tell case apart to hold these six files.
    void namesEqualButForCaseGoByCode() {
        TempWorkDir dir;
        for (const QString name : {"ab.vnk", "Ab.vnk", "AB.vnk", "aB.vnk", "ёж.vnk", "Ёж.vnk"})
            WriteBytes(dir.dataPath() + name, "");
        QCOMPARE(ListFileNames(dir.dataPath(), "*.vnk"),
                 QStringList({"AB.vnk", "Ab.vnk", "aB.vnk", "ab.vnk", "Ёж.vnk", "ёж.vnk"}));
    }

    void namesTheListShows_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("listed");
        QTest::newRow("document") << "a.vnk"
                                  << "*.vnk" << true;
        QTest::newRow("capital extension") << "A.VNK"
                                           << "*.vnk" << true;
        // The pattern matches this name, yet the leading dot keeps it out.
        QTest::newRow("hidden") << ".a.vnk"
                                << "*.vnk" << false;
        QTest::newRow("other extension") << "a.vnk.bak"
                                         << "*.vnk" << false;
        QTest::newRow("any with a dot") << "notes.txt"
                                        << "*.*" << true;
        QTest::newRow("none without") << "notes"
                                      << "*.*" << false;
        // The question mark stands for the b, and the extension matches in either case.
        QTest::newRow("question mark") << "ab.txt"
                                       << "a?.TXT" << true;
    }
    void namesTheListShows() {
        QFETCH(QString, name);
        QFETCH(QString, pattern);
        QFETCH(bool, listed);
        QCOMPARE(NameIsListed(name, pattern), listed);
    }

    void missingDirectory() {
        TempWorkDir dir;
        const QString gone = dir.dataPath() + "gone/";
        // This call can only give an empty list; ListDocuments below tells a missing directory
        // from an empty one.
        QCOMPARE(ListFileNames(gone, "*.vnk"), QStringList());
        const Result<DocumentNames> documents = ListDocuments(gone);
        QVERIFY(!documents.ok());
        QVERIFY(documents.value.names.isEmpty());
        // The message quotes the path as it was passed, trailing slash included.
        QCOMPARE(documents.why, "Нет доступа к каталогу " + gone);
    }
};

QTEST_GUILESS_MAIN(DocListTest)
#include "tst_doclist.moc"
