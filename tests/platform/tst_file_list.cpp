// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The document list box: a large directory shows its first names at once and
// fills the rest in order, and one changed name updates one entry.

#include "core/vault/document_list.h"
#include "platform/file_list.h"
#include "support/temp_workdir.h"

#include <QApplication>
#include <QTest>

using namespace vornak;
using namespace vornak::test;

namespace {

QStringList Shown(const FileList &list) {
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names << list.item(i)->text();
    return names;
}

// `count` documents with names of several kinds, and a few other files.
void MakeDocuments(const QString &directory, int count) {
    const QStringList kinds{"материал %1.vnk", "Заметка %1.VNK", "note %1.vnk", "ёлка-%1.vnk"};
    for (int i = 0; i < count; ++i)
        WriteBytes(directory + kinds[i % kinds.size()].arg((i * 7919) % 100003), "");
    WriteBytes(directory + "notes.txt", "");
    WriteBytes(directory + ".hidden.vnk", "");
}

} // namespace

class FileListTest : public QObject {
    Q_OBJECT
private slots:
    void largeDirectoryShowsItsFirstNamesAtOnce() {
        TempWorkDir dir;
        MakeDocuments(dir.dataPath(), 12000);
        const QStringList all = ListFileNames(dir.dataPath(), "*.vnk");
        QCOMPARE(all.size(), 12000);
        FileList list;
        list.setPattern("*.vnk");
        list.setSource([&] { return ListFileNamesUnsorted(dir.dataPath(), "*.vnk"); });
        QVERIFY(list.count() > 0);
        QVERIFY(list.count() < all.size());
        QCOMPARE(Shown(list), all.first(list.count()));
        // A name picked while the rest comes in stays picked.
        list.setCurrentRow(3);
        QTRY_VERIFY(!list.filling());
        QCOMPARE(Shown(list), all);
        QCOMPARE(list.fileName(), all[3]);
    }

    void changesWhileFillingWaitForTheWholeList() {
        TempWorkDir dir;
        MakeDocuments(dir.dataPath(), 12000);
        QStringList expected = ListFileNames(dir.dataPath(), "*.vnk");
        FileList list;
        list.setPattern("*.vnk");
        list.setSource([&] { return ListFileNamesUnsorted(dir.dataPath(), "*.vnk"); });
        QVERIFY(list.filling());
        const QString gone = expected[7000];
        list.removeName(gone);
        expected.removeOne(gone);
        QVERIFY(!list.filling());
        list.addName("Ааа.vnk");
        expected.insert(ListPosition(expected, "Ааа.vnk"), "Ааа.vnk");
        QCOMPARE(Shown(list), expected);
        QCOMPARE(list.fileName(), "");
    }

    void oneNameUpdatesOneEntry() {
        TempWorkDir dir;
        for (const QString name : {"b.vnk", "Г.vnk", "д.vnk"})
            WriteBytes(dir.dataPath() + name, "");
        FileList list;
        list.setPattern("*.vnk");
        list.setSource([&] { return ListFileNamesUnsorted(dir.dataPath(), "*.vnk"); });
        QCOMPARE(Shown(list), (QStringList{"b.vnk", "Г.vnk", "д.vnk"}));
        list.setCurrentRow(0);
        list.addName("A.VNK");  // in its place, in any letter case
        list.addName("в.vnk");  // Cyrillic after Latin
        list.addName("b.vnk");  // already there
        list.addName(".x.vnk"); // hidden
        list.addName("x.txt");  // another kind
        QCOMPARE(Shown(list), (QStringList{"A.VNK", "b.vnk", "в.vnk", "Г.vnk", "д.vnk"}));
        QCOMPARE(list.fileName(), "");
        list.renameName("b.vnk", "д.vnk"); // onto another name: it replaced that one
        QCOMPARE(Shown(list), (QStringList{"A.VNK", "в.vnk", "Г.vnk", "д.vnk"}));
        list.renameName("A.VNK", "я.vnk");
        list.removeName("в.vnk");
        list.removeName("missing.vnk");
        QCOMPARE(Shown(list), (QStringList{"Г.vnk", "д.vnk", "я.vnk"}));
        // The directory itself was not read again.
        QCOMPARE(ListFileNames(dir.dataPath(), "*.vnk"), (QStringList{"b.vnk", "Г.vnk", "д.vnk"}));
    }

private:
    // Where the list's order puts `name` among `sorted`.
    static qsizetype ListPosition(const QStringList &sorted, const QString &name) {
        const NameOrder order;
        qsizetype i = 0;
        while (i < sorted.size() && order.less(NameOrder::entry(sorted[i]), NameOrder::entry(name)))
            ++i;
        return i;
    }
};

QTEST_MAIN(FileListTest)
#include "tst_file_list.moc"
