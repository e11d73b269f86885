// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/version.h"

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <functional>

class QApplication;
class QWidget;

namespace vornak {

// Sizes and places are given in twips: 1/1440 inch, 15 twips a pixel at 96
// dots per inch. Qt scales device-independent pixels for dense screens.
constexpr int TwipsToPixels(int twips) {
    return (twips + 7) / 15;
}
QRect TwipsRect(int left, int top, int width, int height);
void PlaceInTwips(QWidget *widget, int left, int top, int width, int height);

// The faces the windows name, mapped to installed fonts with Cyrillic glyphs.
enum class Face { Default, MsSansSerif, Tahoma };
QFont MakeFont(Face face, qreal points, bool bold = false, bool italic = false);
// Makes font files that fontconfig does not list known to Qt (a Tahoma
// copy, where installed). MakeFont calls it once the application exists.
void LoadFonts();

// The program's window icon, and its 32 x 32 picture for the login screen.
QIcon ProgramIcon();
QPixmap ProgramPicture();

// The hourglass pointer on one window, or on the whole screen.
void SetHourglass(QWidget *widget, bool on);
void SetScreenHourglass(bool on);

void ProcessEvents();

// Shows `window` and processes events until it is on the screen and drawn,
// for at most a moment: a window shown just before a long step stays blank
// otherwise, as the system draws it only once it has been mapped.
void ShowAndDraw(QWidget *window);

// Makes an input or progress box at least wide enough to show `title`
// whole in its title bar, with room for the bar's buttons.
void FitTitle(QWidget *box, const QString &title);

// The directory that holds the program file, without a final separator.
QString ProgramDirectory();

// Ends the program at once. Tests replace the handler to see the request.
void EndProgram(int code = 0);
using EndProgramHandler = std::function<void(int)>;
void SetEndProgramHandler(EndProgramHandler handler); // empty restores the default

// Loads Qt's own Russian texts so standard dialogs and menus speak Russian.
void InstallRussianTranslations(QApplication &app);

} // namespace vornak
