// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Colours the program sets, looked at on the drawn pixels under a dark
// desktop palette and under the default one.
#include "platform/theme_colours.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace vornak;

namespace {

// No colour group is named in these calls, so each colour goes to the active, inactive and
// disabled groups alike. The window, field and button texts are white, so a widget given a pale
// background without a text colour of its own would show up as light letters.
QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x23, 0x23, 0x23));
    dark.setColor(QPalette::AlternateBase, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    return dark;
}

// qGray weighs red, green and blue 11:16:5 out of 32, so #C0C0FF comes to 201 and white to 255.
// White letters on that background are 54 lighter than it, the wrong side for dark text.
int Luminance(QRgb pixel) {
    return qGray(pixel);
}

// What a picture shows inside `area`: how much of it is exactly the
// background, and whether every other pixel lies on the text's side of the
// background (darker for dark text), some of them far, as drawn letters do.
// Letters drawn in the theme's white on a pale background would not be.
struct Looked {
    double backgroundShare = 0;
    // Starts true and is only ever cleared, so an area without a single letter keeps it. The tests
    // ask for textSeen as well to rule out a missing caption.
    bool textOnItsSide = true;
    bool textSeen = false;
};

// The area is in image pixels, must lie inside the image and must not be empty, as its size is the
// divisor of the share. An exact match only adds to the share; any other pixel is judged by its
// grey distance from the background.
Looked Look(const QImage &image, const QRect &area, const QColor &background, bool darkText) {
    Looked seen;
    // Full alpha on both sides leaves red, green and blue alone to decide equality, whatever alpha
    // the grabbed image carries.
    const QRgb exact = background.rgb() | 0xFF000000;
    const int level = Luminance(exact);
    int matching = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y) | 0xFF000000;
            if (pixel == exact) {
                ++matching;
                continue;
            }
            // Positive means lighter than the background, negative darker.
            const int difference = Luminance(pixel) - level;
            // A faint frame of the style aside (the current item's, say).
            if (darkText ? difference > 8 : difference < -8)
                seen.textOnItsSide = false;
            // Smoothed letter edges lie between the two colours, so it takes the core of a stroke
            // to get past 80. Black on #8080FF is 147 away.
            if (std::abs(difference) > 80)
                seen.textSeen = true;
        }
    seen.backgroundShare = double(matching) / (area.width() * area.height());
    return seen;
}

// Each of these must call for black text, because textColourOn_data() expects black for the whole
// array. A colour that needs white belongs in a row of its own, as #000080 has.
const QColor kPartsColours[] = {QColor("#8080FF"), QColor("#C0FFC0"), QColor("#FFFFC0"),
                                QColor("#FFE0C0"), QColor("#FF8080"), QColor("#FFFFFF"),
                                QColor("#C0C0FF")};

} // namespace

// The drawing tests share one path: set the application palette, build the widget, apply the
// colour function, grab the widget into an image and let Look() judge its pixels. Palette roles
// are compared directly where pixels can't tell enough.
class ThemeColoursTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function and each data row, so a dark palette set by one test does not
    // carry over into the next.
    void init() { QApplication::setPalette(QApplication::style()->standardPalette()); }

    void textColourOn_data() {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        for (const QColor &light : kPartsColours)
            QTest::newRow(qPrintable(light.name())) << light << QColor(Qt::black);
        // In grey terms #000080 is 20 and #0000FF only 39, so both take white, although blue is at
        // its full value in the second. The middle grey #808080, at 128, still counts as light and
        // takes black.
        QTest::newRow("#000080") << QColor("#000080") << QColor(Qt::white);
        QTest::newRow("#000000") << QColor("#000000") << QColor(Qt::white);
        QTest::newRow("#808080") << QColor("#808080") << QColor(Qt::black);
        QTest::newRow("#0000FF") << QColor("#0000FF") << QColor(Qt::white);
    }
    void textColourOn() {
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        QCOMPARE(TextColourOn(background), text);
    }

    void buttonIsFlatInItsExactColour_data() {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("dark");
        // Two palettes times eight colours make sixteen rows. The outcome must be the same under
        // both, since the button's colours are not to depend on the desktop.
        for (const bool dark : {true, false}) {
            for (const QColor &colour : kPartsColours)
                QTest::addRow("%s under a %s palette", qPrintable(colour.name()),
                              dark ? "dark" : "light")
                    << colour << dark;
            // The one dark face in the table, so the only one that sends Look() down its light
            // text branch.
            QTest::addRow("#000080 under a %s palette", dark ? "dark" : "light")
                << QColor("#000080") << dark;
        }
    }
    void buttonIsFlatInItsExactColour() {
        QFETCH(QColor, colour);
        QFETCH(bool, dark);
        // The light rows need no call here, because init() has just put the standard palette back.
        if (dark)
            QApplication::setPalette(DarkPalette());
        QWidget window;
        auto *button = new QPushButton(QStringLiteral("Вход"), &window);
        button->setGeometry(10, 10, 137, 25);
        PaintButtonFlat(button, colour);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage image = button->grab().toImage();
        const bool darkText = TextColourOn(colour) == QColor(Qt::black);
        // The margin keeps the button's outermost pixels out of the count. At one image pixel per
        // widget pixel, 137 by 25 shrinks to 132 by 20, so more than 1584 of 2640 pixels must
        // match exactly.
        const Looked seen = Look(image, image.rect().adjusted(2, 2, -3, -3), colour, darkText);
        QVERIFY2(seen.backgroundShare > 0.6, qPrintable(QString::number(seen.backgroundShare)));
        QVERIFY(seen.textOnItsSide);
        QVERIFY(seen.textSeen);
        QCOMPARE(button->palette().color(QPalette::ButtonText), TextColourOn(colour));
        // Pressed, it stays flat, a shade darker.
        button->setDown(true);
        const QImage down = button->grab().toImage();
        // Names are compared because darker() can leave components finer than the eight bits a
        // pixel holds, and QColor equality would see that difference.
        QCOMPARE(QColor(down.pixel(4, 4)).name(), colour.darker(115).name());
    }

    void disabledButtonGreysItsCaption() {
        QApplication::setPalette(DarkPalette());
        QPushButton button(QStringLiteral("Вход"));
        button.resize(137, 25);
        PaintButtonFlat(&button, QColor("#8080FF"));
        button.setEnabled(false);
        const QImage image = button.grab().toImage();
        const Looked seen =
            Look(image, image.rect().adjusted(2, 2, -3, -3), QColor("#8080FF"), true);
        // textSeen is not asked for, as a greyed caption may stay within 80 of the background: a
        // shade halfway from #8080FF to black is only 74 darker.
        QVERIFY(seen.backgroundShare > 0.6);
        QVERIFY(seen.textOnItsSide);
    }

    void textBoxBackgroundWithItsText() {
        QApplication::setPalette(DarkPalette());
        QPlainTextEdit box;
        box.setPlainText(QStringLiteral("Съешь же ещё этих мягких французских булок"));
        box.resize(400, 80);
        SetBackgroundAndText(&box, QColor("#FFE0C0"));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // A scrolling widget draws its text on the viewport, so grabbing that leaves the frame out
        // and the whole image can be examined.
        const QImage image = box.viewport()->grab().toImage();
        const Looked seen = Look(image, image.rect(), QColor("#FFE0C0"), true);
        QVERIFY(seen.backgroundShare > 0.6);
        QVERIFY(seen.textOnItsSide);
        QVERIFY(seen.textSeen);
    }

    void listKeepsTheTextColourGiven() {
        QApplication::setPalette(DarkPalette());
        QListWidget list;
        list.addItem(QStringLiteral("дневник.vnk"));
        SetBackgroundAndText(&list, QColor("#C0C0FF"), QColor("#004000"));
        QCOMPARE(list.palette().color(QPalette::Base), QColor("#C0C0FF"));
        // This is what pins the exact colour. The pixel check further down only tells dark from
        // light, and black letters would satisfy it too.
        QCOMPARE(list.palette().color(QPalette::Text), QColor("#004000"));
        list.resize(200, 60);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QImage image = list.viewport()->grab().toImage();
        const Looked seen = Look(image, image.rect(), QColor("#C0C0FF"), true);
        QVERIFY(seen.backgroundShare > 0.6);
        QVERIFY(seen.textOnItsSide);
        QVERIFY(seen.textSeen);
    }

    // A window's colour reaches the labels and check boxes standing on it.
    void windowBackgroundReachesItsLabels() {
        QApplication::setPalette(DarkPalette());
        QWidget window;
        window.resize(300, 80);
        SetBackgroundAndText(&window, QColor("#C0C0FF"));
        auto *label = new QLabel(QStringLiteral("Выберите из списка нужный материал"), &window);
        label->setGeometry(5, 5, 290, 30);
        auto *check = new QCheckBox(QStringLiteral("ё = е"), &window);
        check->setGeometry(5, 40, 200, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage image = window.grab().toImage();
        // The label is a direct child of the window, so its geometry is already in the coordinates
        // of the window's image.
        const Looked onLabel = Look(image, label->geometry(), QColor("#C0C0FF"), true);
        QVERIFY(onLabel.backgroundShare > 0.6);
        QVERIFY(onLabel.textOnItsSide);
        QVERIFY(onLabel.textSeen);
        QCOMPARE(check->palette().color(QPalette::WindowText), QColor(Qt::black));
        window.setEnabled(false);
        // The expected disabled text is halfway between the black text and the #C0C0FF background:
        // 0xC0 / 2 is 0x60, and 0xFF / 2 is 0x7F with the fraction dropped.
        QCOMPARE(label->palette().color(QPalette::Disabled, QPalette::WindowText),
                 QColor(0x60, 0x60, 0x7F));
    }

    // A bar standing on a coloured window keeps the desktop's colours: its
    // buttons' light text on the desktop's dark face, not on the window's pale
    // colour.
    void desktopColoursOverAColouredWindow() {
        QApplication::setPalette(DarkPalette());
        QWidget window;
        window.resize(300, 80);
        SetBackgroundAndText(&window, QColor("#C0C0FF"));
        auto *bar = new QWidget(&window);
        bar->setGeometry(0, 0, 300, 40);
        UseDesktopColours(bar);
        // A plain child widget lets its parent's background show through, so the bar has to fill
        // itself to get its own Window colour.
        bar->setAutoFillBackground(true);
        auto *button = new QPushButton(QStringLiteral("Далее"), bar);
        // A flat button draws no face while it is not pressed, which leaves the caption standing
        // directly on the bar's fill.
        button->setFlat(true);
        button->setGeometry(5, 5, 100, 30);
        for (const QPalette::ColorRole role :
             {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text,
              QPalette::Button, QPalette::ButtonText})
            QCOMPARE(button->palette().color(role), DarkPalette().color(role));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage image = bar->grab().toImage();
        const QColor face = DarkPalette().color(QPalette::Window);
        // This rectangle lies 5 pixels inside the button on each side, in the bar's coordinates.
        // The face has grey level 53, so white letters are 202 lighter.
        const Looked seen = Look(image, QRect(10, 10, 90, 20), face, false);
        QVERIFY(seen.textOnItsSide);
        QVERIFY(seen.textSeen);
    }
};

QTEST_MAIN(ThemeColoursTest)
#include "tst_theme_colours.moc"
