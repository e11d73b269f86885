// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The list on a folder that other programs change (a sync engine, another
// computer): it follows the folder, and shows a sync engine's conflict
// copies beside their document, to compare and keep one or both.

#include "document_session.h"

#include "windows/frmCompare.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTextBlock>

using namespace vornak;
using namespace vornak::test;

namespace {

const QString kCopy = QStringLiteral("beta.sync-conflict-20261225-235010-IWXYC7I.vnk");

// Runs a command as another program would, in the data directory.
void Elsewhere(const DocumentSession &s, const QString &program, const QStringList &arguments) {
    QProcess other;
    other.setWorkingDirectory(s.state.DataPath);
    other.start(program, arguments);
    QVERIFY(other.waitForFinished(10000));
    QCOMPARE(other.exitCode(), 0);
}

// A document and a copy a sync engine made of it, the list logged in.
struct WithCopy : DocumentSession {
    WithCopy() {
        store("alpha.vnk", "первый");
        store("beta.vnk", "Список\r\nхлеб\r\nмолоко\r\nпозвонить");
        store(kCopy, "Список\r\nхлеб\r\nсыр\r\nпозвонить\r\nцветы");
    }
    frmCompare &compare() { return session->compare(); }
    void compareSelected(const QString &name) {
        select(name);
        Trigger(&start(), "mnuItemCompare");
    }
};

} // namespace

class SharedFolderTest : public QObject {
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    // Documents another program brings, deletes or renames show within two
    // seconds, in their place; the selection stays on what was selected.
    void theListFollowsTheFolder() {
        DocumentSession s;
        s.store("a.vnk", "а");
        s.store("c.vnk", "в");
        s.select("c.vnk");

        QElapsedTimer clock;
        clock.start();
        Elsewhere(s, "cp", {"a.vnk", "b.vnk"});
        QTRY_VERIFY_WITH_TIMEOUT(s.names().contains("b.vnk"), 2000);
        qInfo("figure: a document another program made was listed after %lld ms", clock.elapsed());
        QCOMPARE(s.names(), (QStringList{"a.vnk", "b.vnk", "c.vnk"}));
        QCOMPARE(s.list().fileName(), "c.vnk");

        Elsewhere(s, "rm", {"a.vnk"});
        QTRY_VERIFY_WITH_TIMEOUT(!s.names().contains("a.vnk"), 2000);
        QCOMPARE(s.list().fileName(), "c.vnk");

        Elsewhere(s, "mv", {"c.vnk", "0.vnk"});
        QTRY_COMPARE_WITH_TIMEOUT(s.names(), (QStringList{"0.vnk", "b.vnk"}), 2000);
        QCOMPARE(s.list().fileName(), QString()); // what was selected is gone
    }

    // A copy stands under its document, marked, and is selected, opened and
    // deleted by its own name; its document is another entry.
    void aCopyStandsUnderItsDocument() {
        WithCopy s;
        QCOMPARE(s.names(), (QStringList{"alpha.vnk", "beta.vnk", kCopy}));
        QListWidgetItem *copy = s.list().item(2);
        QCOMPARE(copy->text(), "    beta.vnk — конфликт синхронизации, 25.12.2026 23:50");
        QCOMPARE(copy->toolTip(), kCopy);
        QVERIFY(copy->font().italic());
        s.select(kCopy);
        Trigger(&s.start(), "mnuItemOpen");
        QCOMPARE(s.editor().Text(), "Список\r\nхлеб\r\nсыр\r\nпозвонить\r\nцветы");
        QCOMPARE(s.editor().windowTitle(), "Vornak: " + kCopy);
    }

    // "Сравнить": the two texts side by side, the lines the other lacks
    // marked; from the copy or from its document.
    void compareShowsBothTexts_data() {
        QTest::addColumn<QString>("selected");
        QTest::newRow("the copy selected") << kCopy;
        QTest::newRow("its document selected") << "beta.vnk";
    }
    void compareShowsBothTexts() {
        QFETCH(QString, selected);
        WithCopy s;
        s.compareSelected(selected);
        frmCompare &c = s.compare();
        QVERIFY(c.isVisible());
        QCOMPARE(c.windowTitle(), "Сравнение: beta.vnk и его копия");
        QCOMPARE(c.lblDocument->text(), "Материал beta.vnk");
        QCOMPARE(c.lblCopy->text(), "Копия (конфликт синхронизации, 25.12.2026 23:50)");
        QCOMPARE(c.txtDocument->toPlainText(), "Список\nхлеб\nмолоко\nпозвонить");
        QCOMPARE(c.txtCopy->toPlainText(), "Список\nхлеб\nсыр\nпозвонить\nцветы");
        auto markedLines = [](QPlainTextEdit *view) {
            QStringList lines;
            for (const QTextEdit::ExtraSelection &mark : view->extraSelections())
                lines << mark.cursor.block().text();
            return lines;
        };
        QCOMPARE(markedLines(c.txtDocument), QStringList{"молоко"});
        QCOMPARE(markedLines(c.txtCopy), (QStringList{"сыр", "цветы"}));
        QVERIFY(s.dialogs.take().isEmpty());
    }

    void compareWithoutACopy() {
        WithCopy s;
        s.compareSelected("alpha.vnk");
        QCOMPARE(s.dialogs.takeTexts(),
                 QStringList{"Выберите в списке копию материала, сделанную при синхронизации (она "
                             "стоит под ним), или материал, у которого есть такая копия."});
        QVERIFY(!s.session->hasCompare() || !s.compare().isVisible());
    }

    // Keeping one or both: what stays on disk and in the list. "Нет" (the
    // default) to the question changes nothing.
    void keepingOneOrBoth_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("beta");
        const QString mine = "Список\r\nхлеб\r\nмолоко\r\nпозвонить";
        const QString theirs = "Список\r\nхлеб\r\nсыр\r\nпозвонить\r\nцветы";
        QTest::newRow("the document")
            << "cmdKeepDocument" << QStringList{"alpha.vnk", "beta.vnk"} << mine;
        QTest::newRow("the copy") << "cmdKeepCopy" << QStringList{"alpha.vnk", "beta.vnk"}
                                  << theirs;
        QTest::newRow("both") << "cmdKeepBoth"
                              << QStringList{"alpha.vnk", "beta (копия).vnk", "beta.vnk"} << mine;
        QTest::newRow("asked, and no")
            << "no" << QStringList{"alpha.vnk", "beta.vnk", kCopy} << mine;
    }
    void keepingOneOrBoth() {
        QFETCH(QString, button);
        QFETCH(QStringList, names);
        QFETCH(QString, beta);
        WithCopy s;
        s.compareSelected(kCopy);
        if (button == "cmdKeepBoth") {
            s.dialogs.answerInput("beta (копия)");
        } else {
            s.dialogs.answer(button == "no" ? Answer::No : Answer::Yes);
        }
        s.compare().findChild<QPushButton *>(button == "no" ? "cmdKeepCopy" : button)->click();
        const QList<ShownBox> asked = s.dialogs.take();
        QCOMPARE(asked.size(), 1);
        if (button != "cmdKeepBoth")
            QCOMPARE(asked[0].buttons, Buttons::YesNoDefaultNo);
        QCOMPARE(s.names(), names);
        QCOMPARE(s.storedText("beta.vnk"), beta);
        QCOMPARE(s.compare().isVisible(), button == "no");
        if (button == "cmdKeepBoth")
            QCOMPARE(s.storedText("beta (копия).vnk"),
                     "Список\r\nхлеб\r\nсыр\r\nпозвонить\r\nцветы");
    }

    // To merge by hand the copy opens in the editor; a document open there
    // already is not replaced, and none of the two changes meanwhile.
    void theCopyOpensToMergeByHand() {
        WithCopy s;
        s.compareSelected(kCopy);
        s.compare().cmdOpenCopy->click();
        QVERIFY(!s.compare().isVisible());
        QCOMPARE(s.session->document().name, kCopy);
        QVERIFY(s.editor().isVisible());

        s.compareSelected("beta.vnk");
        s.compare().cmdKeepDocument->click();
        QCOMPARE(s.dialogs.takeTexts(), QStringList{"Сначала закройте открытый материал."});
        QVERIFY(s.names().contains(kCopy));
    }

    // Freezing takes both texts out of the window.
    void freezeEmptiesTheWindow() {
        WithCopy s;
        s.compareSelected(kCopy);
        s.session->freeze();
        QVERIFY(!s.compare().isVisible());
        QCOMPARE(s.compare().txtDocument->toPlainText(), QString());
        QCOMPARE(s.compare().txtCopy->toPlainText(), QString());
    }
};

QTEST_MAIN(SharedFolderTest)
#include "tst_shared_folder.moc"
