// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/file_io.h"
#include "core/vault/stale_copies.h"
#include "support/temp_workdir.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vornak;
using namespace vornak::test;

namespace {

// Gives `path` a modification time `seconds` before now: a copy left by an
// earlier run.
void AgeBy(const QString &path, int seconds) {
    // utimensat takes the access time first and the modification time second; both get the same
    // moment in the past.
    timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    // In a helper QVERIFY returns from the helper alone: the failure is recorded, but the test
    // that called it goes on.
    QVERIFY(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);
}

QStringList AllNames(const QString &dir) {
    // Save copies begin with a dot, so without QDir::Hidden they would be missing from the list,
    // and a test could not tell whether they were removed.
    QStringList names =
        QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    // Sorted here so that a list can be compared with an expected one sorted the same way.
    names.sort();
    return names;
}

} // namespace

// Follows the copies a save makes from their names to their removal. SaveCopyName builds a name,
// SaveCopyWriter reads the process number back out of it or gives nothing for any other name, and
// the sweep deletes a file only if its name, its age and the lack of a lock all allow it.
class StaleFilesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Qt Test calls this slot before the others, so the moment that parts old copies from new
        // ones is set before any test writes a file.
        ProgramStartMsecs(); // this run starts now
    }

    void recognizesCopies_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("stale");
        // A full name is a dot, the target's name, ".vornak-save-", the process number in digits,
        // a hyphen and six ASCII letters or digits. The refused rows below mostly break one of
        // these parts each.
        QTest::newRow("document copy") << ".notes.vnk.vornak-save-4711-a8XkQ2" << true;
        QTest::newRow("verifier copy") << ".general.ps.vornak-save-1-AAAAAA" << true;
        QTest::newRow("settings copy") << ".vornak.ini.vornak-save-99999-zz0099" << true;
        QTest::newRow("export copy") << ".отчёт.txt.vornak-save-12-abcdef" << true;
        QTest::newRow("the document itself") << "notes.vnk" << false;
        QTest::newRow("a person's backup") << "diary.vnk.Backup" << false;
        QTest::newRow("a person's old copy") << "diary.vnk.OldOne" << false;
        QTest::newRow("a person's verifier copy") << "general.ps.Before" << false;
        QTest::newRow("the former copy names") << "notes.vnk.ErPAKI" << false;
        QTest::newRow("not hidden") << "notes.vnk.vornak-save-4711-a8XkQ2" << false;
        // The first dot hides the file and the second already belongs to ".vornak-save-", so the
        // target's name between them is empty.
        QTest::newRow("no target") << "..vornak-save-4711-a8XkQ2" << false;
        QTest::newRow("no process") << ".notes.vnk.vornak-save--a8XkQ2" << false;
        QTest::newRow("letters for the process") << ".notes.vnk.vornak-save-47a1-a8XkQ2" << false;
        QTest::newRow("five random") << ".notes.vnk.vornak-save-4711-a8XkQ" << false;
        QTest::newRow("seven random") << ".notes.vnk.vornak-save-4711-a8XkQ22" << false;
        // Still six characters, but some are Cyrillic letters that look like Latin ones; the
        // length alone would let the name through.
        QTest::newRow("Cyrillic random") << ".notes.vnk.vornak-save-4711-а8ХкQ2" << false;
        QTest::newRow("something after") << ".notes.vnk.vornak-save-4711-a8XkQ2.txt" << false;
        QTest::newRow("empty") << "" << false;
    }
    void recognizesCopies() {
        QFETCH(QString, name);
        QFETCH(bool, stale);
        QCOMPARE(SaveCopyWriter(name).has_value(), stale);
    }

    void copyNamesFitAndAreRecognized() {
        const QString name = SaveCopyName("notes.vnk", 4711, "a8XkQ2");
        QCOMPARE(name, QStringLiteral(".notes.vnk.vornak-save-4711-a8XkQ2"));
        QCOMPARE(SaveCopyWriter(name), std::optional<qint64>(4711));
        // The longest name a document may have still gives a copy name that fits.
        const QString longest = QString(120, QChar(u'ж')) + ".vnk"; // 244 bytes in UTF-8
        // Put together in full this name would take 1 + 244 + 13 + 7 + 1 + 6 = 272 bytes, over the
        // 255 checked below. SaveCopyName therefore has to shorten the target's part, and the
        // result must still be recognised.
        const QString copy = SaveCopyName(longest, 4194304, "a8XkQ2");
        QVERIFY(QFile::encodeName(copy).size() <= 255);
        QVERIFY(SaveCopyWriter(copy).has_value());
        TempWorkDir work;
        // Creating the file shows that the file system takes the name too.
        WriteBytes(work.dataPath() + copy, "x");
        QVERIFY(QFile::exists(work.dataPath() + copy));
    }

    // Only copies from before this run that nobody holds go; a person's files,
    // directories, links, a copy being written and one made during this run
    // all stay.
    void removesOnlyCopiesNobodyWrites() {
        TempWorkDir work;
        const QString data = work.dataPath();
        const QStringList keep{"notes.vnk",       "diary.vnk.Backup",  "diary.vnk.OldOne",
                               "general.ps",      "general.ps.Before", "readme.txt",
                               "notes.vnk.ErPAKI"};
        const QStringList stale{".notes.vnk.vornak-save-4711-a8XkQ2",
                                ".general.ps.vornak-save-4712-QqQqQq"};
        const QString held = ".held.vnk.vornak-save-4713-HeLd00";
        const QString recent = ".recent.vnk.vornak-save-4714-NeW000";
        for (const QString &name : keep + stale + QStringList{held, recent}) {
            WriteBytes(data + name, "1100100\r\n");
            // Everything but `recent` is dated a minute back. So `held` can be spared only for its
            // lock, and `recent`, which nobody locks, only for its age.
            if (name != recent)
                AgeBy(data + name, 60);
        }
        QVERIFY(QDir(data).mkdir(".folder.vnk.vornak-save-4715-AbCdEf"));
        QVERIFY(QFile::link(data + "notes.vnk", data + ".link.vnk.vornak-save-4716-AbCdEf"));
        // A writer at work holds its copy locked.
        const int writer = open(QFile::encodeName(data + held).constData(), O_RDONLY);
        QVERIFY(writer >= 0);
        // An flock lock belongs to the opened file, not to the process, so the sweep meets it as a
        // stranger's although both run in this one process.
        QCOMPARE(flock(writer, LOCK_EX), 0);

        // The result is the number of files removed, here the two in `stale`.
        QCOMPARE(RemoveStaleSaveCopies(data), stale.size());

        QStringList expected =
            keep + QStringList{held, recent, ".folder.vnk.vornak-save-4715-AbCdEf",
                               ".link.vnk.vornak-save-4716-AbCdEf"};
        expected.sort();
        QCOMPARE(AllNames(data), expected);
        QCOMPARE(ReadBytes(data + "notes.vnk"), QByteArray("1100100\r\n"));

        // Closing the only descriptor drops the lock. The copy is already old enough, so the next
        // sweep removes just this one, and the sweep after that finds nothing.
        close(writer); // the writer is gone: its copy goes at the next sweep
        QCOMPARE(RemoveStaleSaveCopies(data), 1);
        QVERIFY(!QFile::exists(data + held));
        QCOMPARE(RemoveStaleSaveCopies(data), 0);
    }

    void sweepOnItsOwnThread() {
        TempWorkDir work;
        const QString copy = ".a.vnk.vornak-save-1-AbCdEf";
        WriteBytes(work.dataPath() + copy, "x");
        WriteBytes(work.file(".vornak.ini.vornak-save-1-AbCdEf"), "x");
        // Without this both copies would date from the present run, and the sweep would leave
        // them.
        AgeBy(work.dataPath() + copy, 10);
        AgeBy(work.file(".vornak.ini.vornak-save-1-AbCdEf"), 10);
        {
            // The sweep works on another thread, and the end of the block destroys the object,
            // which waits for that thread. Checked inside the block, the files might still be
            // there.
            StaleCopySweep sweep;
            sweep.start({work.dataPath(), work.path()});
        } // waits
        QVERIFY(!QFile::exists(work.dataPath() + copy));
        QVERIFY(!QFile::exists(work.file(".vornak.ini.vornak-save-1-AbCdEf")));
    }

    void missingDirectoryRemovesNothing() {
        TempWorkDir work;
        QCOMPARE(RemoveStaleSaveCopies(work.file("no-such-dir/")), 0);
    }

    // A save leaves nothing beside its target, and its copy, while it exists,
    // is one the sweep recognises.
    void aSaveLeavesNoCopy() {
        TempWorkDir work;
        const QString target = work.dataPath() + "doc.vnk";
        QString seen;
        // The writer asks for pieces until the callback returns false. The first call records the
        // directory, supplies the only piece and returns true; the second finds `seen` filled and
        // ends the data.
        const Outcome written = WriteFileAtomicallyInPieces(target, [&](QByteArray &piece) {
            if (!seen.isEmpty())
                return false;
            for (const QString &name : AllNames(work.dataPath()))
                seen += name;
            // The mark makes `seen` non-empty even when the directory shows no names. Without it
            // the callback would go on supplying the same piece. It is cut off again before the
            // check below.
            seen += QLatin1Char('|');
            piece = "1100100\r\n";
            return true;
        });
        QVERIFY2(written.ok(), qPrintable(written.why));
        QCOMPARE(AllNames(work.dataPath()), QStringList{"doc.vnk"});
        // An unnamed copy shows no name during the write; a named one matches.
        const QString during = seen.chopped(1);
        QVERIFY2(during.isEmpty() || SaveCopyWriter(during).has_value(), qPrintable(during));
    }
};

QTEST_GUILESS_MAIN(StaleFilesTest)
#include "tst_stale_files.moc"
