// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "backdrop.h"

#include "canvas.h"

#include <QtGlobal>

#include <cmath>

namespace vornak {

QList<BackdropBand> BackdropBands(int height) {
    QList<BackdropBand> bands;
    if (height <= 0)
        return bands;
    bands.reserve(height / 2 + 1);
    // Single precision throughout, the step taken once: the last band lands on 0.
    const float step = -510.0f / static_cast<float>(height);
    float blue = 255.0f;
    for (int i = 0; i <= height; i += 2) {
        // nearbyint rounds halves to even under the default rounding mode.
        const int value = qBound(0, static_cast<int>(std::nearbyint(blue)), 255);
        bands.append({i - 1, i + 2, value});
        blue = static_cast<float>(blue + step);
    }
    return bands;
}

void DrawBackdrop(Canvas &canvas, const QString &caption) {
    const int width = canvas.size().width();
    for (const BackdropBand &band : BackdropBands(canvas.size().height()))
        canvas.fillBox(-1, band.top, width, band.bottom, QColor(0, 0, band.blue));
    canvas.moveTo(8, 8);
    canvas.setForeColor(Qt::black);
    canvas.print(caption);
    canvas.moveTo(4, 4);
    canvas.setForeColor(Qt::white);
    canvas.print(caption);
}

} // namespace vornak
