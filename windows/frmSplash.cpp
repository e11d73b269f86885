// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmSplash.h"

#include "core/report/messages.h"
#include "formkit.h"
#include "platform/toolkit.h"

#include <QLabel>
#include <QPainter>
#include <QRegularExpression>

namespace vornak {
namespace {

// A caption in spaced capitals ("V O R N A K") may wrap only between its
// words, where the wide gaps are, never between the letters of one word.
class SpacedCaption final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Lays out and draws the caption by hand, since QLabel's own word wrap may break at any space
    // and so split a spaced word. The text is cut at the wide gaps, place gathers the parts into
    // lines, and the lines are drawn from the top down.
    void paintEvent(QPaintEvent *) override {
        // Words are the parts between runs of two or more spaces; a part that
        // does not fit after the gap goes to the next line.
        static const QRegularExpression gap(QStringLiteral(" {2,}"));
        const QString caption = text();
        const QFontMetrics metrics(font());
        const QRect area = contentsRect();
        QStringList lines;
        qsizetype from = 0;
        QString gapBefore;
        auto place = [&](const QString &part) {
            // A gap at the very start or end of the caption leaves an empty part; skipping it
            // avoids a blank line.
            if (part.isEmpty())
                return;
            // The gap is put back only when the part joins the current line; a part that starts a
            // new line begins at the left edge. One wider than the whole area still gets a line to
            // itself.
            const QString joined = lines.isEmpty() ? part : lines.last() + gapBefore + part;
            if (!lines.isEmpty() && metrics.horizontalAdvance(joined) <= area.width())
                lines.last() = joined;
            else
                lines << part;
        };
        // For "A B   C D" the gap runs from 3 to 6: place gets "A B" here and "C D" after the
        // loop. The single spaces do not match.
        for (auto it = gap.globalMatch(caption); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            place(caption.mid(from, match.capturedStart() - from));
            // Set after place, which needs the gap in front of its part, not the one behind it.
            gapBefore = match.captured();
            from = match.capturedEnd();
        }
        place(caption.mid(from));
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        int y = area.top();
        for (const QString &line : lines) {
            painter.drawText(QRect(area.left(), y, area.width(), metrics.height()),
                             Qt::AlignLeft | Qt::AlignTop, line);
            y += metrics.height();
        }
    }
};

} // namespace

frmSplash::frmSplash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Vornak"));
    setWindowIcon(ProgramIcon());
    SetBackground(this, QColor(0xC0, 0xC0, 0xFF));
    // A twip is 1/1440 inch, so this is 352 by 182 pixels at 96 dpi.
    SetInnerSizeInTwips(this, 5280, 2730);

    const QFont bold975 = MakeFont(Face::MsSansSerif, 9.75, true);
    auto *caption = new SpacedCaption(QStringLiteral("V O R N A K          S E R V I C E"), this);
    caption->setObjectName(QStringLiteral("Label1"));
    caption->setFont(MakeFont(Face::MsSansSerif, 18, true));
    caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetForeground(caption, QColor(0x00, 0x00, 0xFF));
    PlaceInTwips(caption, 480, 720, 4215, 975);
    MakeLabel(this, QStringLiteral("Label2"), QStringLiteral("Brelmont®"), {120, 360, 1215, 255},
              bold975);
    lblVersion = MakeLabel(this, QStringLiteral("lblVersion"), text::kVersionWord,
                           {2160, 1680, 2895, 255}, DefaultControlFont(), std::nullopt, true);
    MakeLabel(this, QStringLiteral("Label4"), text::kSplashMotto, {360, 1800, 2655, 255}, bold975,
              QColor(0x00, 0x00, 0x40));
    MakeLabel(this, QStringLiteral("Label3"), text::kMakerNotice, {120, 2400, 4815, 255},
              DefaultControlFont());

    // Form_Load writes to lblVersion, so the label must exist by now. Centring waits until the
    // window has its size.
    Form_Load();
    CentreOnScreen(this);
}

frmSplash::~frmSplash() = default;

void frmSplash::Form_Load() {
    lblVersion->setText(text::VersionLine(kVersion.major, kVersion.minor));
}

} // namespace vornak
