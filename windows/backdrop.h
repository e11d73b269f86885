// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

namespace vornak {

class Canvas;

// One band of the login screen's gradient: rows `top` to `bottom` (both
// included) filled across the width with blue `blue`.
struct BackdropBand {
    int top;
    int bottom;
    int blue;
};

// The gradient for an inner area `height` pixels high: a band every two
// rows, each four rows deep so the next one paints over its lower half, blue
// falling from 255 at the top to 0 at the bottom.
QList<BackdropBand> BackdropBands(int height);

// Paints the bands across the canvas and writes `caption` at the top left,
// white with a black shadow, in the canvas's font. Leaves the text colour white.
void DrawBackdrop(Canvas &canvas, const QString &caption);

} // namespace vornak
