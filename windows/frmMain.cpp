#include "frmMain.h"

#include "auto_freeze.h"
#include "backdrop.h"
#include "core/messagebox.h"
#include "core/secret.h"
#include "core/stale_files.h"
#include "core/storage.h"
#include "core/vault.h"
#include "formkit.h"
#include "forms.h"
#include "frmEditor.h"
#include "frmSplash.h"
#include "frmStart.h"
#include "frmWelcome.h"
#include "maker.h"
#include "platform/clipboard.h"
#include "platform/sound.h"
#include "platform/taskbar.h"
#include "platform/toolkit.h"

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

namespace vornak {
namespace {

const char *const kTag = "tag";
const QString kLoginTag = QStringLiteral("s");

} // namespace

frmMain::frmMain(Forms &forms)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_forms(forms),
      m_caption(QStringLiteral("V O R N A K")) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(m_caption);
    setWindowIcon(ProgramIcon());
    // The canvas covers every pixel: no background fill before painting it.
    setAttribute(Qt::WA_OpaquePaintEvent);

    const QColor buttonColour(0x80, 0x80, 0xFF);
    const QFont bold135 = MakeFont(Face::MsSansSerif, 13.5, true);
    cmdEnter = MakeButton(this, QStringLiteral("cmdEnter"), QStringLiteral("Вход"),
                          {1920, 5160, 2055, 375}, DefaultControlFont(), buttonColour);
    cmdCancel = MakeButton(this, QStringLiteral("cmdCancel"), QStringLiteral("Отмена"),
                           {1920, 5640, 2055, 375}, DefaultControlFont(), buttonColour);
    txt = MakeTextBox(this, QStringLiteral("txt"), {1920, 4800, 2055, 285}, DefaultControlFont());
    MaskWithStars(txt);
    txt->setVisible(false);
    lbl = MakeLabel(this, QStringLiteral("lbl"), QStringLiteral("Пароль:"), {360, 4680, 1455, 375},
                    bold135, QColor(0x80, 0x80, 0x80));
    Label1 = MakeLabel(this, QStringLiteral("Label1"),
                       QStringLiteral("Добро пожаловать в Службу безопасности Vornak. Введите "
                                      "пароль."),
                       {120, 4080, 6135, 615}, MakeFont(Face::MsSansSerif, 8.25, true),
                       QColor(0xC0, 0xC0, 0xC0));
    lblHiber = MakeLabel(this, QStringLiteral("lblHiber"), QStringLiteral("Режим Заморозки"),
                         {4320, 4800, 2535, 1215}, bold135, QColor(Qt::white));
    lblHiber->setVisible(false);
    Image1 =
        MakePicture(this, QStringLiteral("Image1"), ProgramPicture(), {6240, 1800, 1200, 1200});
    Label2 = MakeLabel(this, QStringLiteral("Label2"), kMakerNotice, {360, 7560, 3495, 735},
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

    m_autoFreeze = std::make_unique<AutoFreeze>(*this, m_forms.state());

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

void frmMain::Form_Initialize() {
    ShowAndDraw(&m_forms.splash());

    if (StartupDecision(m_forms.state()) == StartupChoice::Setup) {
        // A vault the system will not let us read is not a first start: say why.
        if (const AccessFailure denied = DataDirectoryAccess(m_forms.state().DataPath);
            denied.errorNumber != 0) {
            m_forms.splash().close();
            UnexpectedError(denied.errorNumber, denied.description);
        }
        m_forms.welcome().show();
        hide();
        return;
    }
    // Another program logged in to this vault: a second one would save over
    // its text.
    if (const LockHolder holder = VaultLockHolder(m_forms.state().DataPath); holder.held) {
        EndBecauseInUse(holder);
        return;
    }
    if (!RunLoginBranch()) {
        SetHourglass(this, false);
        SetScreenHourglass(false);
        MsgBox(QStringLiteral("Ошибка при запуске программы! Продолжение не возможно."),
               Buttons::Ok, Icon::Critical);
        EndProgram();
    }
}

bool frmMain::RunLoginBranch() {
    SetScreenHourglass(true);
    m_forms.start(); // loaded now, shown at login
    connect(&m_forms.start(), &frmStart::idleMinutesChosen, m_autoFreeze.get(),
            &AutoFreeze::setIdleMinutes, Qt::UniqueConnection);
    SetHourglass(this, true);
    setVisible(false);
    ProcessEvents();
    m_caption = QStringLiteral("Vornak");
    setWindowTitle(m_caption);
    m_canvas.setFont(MakeFont(Face::Tahoma, 36));
    ProcessEvents();
    show();
    m_sloganWritten = false;
    if (!DrawBackdrop())
        return false;
    m_forms.splash().close();
    setVisible(true);
    WriteSlogan();
    m_sloganWritten = true;
    update();
    raise();
    activateWindow();
    if (txt->isVisible())
        txt->setFocus();
    SetHourglass(this, false);
    SetScreenHourglass(false);
    return true;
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

// A window shown again keeps its old place in the stack, which may be under
// the backdrop raised for freeze mode: bring it to the front.
void frmMain::ShowInFront(QWidget *window) {
    window->show();
    window->raise();
}

void frmMain::Start() {
    State &state = m_forms.state();
    const QString typed = txt->text();
    if (typed.isEmpty()) {
        show();
        return;
    }
    const PasswordCheck check = CheckPassword(state, typed);
    if (check == PasswordCheck::SetupNeeded)
        m_forms.welcome().show();
    if (check != PasswordCheck::Accepted) {
        show();
        if (check == PasswordCheck::Refused)
            TakeKeyboard();
        return;
    }
    // A program that logged in meanwhile has the vault; one that is writing
    // a document from the command line gets a moment to finish.
    if (const VaultLock::Result locked = m_lock.take(state.DataPath, 2000);
        locked.outcome == VaultLock::Outcome::HeldElsewhere) {
        EndBecauseInUse(locked.holder);
        return;
    }
    state.Password = typed;
    // A setup window opened at an earlier login has no more to do. Hidden,
    // not closed: its closing ends the program.
    if (m_forms.hasWelcome() && m_forms.welcome().isVisible())
        m_forms.welcome().hide();
    // Copies left by a save that was cut short (a crash, a kill) go away in
    // the background: a vault of many documents is not read through twice
    // before the list shows.
    m_sweep.start({state.DataPath, QDir::currentPath()});

    if (!state.Frozen)
        PlayWave(state.DataPath + kSoundFile);
    setEnabled(false);
    lblHiber->hide();
    QWidget *front = &m_forms.start();
    if (state.Frozen) {
        state.Frozen = false;
        ShowInFront(&m_forms.start());
        if (state.DocOpen) {
            ShowInFront(&m_forms.editor());
            // Typing goes on where it stopped: in the text, not on the
            // button that froze it, which the next Space would press again.
            if (m_editorWasActive) {
                front = &m_forms.editor();
                m_forms.editor().Text1->setFocus();
            } else {
                m_forms.editor().raise();
                m_forms.start().raise();
            }
        }
    } else {
        ShowInFront(&m_forms.start());
    }
    front->activateWindow();
    ShowLoginControls(false);

    QString directory = state.DataPath;
    if (EndsWithSeparator(directory) && !QDir(directory).isRoot())
        directory.chop(1);
    m_forms.start().SetListDirectory(directory);
    // Frozen while minimized, the list comes back minimized: the desktop is
    // uncovered as it was, not hidden behind the backdrop.
    if (m_forms.start().isMinimized())
        hide();
}

void frmMain::HideNow() {
    State &state = m_forms.state();
    // The keyboard goes back where it was at the next login.
    m_editorWasActive = m_forms.hasEditor() && m_forms.editor().isActiveWindow();
    state.Frozen = true;
    // Overwritten, not only let go: freed memory keeps what it held. The
    // password box shares the same characters and forgets them with it.
    QString typed = txt->text();
    WipeString(typed);
    WipeString(state.Password);
    // Nothing copied from a document stays on the clipboard or the selection.
    ForgetOwnClipboard();
    if (m_forms.hasStart())
        m_forms.start().hide();
    if (m_forms.hasEditor())
        m_forms.editor().hide();
    // Nothing of a document may stay in sight: no other window of ours either.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible())
            window->hide();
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
}

void frmMain::EndBecauseInUse(const LockHolder &holder) {
    if (m_forms.hasSplash())
        m_forms.splash().close();
    MsgBox(VaultInUseText(m_forms.state().DataPath, holder), Buttons::Ok, Icon::Critical);
    EndProgram();
}

// Closes the other windows for the end of the program. The editor goes first
// because it may ask about unsaved work; a refusal leaves everything as it was.
bool frmMain::CloseOthers() {
    if (m_forms.hasEditor() && !m_forms.editor().close())
        return false;
    if (m_forms.hasStart())
        m_forms.start().close();
    if (m_forms.hasWelcome())
        m_forms.welcome().close();
    return true;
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
    State &state = m_forms.state();
    state.Exiting = true;
    if (!CloseOthers()) {
        state.Exiting = false;
        event->ignore();
        if (isVisible())
            TakeKeyboard();
        return;
    }
    event->accept();
    EndProgram();
}

// While logged in the backdrop is disabled and stands behind the list and
// the editor: a click on it hands them back the front.
void frmMain::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    if (!isEnabled()) {
        if (m_forms.hasEditor() && m_forms.editor().isVisible())
            m_forms.editor().raise();
        if (m_forms.hasStart() && m_forms.start().isVisible()) {
            m_forms.start().raise();
            m_forms.start().activateWindow();
        }
    } else if (m_forms.hasWelcome() && m_forms.welcome().isVisible()) {
        m_forms.welcome().raise();
        m_forms.welcome().activateWindow();
    }
}

} // namespace vornak
