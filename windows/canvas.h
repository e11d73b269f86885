// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

namespace vornak {

// A window's persistent drawing: what is drawn stays in the image and is
// copied to the screen on every repaint, so covering and uncovering the
// window loses nothing. Text goes where the current position is and each
// write moves the position to the start of the next line.
class Canvas {
public:
    Canvas() = default;
    explicit Canvas(QSize size);

    // A fresh, black drawing of `size` pixels; false when it cannot be had.
    // With a device pixel ratio above 1 (a scaled screen) the image holds
    // that many device pixels to a pixel, so text is drawn at the screen's
    // own resolution; every coordinate stays in pixels of `size`.
    bool reset(QSize size, qreal devicePixelRatio = 1.0);
    const QImage &image() const { return m_image; }
    QSize size() const { return m_size; }

    // Fills the rectangle with corners (x1, y1) and (x2, y2), both included.
    void fillBox(int x1, int y1, int x2, int y2, const QColor &color);

    void moveTo(int x, int y);
    void setFont(const QFont &font) { m_font = font; }
    const QFont &font() const { return m_font; }
    void setForeColor(const QColor &color) { m_foreColor = color; }
    // Writes `text` at the current position and moves to the next line.
    void print(const QString &text = QString());

private:
    QImage m_image;
    QSize m_size;
    QFont m_font;
    QColor m_foreColor = Qt::black;
    int m_x = 0;
    int m_y = 0;
};

} // namespace vornak
