// The document name rules of vornak-cli.

#include "cli/docname.h"

#include <QTest>

using namespace vornak::cli;

// Each row gives one name to both functions: NewDocumentName, for a document to be made, and
// ExistingDocumentName, for one to be opened. The second accepts more, since files already there
// may have names that would be refused for a new one.
class CliDocNameTest : public QObject {
    Q_OBJECT
private slots:
    void names_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("newName");      // "" when refused
        QTest::addColumn<QString>("existingName"); // "" when refused
        auto row = [](const char *tag, const QString &given, const QString &newName,
                      const QString &existingName) {
            QTest::newRow(tag) << given << newName << existingName;
        };
        row("bare", "a", "a.vnk", "a.vnk");
        row("extension", "a.vnk", "a.vnk", "a.vnk");
        // Only the exact ending ".vnk" counts for a new name, so this one gets a second extension,
        // while the lookup takes it as it stands.
        row("capital extension", "a.VNK", "a.VNK.vnk", "a.VNK");
        row("mixed case extension", "a.Vnk", "a.Vnk.vnk", "a.Vnk");
        row("spaces", " a b ", " a b .vnk", " a b .vnk");
        row("hidden", ".notes", "", ".notes.vnk");
        row("three dots", "...", "", "....vnk");
        // Without the extension this leaves ".", a directory; "..." above lacks the extension and
        // becomes "....vnk", a possible file.
        row("dot before extension", "..vnk", "", "");
        row("empty", "", "", "");
        row("extension only", ".vnk", "", "");
        row("capital extension only", ".VNK", "", "");
        row("dot", ".", "", "");
        row("dot dot", "..", "", "");
        row("dot dot extension", "...vnk", "", "");
        row("slash", "a/b", "", "");
        row("backslash", "a\\b", "", "");
        row("trailing slash", "a/", "", "");
    }
    void names() {
        QFETCH(QString, given);
        QFETCH(QString, newName);
        QFETCH(QString, existingName);
        const DocumentName created = NewDocumentName(given);
        QCOMPARE(created.ok, !newName.isEmpty());
        QCOMPARE(created.ok ? created.fileName : QString(), newName);
        // A reason must come with a refusal and be empty on success.
        QCOMPARE(created.why.isEmpty(), created.ok);
        const DocumentName existing = ExistingDocumentName(given);
        QCOMPARE(existing.ok, !existingName.isEmpty());
        QCOMPARE(existing.ok ? existing.fileName : QString(), existingName);
    }
};

QTEST_GUILESS_MAIN(CliDocNameTest)
#include "tst_cli_docname.moc"
