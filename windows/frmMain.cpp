// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmMain.h"

#include "backdrop.h"
#include "core/report/message_box.h"
#include "core/report/messages.h"
#include "core/system/secret.h"
#include "formkit.h"
#include "platform/accessible_roles.h"
#include "platform/taskbar.h"
#include "platform/toolkit.h"
#include "session.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace vornak {
namespace {

const char *const kTag = "tag";
const QString kLoginTag = QStringLiteral("s");

} // namespace

frmMain::frmMain(Session &session)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_session(session),
      m_caption(QStringLiteral("V O R N A K")) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(m_caption);
    setWindowIcon(ProgramIcon());
    // The canvas covers every pixel: no background fill before painting it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    PresentAsWindow(this);
    // Its caption is spaced out: a screen reader would spell it.
    setAccessibleName(text::kProductName);

    const QColor buttonColour(0x80, 0x80, 0xFF);
    const QFont bold135 = MakeFont(Face::MsSansSerif, 13.5, true);
    cmdEnter = MakeButton(this, QStringLiteral("cmdEnter"), text::kEnterButton,
                          {1920, 5160, 2055, 375}, DefaultControlFont(), buttonColour);
    cmdCancel = MakeButton(this, QStringLiteral("cmdCancel"), text::kCancelButton,
                           {1920, 5640, 2055, 375}, DefaultControlFont(), buttonColour);
    txt = MakeTextBox(this, QStringLiteral("txt"), {1920, 4800, 2055, 285}, DefaultControlFont());
    MaskWithStars(txt); // hidden at design time: Form_Load shows it
    lbl = MakeLabel(this, QStringLiteral("lbl"), text::kPasswordLabel, {360, 4680, 1455, 375},
                    bold135, QColor(0x80, 0x80, 0x80));
    Label1 = MakeLabel(this, QStringLiteral("Label1"), text::kLoginWelcome, {120, 4080, 6135, 615},
                       MakeFont(Face::MsSansSerif, 8.25, true), QColor(0xC0, 0xC0, 0xC0));
    lblHiber = MakeLabel(this, QStringLiteral("lblHiber"), text::kFrozenLabel,
                         {4320, 4800, 2535, 1215}, bold135, QColor(Qt::white));
    lblHiber->setVisible(false);
    PresentAsAlert(lblHiber);
    Image1 =
        MakePicture(this, QStringLiteral("Image1"), ProgramPicture(), {6240, 1800, 1200, 1200});
    Label2 = MakeLabel(this, QStringLiteral("Label2"), text::kMakerNotice, {360, 7560, 3495, 735},
                       DefaultControlFont(), QColor(Qt::white));

    lbl->setBuddy(txt); // what a screen reader calls the password box

    const QList<QWidget *> loginControls{cmdEnter, cmdCancel, txt, lbl, Label1};
    for (QWidget *control : loginControls)
        control->setProperty(kTag, kLoginTag);

    setTabOrder(txt, cmdEnter);
    setTabOrder(cmdEnter, cmdCancel);
    SetDefaultButton(this, cmdEnter);
    connect(cmdEnter, &QPushButton::clicked, this, &frmMain::Start);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMain::close);

    CoverScreen();
    if (QScreen *screen = this->screen())
        connect(screen, &QScreen::geometryChanged, this, &frmMain::CoverScreen);
    Form_Load();
}

frmMain::~frmMain() = default;

void frmMain::Form_Load() {
    txt->setVisible(true);
    txt->setFocus();
}

// Maximized without a border: the whole screen, whatever a window manager
// would leave free for its panels.
void frmMain::CoverScreen() {
    if (QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
}

bool frmMain::PrepareBackdrop() {
    SetHourglass(this, true);
    setVisible(false);
    ProcessEvents();
    m_caption = QStringLiteral("Vornak");
    setWindowTitle(m_caption);
    m_canvas.setFont(MakeFont(Face::Tahoma, 36));
    ProcessEvents();
    show();
    m_sloganWritten = false;
    return DrawBackdrop();
}

void frmMain::RevealBackdrop() {
    setVisible(true);
    WriteSlogan();
    m_sloganWritten = true;
    update();
    raise();
    activateWindow();
    if (txt->isVisible())
        txt->setFocus();
    SetHourglass(this, false);
}

bool frmMain::DrawBackdrop() {
    if (!m_canvas.reset(size(), devicePixelRatioF()))
        return false;
    vornak::DrawBackdrop(m_canvas, m_caption);
    update();
    return true;
}

void frmMain::WriteSlogan() {
    m_canvas.setFont(MakeFont(Face::Tahoma, 16));
    m_canvas.print();
    m_canvas.print(QStringLiteral("Kept Beyond Reach"));
}

void frmMain::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    KeepOutOfTaskBar(this);
    // Shown again (after the list was minimized) it keeps its place below.
    KeepBelowOthers(m_keptBelow);
}

void frmMain::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    if (m_canvas.image().isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(0, 0, m_canvas.image());
}

// A new size gets the drawing made again for its height, so the gradient
// always reaches the bottom edge.
void frmMain::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    KeepControlsInside();
    if (m_canvas.image().isNull() ||
        (m_canvas.size() == size() && m_canvas.image().devicePixelRatio() == devicePixelRatioF()))
        return;
    m_canvas.setFont(MakeFont(Face::Tahoma, 36));
    if (DrawBackdrop() && m_sloganWritten)
        WriteSlogan();
}

// The controls stand where their design puts them; on a screen too short for
// that (a scaled one: at 200 % a 1366 x 768 screen is 683 x 384 pixels) the
// texts and controls below the picture move up together, keeping their
// spacing, so that the lowest is whole; a control still too wide or too low
// is moved in.
void frmMain::KeepControlsInside() {
    const char *const designPlace = "designPlace";
    const QList<QWidget *> controls =
        findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    int lowest = 0;
    int highest = height();
    for (QWidget *control : controls) {
        if (!control->property(designPlace).isValid())
            control->setProperty(designPlace, control->geometry());
        const QRect place = control->property(designPlace).toRect();
        lowest = qMax(lowest, place.bottom() + 1);
        if (control != Image1)
            highest = qMin(highest, place.top());
    }
    const int lift = qBound(0, lowest - height(), highest);
    for (QWidget *control : controls) {
        QRect rect = control->property(designPlace).toRect();
        if (control != Image1)
            rect.translate(0, -lift);
        rect.setSize(rect.size().boundedTo(size()));
        if (rect.right() >= width())
            rect.moveRight(width() - 1);
        if (rect.bottom() >= height())
            rect.moveBottom(height() - 1);
        control->setGeometry(rect);
    }
}

// The backdrop cannot be moved: a window manager's Alt+drag puts it back.
void frmMain::moveEvent(QMoveEvent *event) {
    QWidget::moveEvent(event);
    const QScreen *screen = this->screen();
    if (screen && pos() != screen->geometry().topLeft())
        QTimer::singleShot(0, this, &frmMain::CoverScreen);
}

void frmMain::ShowLoginControls(bool visible) {
    for (QWidget *control : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (control->property(kTag).toString() == kLoginTag)
            control->setVisible(visible);
}

void frmMain::Start() {
    m_session.login(txt->text());
}

void frmMain::HideNow() {
    m_session.freeze();
}

void frmMain::EnterLoggedIn() {
    setEnabled(false);
    lblHiber->hide();
    KeepBelowOthers(true);
}

// Logged in, the backdrop stands below every other window, whatever a window
// manager does with a click on it: raised over the list and the editor, it
// would hide them and the unsaved text, which no key could reach (it takes
// no input then). Set on the native window, so the window is not made anew;
// frozen, it covers everything again.
void frmMain::KeepBelowOthers(bool below) {
    m_keptBelow = below;
    if (QWindow *window = windowHandle())
        window->setFlag(Qt::WindowStaysOnBottomHint, below);
}

void frmMain::WipePasswordBox() {
    QString typed = txt->text();
    WipeString(typed);
}

void frmMain::ShowLoginScreen() {
    KeepBelowOthers(false);
    setEnabled(true);
    lblHiber->show();
    ShowLoginControls(true);
    // clear() would keep the typed password in the box's undo history;
    // setting the text anew drops the history too.
    txt->setText(QString());
    show();
    raise();
    activateWindow();
    txt->setFocus();
    Announce(lblHiber);
}

// Window managers hand the keyboard back after a message box only to windows
// of the task bar, which the backdrop is not: it takes the keyboard itself, so
// the password can be typed at once. Logged in, it passes it on to the list.
void frmMain::TakeKeyboard() {
    activateWindow();
    if (txt->isVisible())
        txt->setFocus();
}

void frmMain::closeEvent(QCloseEvent *event) {
    event->setAccepted(m_session.exiting() || m_session.requestExit(ExitOrigin::Backdrop));
}

void frmMain::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        emit activated();
}

} // namespace vornak
