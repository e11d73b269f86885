// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>
#include <QWindow>

// The resources live in this static library: make sure they are linked in.
static void InitVornakResources() {
    Q_INIT_RESOURCE(resources);
}

namespace vornak {
namespace {

void EnsureResources() {
    static const bool done = (InitVornakResources(), true);
    Q_UNUSED(done);
}

EndProgramHandler &Handler() {
    static EndProgramHandler handler;
    return handler;
}

QString g_tahomaFamily;

} // namespace

QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

void PlaceInTwips(QWidget *widget, int left, int top, int width, int height) {
    widget->setGeometry(TwipsRect(left, top, width, height));
}

// Wine's Tahoma is a close, Cyrillic-covering copy of the Windows face. Its
// bold file is not used: it draws regular strokes at a wider spacing, while
// Qt's emboldening of the regular face looks right.
void LoadFonts() {
    static bool loaded = false;
    if (loaded || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    loaded = true;
    for (const char *file :
         {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/fonts/truetype/wine/tahoma.ttf"}) {
        if (!QFile::exists(QString::fromLatin1(file)))
            continue;
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty()) {
            g_tahomaFamily = families.first();
            break;
        }
    }
}

QFont MakeFont(Face face, qreal points, bool bold, bool italic) {
    LoadFonts();
    QFont font;
    switch (face) {
    case Face::MsSansSerif:
        // Windows' bitmap sans face. Liberation Sans has Arial's metrics and
        // Cyrillic; Wine's "MS Sans Serif" outline copy is not used because
        // it only draws at one size.
        font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                          QStringLiteral("DejaVu Sans")});
        break;
    case Face::Tahoma:
        font.setFamilies({g_tahomaFamily.isEmpty() ? QStringLiteral("Tahoma") : g_tahomaFamily,
                          QStringLiteral("DejaVu Sans")});
        break;
    case Face::Default:
        break;
    }
    if (points > 0)
        font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QIcon ProgramIcon() {
    EnsureResources();
    return QIcon(QStringLiteral(":/vornak/icon.png"));
}

QPixmap ProgramPicture() {
    EnsureResources();
    return QPixmap(QStringLiteral(":/vornak/picture32.png"));
}

void SetHourglass(QWidget *widget, bool on) {
    if (on)
        widget->setCursor(Qt::WaitCursor);
    else
        widget->unsetCursor();
}

// One setting, not a stack: "on" twice and "off" once gives the default
// pointer back, as the windows expect.
void SetScreenHourglass(bool on) {
    if (on) {
        if (QApplication::overrideCursor())
            QApplication::changeOverrideCursor(Qt::WaitCursor);
        else
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
}

void ProcessEvents() {
    QCoreApplication::processEvents();
}

void ShowAndDraw(QWidget *window) {
    window->show();
    ProcessEvents();
    QElapsedTimer waited;
    waited.start();
    while (window->windowHandle() && !window->windowHandle()->isExposed() && waited.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    window->repaint();
    ProcessEvents();
}

void FitTitle(QWidget *box, const QString &title) {
    // The title bar's font is the desktop's, a little larger and bolder than
    // the box's own; its buttons and margins take about 150 pixels.
    QFont font = box->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.1);
    const int wanted = QFontMetrics(font).horizontalAdvance(title) + 150;
    if (box->minimumWidth() < wanted)
        box->setMinimumWidth(wanted);
    // Dialogs that size themselves by their layout take it from their text.
    // (A message box sizes itself to its text: not for it.)
    auto *label = box->findChild<QLabel *>();
    if (label && label->minimumWidth() < wanted - 60)
        label->setMinimumWidth(wanted - 60);
}

QString ProgramDirectory() {
    return QCoreApplication::applicationDirPath();
}

void EndProgram(int code) {
    if (Handler()) {
        Handler()(code);
        return;
    }
    QCoreApplication::exit(code);
}

void SetEndProgramHandler(EndProgramHandler handler) {
    Handler() = std::move(handler);
}

void InstallRussianTranslations(QApplication &app) {
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto *translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ru"), dir))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace vornak
