// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// "Поиск по всем материалам": lines found while typing, the document opened
// at the match as the list's Open opens it, and a freeze that ends and
// forgets the search.
#include "document_session.h"

#include "windows/frmSearch.h"
#include "windows/search_results.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>

using namespace vornak;
using namespace vornak::test;

namespace {

// A session with three documents and the search window opened from the list.
struct Searching : DocumentSession {
    Searching() {
        MakeVault(dir.dataPath(), password); // a freeze's login needs it
        store("b.vnk", "Под ЁЛКОЙ\r\nничего\r\nёлка");
        store("а.vnk", "нет\rзелёная Елка\nконец");
        store("c.vnk", "ни одной\r\n");
        PressKey(start().File1, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    }
    frmSearch &window() { return session->search(); }
    // Types `text` in the box and waits for the search to end.
    bool search(const QString &text) {
        window().txtSearch->selectAll();
        TypeText(window().txtSearch, text);
        return QTest::qWaitFor([this] { return !window().searching(); }, 5000);
    }
    QStringList rows() {
        QStringList shown;
        const QAbstractItemModel *model = window().lstFound->model();
        for (int row = 0; row < model->rowCount(); ++row)
            shown << model->index(row, 0).data().toString();
        return shown;
    }
    QString selectedInEditor() { return editor().Text1->textCursor().selectedText(); }
};

} // namespace

class SearchWindowTest : public QObject {
    Q_OBJECT
private slots:
    void findsAsItIsTypedWithTheFindBarsOptions() {
        Searching s;
        QVERIFY(s.window().isVisible());
        QCOMPARE(s.window().windowTitle(), "Поиск по всем материалам");
        QVERIFY(QTest::qWaitForWindowActive(&s.window()));
        QCOMPARE(QApplication::focusWidget(), s.window().txtSearch);
        QVERIFY(s.search("ёлк"));
        QCOMPARE(s.rows(), (QStringList{"b.vnk: Под ЁЛКОЙ", "b.vnk: ёлка"}));
        QCOMPARE(s.window().lblSearchCount->text(), "Найдено строк: 2, в материалах: 1");
        s.window().chkYoAsYe->setChecked(true);
        QVERIFY(QTest::qWaitFor([&] { return !s.window().searching(); }, 5000));
        QCOMPARE(s.rows(), (QStringList{"b.vnk: Под ЁЛКОЙ", "b.vnk: ёлка", "а.vnk: зелёная Елка"}));
        s.window().chkMatchCase->setChecked(true);
        QVERIFY(QTest::qWaitFor([&] { return !s.window().searching(); }, 5000));
        QCOMPARE(s.rows(), (QStringList{"b.vnk: ёлка"}));
        QVERIFY(s.search("сосна"));
        QCOMPARE(s.rows(), QStringList());
        QCOMPARE(s.window().lblSearchCount->text(), "Не найдено");
    }

    // Enter in the box opens the first line found, Enter in the list the
    // one chosen: in the editor, the match selected, F3 going on from it.
    void opensTheDocumentAtTheMatch() {
        Searching s;
        QVERIFY(s.search("елк"));
        s.window().chkYoAsYe->setChecked(true);
        QVERIFY(QTest::qWaitFor([&] { return !s.window().searching(); }, 5000));
        QTest::keyClick(s.window().txtSearch, Qt::Key_Return);
        QVERIFY(s.session->hasDocument());
        QCOMPARE(s.editor().windowTitle(), "Vornak: b.vnk");
        QCOMPARE(s.selectedInEditor(), "ЁЛК");
        QVERIFY(!s.session->documentChanged());
        PressKey(s.editor().Text1, Qt::Key_F3);
        QCOMPARE(s.selectedInEditor(), "ёлк");

        // The same document moves to the line chosen; another one is not
        // opened over it, as the list's Open says.
        QTest::keyClick(s.window().txtSearch, Qt::Key_Down);
        QTest::keyClick(s.window().lstFound, Qt::Key_Return);
        QCOMPARE(s.selectedInEditor(), "ЁЛК");
        QTest::keyClick(s.window().lstFound, Qt::Key_End);
        QTest::keyClick(s.window().lstFound, Qt::Key_Return);
        QCOMPARE(s.dialogs.takeTexts(),
                 QStringList{"Один материал уже открыт. Чтобы открыть другой материал, сначала "
                             "закройте этот."});
        QCOMPARE(s.editor().windowTitle(), "Vornak: b.vnk");
        QVERIFY(s.editor().close());
        QTest::keyClick(s.window().lstFound, Qt::Key_Return);
        QCOMPARE(s.editor().windowTitle(), "Vornak: а.vnk");
        QCOMPARE(s.selectedInEditor(), "Елк");
    }

    // A freeze ends the search, forgets it and closes the window; it does
    // not come back with the login.
    void aFreezeForgetsTheSearch() {
        Searching s;
        QVERIFY(s.search("ёлк"));
        QVERIFY(!s.rows().isEmpty());
        PressKey(s.start().File1, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(s.session->frozen());
        QVERIFY(!s.window().isVisible());
        QVERIFY(!s.window().searching());
        QCOMPARE(s.window().txtSearch->text(), QString());
        QCOMPARE(s.rows(), QStringList());
        // From the editor too.
        QVERIFY(s.session->login(s.password));
        s.select("b.vnk");
        s.start().Open();
        QVERIFY(!s.window().isVisible());
        Trigger(&s.editor(), "mnuItemSearchAll");
        QVERIFY(s.window().isVisible());
    }
};

QTEST_MAIN(SearchWindowTest)
#include "tst_search_window.moc"
