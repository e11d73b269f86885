// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolkit.h"
#include "support/fake_services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QRawFont>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace vornak;
using namespace vornak::test;

// Lets a Face travel through the QVariant behind a test data column and QFETCH. It stands outside
// the namespaces, with the name fully qualified, because the macro specialises a template of Qt's.
Q_DECLARE_METATYPE(vornak::Face)

namespace {

// One Cyrillic letter is enough, so Latin shortcut names or a mnemonic's ampersand in a translated
// text do no harm. An empty text gives false.
bool HasCyrillic(const QString &text) {
    for (const QChar ch : text)
        if (ch.script() == QChar::Script_Cyrillic)
            return true;
    return false;
}

// Whether this file exists decides which family fonts_data() expects for Face::Tahoma.
const QString kTahomaFile = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");

} // namespace

// Qt Test runs the slots in the order declared, and that order matters here: the last test leaves
// the application unable to run event loops, so a test that needs one must go above it.
class ToolkitTest : public QObject {
    Q_OBJECT
private slots:
    // An inch is 1440 twips and 96 pixels, which makes 15 twips a pixel. The rounding rows sit on
    // both sides of one half: 7 / 15 is 0.47 and gives 0, while 8 / 15 is 0.53 and gives 1.
    void twips_data() {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("one pixel") << 15 << 1;
        QTest::newRow("under half rounds down") << 7 << 0;
        QTest::newRow("half rounds up") << 8 << 1;
        QTest::newRow("an inch") << 1440 << 96;
        QTest::newRow("a window width") << 4815 << 321;
        QTest::newRow("odd size") << 2655 << 177;
    }
    void twips() {
        QFETCH(int, twips);
        QFETCH(int, pixels);
        QCOMPARE(TwipsToPixels(twips), pixels);
    }

    void placesInTwips() {
        QWidget widget;
        PlaceInTwips(&widget, 120, 1440, 4815, 375);
        QCOMPARE(widget.geometry(), QRect(8, 96, 321, 25));
        // The arguments are left, top, width and height, each divided by 15; four different
        // results would reveal a swapped pair.
        QCOMPARE(TwipsRect(0, 15, 30, 45), QRect(0, 1, 2, 3));
    }

    // The faces the windows name resolve to installed fonts that draw
    // Cyrillic, at the size asked for.
    void fonts_data() {
        QTest::addColumn<Face>("face");
        QTest::addColumn<qreal>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QString>("family");
        const QString tahoma = QFile::exists(kTahomaFile) ? "Tahoma" : "DejaVu Sans";
        QTest::newRow("MS Sans Serif 8")
            << Face::MsSansSerif << 8.0 << false << false << "Liberation Sans";
        QTest::newRow("MS Sans Serif 12 bold")
            << Face::MsSansSerif << 12.0 << true << false << "Liberation Sans";
        QTest::newRow("MS Sans Serif 9.75 italic")
            << Face::MsSansSerif << 9.75 << false << true << "Liberation Sans";
        QTest::newRow("Tahoma 8") << Face::Tahoma << 8.0 << false << false << tahoma;
        QTest::newRow("Tahoma 14 bold") << Face::Tahoma << 14.0 << true << false << tahoma;
        // QFontInfo turns the application's font into the family really installed, which is also
        // what fonts() reads back.
        QTest::newRow("default 10")
            << Face::Default << 10.0 << false << false << QFontInfo(QApplication::font()).family();
    }
    void fonts() {
        QFETCH(Face, face);
        QFETCH(qreal, points);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(QString, family);
        const QFont font = MakeFont(face, points, bold, italic);
        // The QFont holds what was asked for and the QFontInfo what was matched, so the size must
        // be exact in the first and only close in the second. At 96 dpi, 8 points are 10.67
        // pixels; drawn at 11 they come to 8.25 points.
        const QFontInfo info(font);
        QCOMPARE(info.family(), family);
        QCOMPARE(font.pointSizeF(), points);
        QVERIFY2(qAbs(info.pointSizeF() - points) <= 0.5, // whole pixels on the screen
                 qPrintable(QString::number(info.pointSizeF())));
        QCOMPARE(info.bold(), bold);
        QCOMPARE(info.italic(), italic);
        // Asking for the Cyrillic writing system and then checking the family shows that the
        // letters come from the expected font, not from a substitute.
        const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::Cyrillic);
        QCOMPARE(raw.familyName(), family);
        for (const QChar ch : QStringLiteral("АЯЁёжщъ№"))
            QVERIFY2(raw.supportsCharacter(ch), qPrintable(QString(ch)));
    }

    void hourglassOnAWindow() {
        QWidget window;
        // The child sets no cursor of its own, so it takes whichever one its parent has.
        auto *child = new QWidget(&window);
        SetHourglass(&window, true);
        QCOMPARE(window.cursor().shape(), Qt::WaitCursor);
        QCOMPARE(child->cursor().shape(), Qt::WaitCursor); // over its controls too
        SetHourglass(&window, false);
        QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(child->cursor().shape(), Qt::ArrowCursor);
    }

    void hourglassOnTheScreenIsOneSetting() {
        SetScreenHourglass(true);
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Qt keeps override cursors on a stack, so a second push here would survive the single
        // switch-off that follows. Repeated calls must leave one entry at most.
        SetScreenHourglass(true);
        SetScreenHourglass(false);
        QVERIFY(!QApplication::overrideCursor());
        SetScreenHourglass(false); // already off: harmless
        QVERIFY(!QApplication::overrideCursor());
    }

    void versionAndProgramDirectory() {
        QCOMPARE(kVersion.major, VORNAK_PROJECT_VERSION_MAJOR);
        QCOMPARE(kVersion.minor, VORNAK_PROJECT_VERSION_MINOR);
        QCOMPARE(kVersion.revision, VORNAK_PROJECT_VERSION_PATCH);
        // Canonical paths make two spellings of one directory equal, symbolic links included. They
        // would also hide a trailing slash, hence the separate check after this.
        QCOMPARE(QDir(ProgramDirectory()).canonicalPath(),
                 QDir(QStringLiteral(VORNAK_TEST_BINARY_DIR)).canonicalPath());
        QVERIFY(!ProgramDirectory().endsWith(QLatin1Char('/')));
    }

    void programIcon() {
        QVERIFY(!ProgramIcon().isNull());
        QCOMPARE(ProgramPicture().size(), QSize(32, 32));
    }

    // Qt's own texts speak Russian once the translations are in: a text
    // box's context menu and the standard file dialog.
    void russianTranslations() {
        // Must come before the menu and the dialog are built, as they fetch their texts while
        // being created.
        InstallRussianTranslations(*qApp);
        QLineEdit edit;
        // The caller owns the menu that createStandardContextMenu() returns.
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        int items = 0;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            ++items;
            QVERIFY2(HasCyrillic(action->text()), qPrintable(action->text()));
        }
        // Without a minimum, an empty menu would pass the loop unchecked.
        QVERIFY(items >= 5);

        QStringList captions;
        // Has to be armed before exec(), which blocks until the dialog closes. The callback runs
        // inside that call, so captions is still alive when it is filled.
        WhenModalShown([&captions](QWidget *dialog) {
            for (QAbstractButton *button :
                 dialog->findChild<QDialogButtonBox *>("buttonBox")->buttons())
                captions << button->text();
            // Ends the exec() below; without it the test would wait for a user.
            static_cast<QDialog *>(dialog)->reject();
        });
        QFileDialog dialog;
        // The button box is looked up by the object name it has in Qt's own dialog, which a native
        // one would not offer.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.exec();
        // Button order varies with the platform's layout, so the captions are sorted before they
        // are compared.
        captions.sort();
        QCOMPARE(captions, (QStringList{"&Открыть", "Отмена"}));
    }

    void endProgramGoesThroughTheHandler() {
        // While this object lives, EndProgram() only counts. Its destructor takes the handler
        // away, which the next test relies on to reach the real ending.
        RecordingEndProgram recorder;
        EndProgram();
        EndProgram(1);
        QCOMPARE(recorder.requests, 2);
    }

    // Last: once the program is told to end, no event loop runs again.
    void endProgramLeavesTheEventLoops() {
        QEventLoop loop;
        QTimer::singleShot(0, [] { EndProgram(3); });
        QCOMPARE(loop.exec(), 3);
        QEventLoop later;
        // Should the loop run after all, this ends it with 99 after two seconds, so the test fails
        // instead of hanging.
        QTimer::singleShot(2000, &later, [&later] { later.exit(99); });
        QCOMPARE(later.exec(), -1); // returns at once
    }
};

QTEST_MAIN(ToolkitTest)
#include "tst_toolkit.moc"
