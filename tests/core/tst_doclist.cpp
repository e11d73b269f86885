// Which files of a directory the document list shows, and in what order.

#include "core/doclist.h"
#include "support/temp_workdir.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

using namespace vornak;
using namespace vornak::test;

class DocListTest : public QObject {
    Q_OBJECT
private slots:
    void listsDocumentsOnly() {
        TempWorkDir dir;
        const QString data = dir.dataPath();
        for (const QString name : {"b.vnk", "A.VNK", "c.Vnk", "Б.vnk", "а.vnk", "note.txt",
                                   ".hidden.vnk", "x.vnk.bak", "general.ps"})
            WriteBytes(data + name, "");
        QDir(data).mkdir("folder.vnk");
        QVERIFY(QFile::link(data + "b.vnk", data + "link.vnk"));
        QCOMPARE(::mkfifo(QFile::encodeName(data + "pipe.vnk").constData(), 0600), 0);

        const QStringList expected{"A.VNK", "b.vnk", "c.Vnk", "link.vnk", "а.vnk", "Б.vnk"};
        QCOMPARE(ListFileNames(data, "*.vnk"), expected);
        // System files are a Windows notion: on Unix the pipe stays out.
        QCOMPARE(ListFileNames(data, "*.vnk", true), expected);
        const DocumentList documents = ListDocuments(data);
        QVERIFY(documents.ok);
        QCOMPARE(documents.names, expected);
        QCOMPARE(documents.error, QString());
        QCOMPARE(ListFileNames(data, "*.txt"), QStringList{"note.txt"});
    }

    void missingDirectory() {
        TempWorkDir dir;
        const QString gone = dir.dataPath() + "gone/";
        QCOMPARE(ListFileNames(gone, "*.vnk"), QStringList());
        const DocumentList documents = ListDocuments(gone);
        QVERIFY(!documents.ok);
        QVERIFY(documents.names.isEmpty());
        QCOMPARE(documents.error, "Нет доступа к каталогу " + gone);
    }
};

QTEST_GUILESS_MAIN(DocListTest)
#include "tst_doclist.moc"
