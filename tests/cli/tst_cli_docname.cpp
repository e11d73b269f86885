// The document name rules of vornak-cli.

#include "cli/docname.h"

#include <QTest>

using namespace vornak::cli;

class CliDocNameTest : public QObject {
    Q_OBJECT
private slots:
    void names_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("newName");      // "" when refused
        QTest::addColumn<QString>("existingName"); // "" when refused
        QTest::newRow("bare") << "a"
                              << "a.vnk"
                              << "a.vnk";
        QTest::newRow("extension") << "a.vnk"
                                   << "a.vnk"
                                   << "a.vnk";
        QTest::newRow("capital extension") << "a.VNK"
                                           << "a.VNK.vnk"
                                           << "a.VNK";
        QTest::newRow("mixed case extension") << "a.Vnk"
                                              << "a.Vnk.vnk"
                                              << "a.Vnk";
        QTest::newRow("spaces") << " a b "
                                << " a b .vnk"
                                << " a b .vnk";
        QTest::newRow("three dots") << "..."
                                    << "....vnk"
                                    << "....vnk";
        QTest::newRow("dot before extension") << "..vnk"
                                              << ""
                                              << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("extension only") << ".vnk"
                                        << ""
                                        << "";
        QTest::newRow("capital extension only") << ".VNK"
                                                << ".VNK.vnk"
                                                << "";
        QTest::newRow("dot") << "."
                             << ""
                             << "";
        QTest::newRow("dot dot") << ".."
                                 << ""
                                 << "";
        QTest::newRow("dot dot extension") << "...vnk"
                                           << ""
                                           << "";
        QTest::newRow("slash") << "a/b"
                               << ""
                               << "";
        QTest::newRow("backslash") << "a\\b"
                                   << ""
                                   << "";
        QTest::newRow("trailing slash") << "a/"
                                        << ""
                                        << "";
    }
    void names() {
        QFETCH(QString, given);
        QFETCH(QString, newName);
        QFETCH(QString, existingName);
        const DocumentName created = NewDocumentName(given);
        QCOMPARE(created.ok, !newName.isEmpty());
        QCOMPARE(created.ok ? created.fileName : QString(), newName);
        QCOMPARE(created.why.isEmpty(), created.ok);
        const DocumentName existing = ExistingDocumentName(given);
        QCOMPARE(existing.ok, !existingName.isEmpty());
        QCOMPARE(existing.ok ? existing.fileName : QString(), existingName);
    }
};

QTEST_GUILESS_MAIN(CliDocNameTest)
#include "tst_cli_docname.moc"
