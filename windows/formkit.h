// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPixmap;
class QPushButton;
class QWidget;

namespace vornak {

// Small helpers that build the controls of the windows from their design
// values: places and sizes in twips, colours as #RRGGBB.

struct TwipsBox {
    int left, top, width, height;
};

void SetBackground(QWidget *widget, const QColor &color);
void SetForeground(QWidget *widget, const QColor &color);

// A label with a transparent background that wraps its words inside its box.
QLabel *MakeLabel(QWidget *parent, const QString &name, const QString &text, TwipsBox box,
                  const QFont &font, std::optional<QColor> color = std::nullopt,
                  bool alignRight = false);
QPushButton *MakeButton(QWidget *parent, const QString &name, const QString &text, TwipsBox box,
                        const QFont &font, std::optional<QColor> background = std::nullopt);
QLineEdit *MakeTextBox(QWidget *parent, const QString &name, TwipsBox box, const QFont &font);

// An image box showing `picture` stretched to its size, drawn the same when
// its window is disabled.
QWidget *MakePicture(QWidget *parent, const QString &name, const QPixmap &picture, TwipsBox box);

// The password look: one "*" for every character typed.
void MaskWithStars(QLineEdit *box);

// Enter anywhere in `window` clicks `button`, unless the focus is on another
// button, which Enter then clicks itself.
void SetDefaultButton(QWidget *window, QPushButton *button);

// The font of controls whose design leaves the font at its default.
QFont DefaultControlFont();

// Sizes a window so that its inner area is `width` x `height` twips.
void SetInnerSizeInTwips(QWidget *window, int width, int height);
void CentreOnScreen(QWidget *window);

} // namespace vornak
