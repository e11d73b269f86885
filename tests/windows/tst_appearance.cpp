// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How the windows look and what a screen reader hears: the design's colours
// exact and readable under the default and a dark palette, and a name for
// every input, list and button. With VORNAK_SHOTS set to a directory, the
// windows are saved there as PNG files to be looked at.
#include "document_session.h"

#include "core/vault/vault_service.h"
#include "support/vaults.h"
#include "windows/find_bar.h"
#include "windows/frmSearch.h"
#include "windows/frmWelcome.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

using namespace vornak;
using namespace vornak::test;

namespace {

QPalette DarkPalette() {
    QPalette dark;
    const QColor window(0x2B, 0x2B, 0x2B), base(0x1E, 0x1E, 0x1E), text(0xF0, 0xF0, 0xF0);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Base, base);
        dark.setColor(group, QPalette::AlternateBase, window);
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Button, window);
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::ToolTipBase, window);
        dark.setColor(group, QPalette::ToolTipText, text);
        dark.setColor(group, QPalette::PlaceholderText, QColor(0x90, 0x90, 0x90));
    }
    return dark;
}

double Luminance(const QColor &c) {
    auto linear = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}
double Contrast(const QColor &a, const QColor &b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour on the screen a few pixels in from the left edge, half-way
// down: the face of a button, clear of its caption and rim.
QColor FaceOf(QWidget *widget) {
    const QImage image = widget->grab().toImage();
    return image.pixelColor(4 * image.width() / widget->width(), image.height() / 2);
}

void Shoot(QWidget *window, const QString &name) {
    const QString dir = qEnvironmentVariable("VORNAK_SHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

QString AccessibleName(QWidget *widget) {
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

} // namespace

class AppearanceTest : public QObject {
    Q_OBJECT
    QPalette m_default;

private slots:
    void initTestCase() { m_default = QApplication::palette(); }
    void cleanup() { QApplication::setPalette(m_default); }

    void designColoursAreExactAndReadable_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("default palette") << false;
        QTest::newRow("dark palette") << true;
    }
    void designColoursAreExactAndReadable() {
        QFETCH(bool, dark);
        if (dark)
            QApplication::setPalette(DarkPalette());
        DocumentSession s;
        s.store("a.vnk", QStringLiteral("Текст материала\r\nвторая строка"));
        s.select("a.vnk");
        s.start().Open();
        frmStart &list = s.start();
        frmEditor &editor = s.editor();
        frmMain &main = s.session->main();
        const QString tag = dark ? QStringLiteral("dark") : QStringLiteral("default");
        Shoot(&list, "list-" + tag);
        editor.findBar->open();
        Shoot(&editor, "editor-" + tag);
        editor.findBar->closeBar();
        editor.findBar->openReplace();
        Shoot(&editor, "editor-replace-" + tag);
        editor.findBar->closeBar();
        frmSearch &search = s.session->search();
        search.open();
        TypeText(search.txtSearch, "строка");
        QVERIFY(QTest::qWaitFor([&] { return !search.searching(); }, 5000));
        search.lstFound->setCurrentIndex(search.lstFound->model()->index(0, 0));
        Shoot(&search, "search-" + tag);
        Shoot(&main, "backdrop-" + tag);
        Shoot(&s.session->welcome(), "setup-" + tag);

        // Each coloured button shows exactly its colour, its caption readable on it.
        const QList<std::pair<QPushButton *, QColor>> buttons{
            {list.cmdEdit, QColor(0xC0, 0xFF, 0xC0)},
            {list.cmdCreate, QColor(0xFF, 0xFF, 0xC0)},
            {list.cmdRename, QColor(0xFF, 0xE0, 0xC0)},
            {list.cmdDelete, QColor(0xFF, 0x80, 0x80)},
            {list.cmdExit, QColor(0xFF, 0xFF, 0xFF)},
            {main.findChild<QPushButton *>("cmdEnter"), QColor(0x80, 0x80, 0xFF)},
            {main.findChild<QPushButton *>("cmdCancel"), QColor(0x80, 0x80, 0xFF)},
        };
        for (const auto &[button, colour] : buttons) {
            QCOMPARE(FaceOf(button).name(), colour.name());
            QVERIFY2(Contrast(button->palette().color(QPalette::ButtonText), colour) >= 4.5,
                     qPrintable(button->objectName()));
        }
        // The text boxes and the list on their own backgrounds, with their own text colours.
        const QColor editorBase(0xFF, 0xE0, 0xC0), listBase(0xC0, 0xC0, 0xFF);
        QCOMPARE(FaceOf(editor.Text1->viewport()).name(), editorBase.name());
        QVERIFY(Contrast(editor.Text1->palette().color(QPalette::Text), editorBase) >= 4.5);
        QCOMPARE(FaceOf(list.File1->viewport()).name(), listBase.name());
        QCOMPARE(list.File1->palette().color(QPalette::Text), QColor(0x00, 0x40, 0x00));
        // The menu bar's captions read on its face.
        const QPalette menus = list.menuBar()->palette();
        QVERIFY(Contrast(menus.color(QPalette::ButtonText), menus.color(QPalette::Window)) >= 4.5);
        QVERIFY(Contrast(menus.color(QPalette::WindowText), menus.color(QPalette::Window)) >= 4.5);
        // A label on the window's colour takes the window's text colour.
        QVERIFY(Contrast(list.Label1->palette().color(QPalette::WindowText), listBase) >= 4.5);
    }

    // Run also at QT_SCALE_FACTOR 2 and 1.5, where the screen has half or
    // two thirds of its pixels: the backdrop's controls stay whole inside it,
    // the editor's lower edge on the screen, and the backdrop's drawing has
    // the screen's own resolution.
    void nothingReachesPastTheScreen() {
        DocumentSession s;
        MakeVault(s.state.DataPath, s.password);
        frmMain &main = s.session->main();
        s.session->startUp(); // the login screen, drawn for this screen
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        s.store("a.vnk", QStringLiteral("текст"));
        s.select("a.vnk");
        s.start().Open();
        const QString tag = QStringLiteral("scale-%1").arg(main.devicePixelRatioF());
        Shoot(&main, "backdrop-" + tag);
        for (QWidget *control : main.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY2(main.rect().contains(control->geometry()), qPrintable(control->objectName()));
        QCOMPARE(main.canvas().image().devicePixelRatio(), main.devicePixelRatioF());
        QCOMPARE(main.canvas().image().size(),
                 (QSizeF(main.size()) * main.devicePixelRatioF()).toSize());

        const QRect screen = main.screen()->availableGeometry();
        s.editor().raise();
        Shoot(&s.editor(), "editor-" + tag);
        QVERIFY2(screen.contains(s.editor().geometry()),
                 qPrintable(QStringLiteral("%1 in %2")
                                .arg(QString::number(s.editor().geometry().bottom()),
                                     QString::number(screen.bottom()))));
        QVERIFY(s.editor().centralWidget()->rect().contains(s.editor().cmdHide->geometry()));
    }

    // The backdrop and the setup window are windows to a screen reader, and
    // "Режим Заморозки" an alert.
    void windowsAndAlertsAreSaidSo() {
        DocumentSession s;
        for (QWidget *window : QList<QWidget *>{&s.session->main(), &s.session->welcome()})
            QCOMPARE(QAccessible::queryAccessibleInterface(window)->role(), QAccessible::Window);
        QCOMPARE(AccessibleName(&s.session->main()), "Vornak"); // not spelled out
        auto *hiber = s.session->main().findChild<QLabel *>("lblHiber");
        QCOMPARE(QAccessible::queryAccessibleInterface(hiber)->role(), QAccessible::AlertMessage);
        QCOMPARE(AccessibleName(hiber), "Режим Заморозки");
    }

    void everyControlHasAName() {
        DocumentSession s;
        s.store("a.vnk", QStringLiteral("текст"));
        s.select("a.vnk");
        s.start().Open();
        s.editor().findBar->open();
        frmWelcome &setup = s.session->welcome();
        frmMain &main = s.session->main();
        const QList<std::pair<QWidget *, QString>> named{
            {main.findChild<QWidget *>("txt"), "Пароль:"},
            {setup.findChild<QWidget *>("txtPassword"), "Пароль:"},
            {setup.findChild<QWidget *>("txtConfirm"), "Подтверждение:"},
            {setup.findChild<QWidget *>("txtPath"), "Расположение будущих данных:"},
            {s.start().File1, "Список материалов"},
            {s.editor().Text1, "Текст материала"},
        };
        for (const auto &[widget, name] : named) {
            QVERIFY(widget);
            QCOMPARE(AccessibleName(widget), name);
        }
        // And every other input, list and button has one.
        s.editor().findBar->openReplace();
        for (QWidget *window :
             QList<QWidget *>{&main, &setup, &s.start(), &s.editor(), &s.session->search()}) {
            for (QWidget *w : window->findChildren<QWidget *>()) {
                const bool control =
                    qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) ||
                    qobject_cast<QAbstractItemView *>(w) || qobject_cast<QPlainTextEdit *>(w);
                if (!control || w->objectName().startsWith(QLatin1String("qt_")))
                    continue;
                QVERIFY2(!AccessibleName(w).trimmed().isEmpty(),
                         qPrintable(window->objectName() + "/" + w->objectName()));
            }
        }
    }
};

QTEST_MAIN(AppearanceTest)
#include "tst_appearance.moc"
