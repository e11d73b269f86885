// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "theme_colours.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>

#include <cmath>

namespace vornak {
namespace {

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor &colour) {
    return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) +
           0.0722 * Linear(colour.blueF());
}

QColor Blend(const QColor &a, const QColor &b) {
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

// Widgets whose text sits on the base colour rather than on their face.
bool PaintsOnBase(const QWidget *widget) {
    return qobject_cast<const QAbstractScrollArea *>(widget) ||
           qobject_cast<const QLineEdit *>(widget) ||
           qobject_cast<const QAbstractSpinBox *>(widget) ||
           qobject_cast<const QComboBox *>(widget);
}

} // namespace

QColor TextColourOn(const QColor &background) {
    const double luminance = RelativeLuminance(background);
    const double againstBlack = (luminance + 0.05) / 0.05;
    const double againstWhite = 1.05 / (luminance + 0.05);
    return againstBlack >= againstWhite ? QColor(Qt::black) : QColor(Qt::white);
}

void PaintButtonFlat(QAbstractButton *button, const QColor &background,
                     std::optional<QColor> text) {
    const QColor caption = text.value_or(TextColourOn(background));
    const QColor rim = background.darker(160);
    // A style sheet takes the painting away from the style, whose own buttons
    // are gradients and bevels made from the palette's colour.
    button->setStyleSheet(
        QStringLiteral("QAbstractButton { background-color: %1; color: %2; border: 1px solid %3;"
                       " border-radius: 0px; padding: 1px 4px; }"
                       "QAbstractButton:focus { border: 1px solid %2; }"
                       "QAbstractButton:pressed, QAbstractButton:checked"
                       " { background-color: %4; }"
                       "QAbstractButton:disabled { color: %5; }")
            .arg(background.name(), caption.name(), rim.name(), background.darker(115).name(),
                 Blend(caption, background).name()));
    // Whatever reads the palette (an accessibility tool, a child) agrees.
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, background);
    palette.setColor(QPalette::ButtonText, caption);
    button->setPalette(palette);
}

void SetBackgroundAndText(QWidget *widget, const QColor &background, std::optional<QColor> text) {
    const QColor foreground = text.value_or(TextColourOn(background));
    QPalette palette = widget->palette();
    const bool base = PaintsOnBase(widget);
    const QPalette::ColorRole backgroundRole = base ? QPalette::Base : QPalette::Window;
    const QPalette::ColorRole textRole = base ? QPalette::Text : QPalette::WindowText;
    palette.setColor(backgroundRole, background);
    palette.setColor(textRole, foreground);
    palette.setColor(QPalette::Disabled, textRole, Blend(foreground, background));
    if (base)
        palette.setColor(QPalette::PlaceholderText, Blend(foreground, background));
    widget->setPalette(palette);
    if (!base)
        widget->setAutoFillBackground(true);
}

void UseDesktopColours(QWidget *widget) {
    const QPalette desktop = QApplication::palette();
    QPalette palette;
    // Setting each colour makes it the widget's own: a palette merely copied
    // would count as none set and the parent's colours would come through.
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            palette.setBrush(g, r, desktop.brush(g, r));
        }
    widget->setPalette(palette);
}

} // namespace vornak
