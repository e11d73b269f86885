#include "core/stale_files.h"
#include "support/temp_workdir.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace vornak;
using namespace vornak::test;

class StaleFilesTest : public QObject {
    Q_OBJECT
private slots:
    void recognizesCopies_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("stale");
        QTest::newRow("document copy") << "notes.vnk.ErPAKI" << true;
        QTest::newRow("upper-case document") << "NOTES.VNK.aBcdef" << true;
        QTest::newRow("all capitals") << "a.vnk.QWERTY" << true;
        QTest::newRow("verifier copy") << "general.ps.NaWzgU" << true;
        QTest::newRow("settings copy") << "vornak.ini.xYzzyq" << true;
        QTest::newRow("the document itself") << "notes.vnk" << false;
        QTest::newRow("a person's backup") << "notes.vnk.backup" << false;
        QTest::newRow("five letters") << "notes.vnk.ErPAK" << false;
        QTest::newRow("seven letters") << "notes.vnk.ErPAKIx" << false;
        QTest::newRow("digit in the random part") << "notes.vnk.ErPA1I" << false;
        QTest::newRow("Cyrillic in the random part") << "notes.vnk.ЕрПАКИ" << false;
        QTest::newRow("copy of another file") << "notes.txt.ErPAKI" << false;
        QTest::newRow("nameless document") << ".vnk.ErPAKI" << false;
        QTest::newRow("other settings file") << "other.ini.ErPAKI" << false;
        QTest::newRow("no dot") << "notes.vnkXErPAKI" << false;
        QTest::newRow("empty") << "" << false;
    }
    void recognizesCopies() {
        QFETCH(QString, name);
        QFETCH(bool, stale);
        QCOMPARE(IsStaleSaveCopy(name), stale);
    }

    // Only the copies go; documents, a person's files, directories and links
    // named like copies stay.
    void removesOnlyCopies() {
        TempWorkDir work;
        const QString data = work.dataPath();
        const QStringList keep{"notes.vnk", "notes.vnk.backup", "general.ps", "readme.txt"};
        const QStringList copies{"notes.vnk.ErPAKI", "notes.vnk.QqQqQq", "general.ps.NaWzgU"};
        for (const QString &name : keep + copies)
            WriteBytes(data + name, "1100100\r\n");
        QVERIFY(QDir(data).mkdir("folder.vnk.AbCdEf"));
        QVERIFY(QFile::link(data + "notes.vnk", data + "link.vnk.AbCdEf"));

        QCOMPARE(RemoveStaleSaveCopies(data), copies.size());

        QStringList left =
            QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        left.sort();
        QStringList expected = keep + QStringList{"folder.vnk.AbCdEf", "link.vnk.AbCdEf"};
        expected.sort();
        QCOMPARE(left, expected);
        QCOMPARE(ReadBytes(data + "notes.vnk"), QByteArray("1100100\r\n"));
        QCOMPARE(RemoveStaleSaveCopies(data), 0);
    }

    void missingDirectoryRemovesNothing() {
        TempWorkDir work;
        QCOMPARE(RemoveStaleSaveCopies(work.file("no-such-dir/")), 0);
    }
};

QTEST_GUILESS_MAIN(StaleFilesTest)
#include "tst_stale_files.moc"
