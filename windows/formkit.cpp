// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "formkit.h"

#include "platform/theme_colours.h"
#include "platform/toolkit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace vornak {
namespace {

// Qt draws the platform's bullet for hidden characters; the program shows "*".
class StarMaskStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    // QLineEdit asks its style for this hint when it hides characters, so answering it here is
    // enough. The other hints go on to the base style.
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// A key press that the focused child ignores is passed up to its parents, and this filter sees it
// as it reaches the window. A child that consumes Enter, such as a multi-line text box, therefore
// keeps it. The filter is a child of the window and is deleted with it.
class DefaultButtonFilter final : public QObject {
public:
    DefaultButtonFilter(QWidget *window, QPushButton *button) : QObject(window), m_button(button) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the number pad carries KeypadModifier, which is masked off so that it counts as
        // plain Enter. Ctrl+Enter still has ControlModifier left after the mask and passes
        // through.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        QPushButton *target = m_button;
        if (auto *focused = qobject_cast<QPushButton *>(QApplication::focusWidget()))
            target = focused;
        // The QPointer is null once the button has been deleted. Returning false lets the key go
        // on to the window as usual.
        if (!target || !target->isVisible() || !target->isEnabled())
            return false;
        key->accept();
        target->click();
        return true;
    }

private:
    QPointer<QPushButton> m_button;
};

class PictureBox final : public QWidget {
public:
    PictureBox(const QPixmap &picture, QWidget *parent) : QWidget(parent), m_picture(picture) {}

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Stretching to the whole widget ignores the picture's proportions: 100 x 50 pixels in a
        // 60 x 60 box come out square. A null pixmap draws nothing.
        painter.drawPixmap(rect(), m_picture);
    }

private:
    QPixmap m_picture;
};

// The masked boxes share one style, because QWidget::setStyle() takes no ownership. It belongs to
// qApp, and the QPointer turns null when that is destroyed, so a stale style is not handed out.
QStyle *StarStyle() {
    static QPointer<QStyle> style;
    if (!style) {
        // The base style is made anew by name: passing the application's own style object would
        // also pass its ownership to the proxy.
        style = new StarMaskStyle(QApplication::style()->name());
        style->setParent(qApp);
    }
    return style;
}

} // namespace

void SetBackground(QWidget *widget, const QColor &color) {
    // With the text colour that goes with it: a dark theme's white text would
    // vanish on the window's pale colour.
    SetBackgroundAndText(widget, color);
    widget->setAutoFillBackground(true);
}

void SetForeground(QWidget *widget, const QColor &color) {
    // The change is made on a copy of the palette, so the other roles keep their colours. Labels
    // read WindowText, push buttons ButtonText.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

QLabel *MakeLabel(QWidget *parent, const QString &name, const QString &text, TwipsBox box,
                  const QFont &font, std::optional<QColor> color, bool alignRight) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignTop | (alignRight ? Qt::AlignRight : Qt::AlignLeft));
    label->setAutoFillBackground(false);
    if (color)
        SetForeground(label, *color);
    PlaceInTwips(label, box.left, box.top, box.width, box.height);
    return label;
}

QPushButton *MakeButton(QWidget *parent, const QString &name, const QString &text, TwipsBox box,
                        const QFont &font, std::optional<QColor> background) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFont(font);
    if (background)
        PaintButtonFlat(button, *background);
    PlaceInTwips(button, box.left, box.top, box.width, box.height);
    return button;
}

QLineEdit *MakeTextBox(QWidget *parent, const QString &name, TwipsBox box, const QFont &font) {
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFont(font);
    PlaceInTwips(edit, box.left, box.top, box.width, box.height);
    return edit;
}

QWidget *MakePicture(QWidget *parent, const QString &name, const QPixmap &picture, TwipsBox box) {
    auto *image = new PictureBox(picture, parent);
    image->setObjectName(name);
    PlaceInTwips(image, box.left, box.top, box.width, box.height);
    return image;
}

void MaskWithStars(QLineEdit *box) {
    box->setStyle(StarStyle());
    box->setEchoMode(QLineEdit::Password);
}

void SetDefaultButton(QWidget *window, QPushButton *button) {
    // Outside a QDialog this does not bring Enter from other controls to the button, which is what
    // the filter is for.
    button->setDefault(true);
    window->installEventFilter(new DefaultButtonFilter(window, button));
}

QFont DefaultControlFont() {
    return MakeFont(Face::MsSansSerif, 8.25);
}

void SetInnerSizeInTwips(QWidget *window, int width, int height) {
    window->setFixedSize(TwipsToPixels(width), TwipsToPixels(height));
}

void CentreOnScreen(QWidget *window) {
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // move() places the corner of the frame, so the frame is what gets centred. With 1920 x 1040
    // available from (0, 0) the centre is (959, 519), and an 800 x 600 frame goes to (560, 220).
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace vornak
