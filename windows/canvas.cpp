// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas.h"

#include <QFontMetrics>
#include <QPainter>

namespace vornak {

Canvas::Canvas(QSize size) {
    reset(size);
}

bool Canvas::reset(QSize size, qreal devicePixelRatio) {
    const qreal ratio = devicePixelRatio > 1.0 ? devicePixelRatio : 1.0;
    m_size = size.expandedTo(QSize(1, 1));
    m_image = QImage((QSizeF(m_size) * ratio).toSize(), QImage::Format_RGB32);
    if (m_image.isNull())
        return false;
    m_image.setDevicePixelRatio(ratio);
    m_image.fill(Qt::black);
    m_x = m_y = 0;
    return true;
}

void Canvas::fillBox(int x1, int y1, int x2, int y2, const QColor &color) {
    if (m_image.isNull())
        return;
    QPainter painter(&m_image);
    painter.fillRect(QRect(QPoint(qMin(x1, x2), qMin(y1, y2)), QPoint(qMax(x1, x2), qMax(y1, y2))),
                     color);
}

void Canvas::moveTo(int x, int y) {
    m_x = x;
    m_y = y;
}

void Canvas::print(const QString &text) {
    const QFontMetrics metrics(m_font);
    if (!text.isEmpty() && !m_image.isNull()) {
        QPainter painter(&m_image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(m_font);
        painter.setPen(m_foreColor);
        painter.drawText(QPoint(m_x, m_y + metrics.ascent()), text);
    }
    m_x = 0;
    m_y += metrics.height();
}

} // namespace vornak
