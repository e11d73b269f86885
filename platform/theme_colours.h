// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

#include <optional>

class QAbstractButton;
class QWidget;

namespace vornak {

// Colours the program sets itself must read the same under any desktop theme:
// a background it chooses comes with the text colour chosen for it, never
// with the theme's (white text on a pale background under a dark theme).

// Black or white, whichever stands out more against `background` (by the
// contrast ratio of relative luminances).
QColor TextColourOn(const QColor &background);

// Paints `button` flat in exactly `background` (the colour on the screen is
// the colour given, not a gradient of the style made from it) with its
// caption in `text`, or in TextColourOn(background) when none is given. A
// pressed button is a shade darker, the focused one has a rim in the text
// colour, a disabled one greys its caption.
void PaintButtonFlat(QAbstractButton *button, const QColor &background,
                     std::optional<QColor> text = std::nullopt);

// Gives `widget` the background colour and the text colour that goes with it,
// in the roles the widget paints with: the text area of a text box or a list
// (base and text), the face of anything else (window and window text, which
// labels and check boxes on it inherit). `text` defaults to
// TextColourOn(background). A disabled widget's text is a blend of the two.
void SetBackgroundAndText(QWidget *widget, const QColor &background,
                          std::optional<QColor> text = std::nullopt);

// Gives `widget` and its children the desktop's own colours in every role,
// whatever colours the widgets around it were given: a bar standing on a
// coloured text box looks like the rest of the desktop and reads as well.
void UseDesktopColours(QWidget *widget);

} // namespace vornak
