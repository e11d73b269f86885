#include "frmStart.h"

#include "formkit.h"
#include "forms.h"
#include "frmEditor.h"
#include "frmMain.h"
#include "frmSplash.h"
#include "frmWelcome.h"
#include "maker.h"

#include "core/cryptmod.h"
#include "core/docname.h"
#include "core/fileio.h"
#include "core/idle_setting.h"
#include "core/messagebox.h"
#include "core/state.h"
#include "core/storage.h"
#include "core/user_texts.h"
#include "core/vault.h"
#include "platform/file_list.h"
#include "platform/printing.h"
#include "platform/sound.h"
#include "platform/theme_colours.h"
#include "platform/toolkit.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

#include <filesystem>
#include <system_error>

namespace vornak {
namespace {

const QString kTitle = QStringLiteral("Vornak");

QPushButton *MakeButton(QWidget *parent, const char *name, const QString &text, QRgb background,
                        int left, int top, int width, int height) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    PlaceInTwips(button, left, top, width, height);
    // Flat in exactly the colour given, its caption in the colour that goes with it.
    if (background)
        PaintButtonFlat(button, QColor::fromRgb(background));
    // A focused button answers Enter itself; elsewhere Enter means Open.
    button->setAutoDefault(true);
    return button;
}

std::filesystem::path FsPath(const QString &path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString Describe(const std::error_code &error) {
    return QString::fromStdString(error.message());
}

// A document created and never saved holds one empty line.
bool IsNeverSaved(const QString &path) {
    if (QFileInfo(path).size() != 2)
        return false;
    const ReadResult read = ReadWholeFile(path);
    return read.ok && read.bytes == QByteArrayLiteral("\r\n");
}

} // namespace

frmStart::frmStart(Forms &forms) : m_forms(forms) {
    setObjectName(QStringLiteral("frmStart"));
    setWindowTitle(kTitle);
    setWindowIcon(ProgramIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    SetBackgroundAndText(this, QColor(0xC0, 0xC0, 0xFF));
    setAutoFillBackground(true);
    setFont(DefaultControlFont());
    BuildControls();
    BuildMenus();
    // The menus are the desktop's, as in the editor: the window's pale colour
    // would leave a dark theme's pale menu text unreadable.
    UseDesktopColours(menuBar());
    // Fixed single border: the inner area keeps its size, the menu bar above it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

frmStart::~frmStart() = default;

void frmStart::BuildControls() {
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    central->setFixedSize(TwipsToPixels(6930), TwipsToPixels(4980));
    setCentralWidget(central);

    Label1 = new QLabel(QStringLiteral("Выберите из списка нужный материал и нажмите \"Открыть\"."),
                        central);
    Label1->setObjectName(QStringLiteral("Метка1"));
    PlaceInTwips(Label1, 120, 120, 5415, 255);

    cmdPlay = MakeButton(central, "cmdPlay", QStringLiteral("Звук"), 0, 5760, 0, 1095, 375);
    cmdPlay->setFont(MakeFont(Face::MsSansSerif, 8.25, true, true));
    cmdPlay->setToolTip(QStringLiteral("Щелкните для прослушивания мелодии \"Vornak\"."));

    File1 = new FileList(central);
    File1->setObjectName(QStringLiteral("File1"));
    PlaceInTwips(File1, 0, 480, 5055, 3930);
    SetBackgroundAndText(File1, QColor(0xC0, 0xC0, 0xFF), QColor(0x00, 0x40, 0x00));
    File1->setToolTip(QStringLiteral("Чтобы открыть файл, дважды кликните на нем"));
    Label1->setBuddy(File1);
    File1->setAccessibleName(texts::kDocumentListName);
    File1->setPattern(QStringLiteral("*.vnk"));
    File1->setSystemFiles(true);

    cmdEdit = MakeButton(central, "cmdEdit", QStringLiteral("&Открыть"), qRgb(0xC0, 0xFF, 0xC0),
                         5160, 720, 1695, 615);
    cmdEdit->setDefault(true);
    cmdCreate = MakeButton(central, "cmdCreate", QStringLiteral("&Создать"), qRgb(0xFF, 0xFF, 0xC0),
                           5160, 1680, 1695, 375);
    cmdRename = MakeButton(central, "cmdRename", QStringLiteral("&Переименовать"),
                           qRgb(0xFF, 0xE0, 0xC0), 5160, 2160, 1695, 375);
    cmdDelete = MakeButton(central, "cmdDelete", QStringLiteral("&Удалить"), qRgb(0xFF, 0x80, 0x80),
                           5160, 2640, 1695, 375);
    cmdExit = MakeButton(central, "cmdExit", QStringLiteral("В&ыход"), qRgb(0xFF, 0xFF, 0xFF), 5160,
                         4080, 1695, 375);
    cmdHide =
        MakeButton(central, "cmdHide", QStringLiteral("Скрыть сейчас!"), 0, 120, 4560, 6615, 375);
    cmdHide->setToolTip(QStringLiteral("Нажмите, чтобы скрыть Vornak."));

    connect(File1, &FileList::fileDoubleClicked, this, [this] {
        SetHourglass(File1, true);
        Open();
        SetHourglass(File1, false);
    });
    connect(cmdEdit, &QPushButton::clicked, this, &frmStart::Open);
    connect(cmdCreate, &QPushButton::clicked, this, &frmStart::Create);
    connect(cmdRename, &QPushButton::clicked, this, &frmStart::Rename);
    connect(cmdDelete, &QPushButton::clicked, this, &frmStart::Delete);
    connect(cmdExit, &QPushButton::clicked, this, &frmStart::Exit);
    connect(cmdHide, &QPushButton::clicked, this, &frmStart::cmdHide_Click);
    connect(cmdPlay, &QPushButton::clicked, this, &frmStart::Sound);

    QWidget *order[] = {File1, cmdEdit, cmdDelete, cmdCreate, cmdRename, cmdExit, cmdHide, cmdPlay};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    File1->setFocus();
}

void frmStart::BuildMenus() {
    auto item = [this](QMenu *menu, const char *name, const QString &text,
                       const QKeySequence &shortcut, void (frmStart::*handler)()) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(shortcut);
        if (handler)
            connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenu *file = menuBar()->addMenu(QStringLiteral("&Файл"));
    file->setObjectName(QStringLiteral("mnuFile"));
    item(file, "mnuItemExit", QStringLiteral("&Выход"), QKeySequence(Qt::CTRL | Qt::Key_X),
         &frmStart::Exit);

    QMenu *special = menuBar()->addMenu(QStringLiteral("Специальный"));
    special->setObjectName(QStringLiteral("mnuSpecial"));
    item(special, "mnuItemCreate", QStringLiteral("Создать"), QKeySequence(Qt::CTRL | Qt::Key_C),
         &frmStart::Create);
    item(special, "mnuItemDelete", QStringLiteral("Удалить"), QKeySequence(Qt::CTRL | Qt::Key_D),
         &frmStart::Delete);
    item(special, "mnuItemOpen", QStringLiteral("Открыть"), QKeySequence(Qt::CTRL | Qt::Key_E),
         &frmStart::Open);
    item(special, "mnuItemRename", QStringLiteral("Переименовать"),
         QKeySequence(Qt::CTRL | Qt::Key_R), &frmStart::Rename);
    special->addSeparator();
    item(special, "mnuItemPassword", QStringLiteral("Изменить пароль..."), QKeySequence(), nullptr)
        ->setEnabled(false);
    special->addSeparator();
    item(special, "mnuItemPrint", QStringLiteral("Печать"), QKeySequence(Qt::CTRL | Qt::Key_P),
         &frmStart::Print);
    special->addSeparator();
    BuildIdleMenu(special);

    QMenu *media = menuBar()->addMenu(QStringLiteral("Медиа"));
    media->setObjectName(QStringLiteral("mnuMedia"));
    item(media, "mnuItemSound", QStringLiteral("Звук"), QKeySequence(Qt::CTRL | Qt::Key_L),
         &frmStart::Sound);

    QMenu *help = menuBar()->addMenu(QStringLiteral("Справка"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    item(help, "mnuItemAbout", QStringLiteral("О программе"), QKeySequence(Qt::CTRL | Qt::Key_A),
         &frmStart::About);
}

void frmStart::BuildIdleMenu(QMenu *parent) {
    QMenu *idle = parent->addMenu(texts::kIdleMenu);
    idle->setObjectName(QStringLiteral("mnuIdle"));
    auto *group = new QActionGroup(idle);
    for (const int minutes : {0, 5, 15, 30}) {
        QAction *action =
            idle->addAction(minutes == 0 ? texts::kIdleNever : texts::IdleAfter(minutes));
        action->setObjectName(QStringLiteral("mnuItemIdle%1").arg(minutes));
        action->setCheckable(true);
        action->setData(minutes);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, minutes] { ChooseIdleMinutes(minutes); });
    }
    // The file is the setting: what it holds now is what is checked.
    connect(idle, &QMenu::aboutToShow, this, [group] {
        const int stored = ReadIdleMinutes(kSettingsFile);
        for (QAction *action : group->actions())
            action->setChecked(action->data().toInt() == stored);
    });
}

void frmStart::ChooseIdleMinutes(int minutes) {
    const IoResult written = WriteIdleMinutes(kSettingsFile, minutes);
    if (!written.ok) {
        MsgBox(texts::kIdleWriteFailed + CRLF2 + written.error, Buttons::Ok, Icon::Exclamation);
        return;
    }
    emit idleMinutesChosen(minutes);
}

void frmStart::cmdHide_Click() {
    m_forms.main().HideNow();
}

void frmStart::SetListDirectory(const QString &directory) {
    File1->setPath(directory);
}

void frmStart::Create() {
    State &state = m_forms.state();
    // The editor holds one document; replacing it would lose its text.
    if (state.DocOpen) {
        MsgBox(QStringLiteral("Один материал уже открыт. Чтобы открыть другой материал, сначала "
                              "закройте этот."),
               Buttons::Ok, Icon::Information);
        return;
    }
    auto fail = [](const QString &description) {
        MsgBox(QStringLiteral("Ошибка при создании материала: ") + description);
    };
    QString name = InputBox(QStringLiteral("Введите имя нового файла (без расширения)"), kTitle);
    if (name.isEmpty())
        return;
    const DocumentName created = CreatedDocumentName(name);
    if (!created.ok)
        return fail(created.why);
    name = created.fileName;
    // A link or a device of that name is never written through or replaced.
    if (const QString refused = RefusedTarget(state.DataPath + name, WriteKind::VaultFile);
        !refused.isEmpty())
        return fail(refused);
    const ListingResult existing = ListEntries(state.DataPath + name, false);
    if (existing.failed)
        return fail(existing.error);
    if (existing.found && MsgBox(QStringLiteral("Материал с именем ") + CRLF + name + CRLF +
                                     QStringLiteral(" уже существует. Перезаписать?"),
                                 Buttons::YesNoDefaultNo, Icon::Information,
                                 QStringLiteral("Создание нового файла")) != Answer::Yes)
        return;
    // A failed write has shown its message; there is no document to edit.
    if (!WriteText(state.DataPath, name, QString()))
        return;
    state.DocPath = state.DataPath + name;
    m_forms.editor().LoadDocument(name, QByteArray(), StampOf(state.DocPath));
    state.DocOpen = true;
    File1->addName(name);
}

void frmStart::Open() {
    State &state = m_forms.state();
    if (state.DocOpen) {
        MsgBox(QStringLiteral("Один материал уже открыт. Чтобы открыть другой материал, сначала "
                              "закройте этот."),
               Buttons::Ok, Icon::Information);
        return;
    }
    const QString name = File1->fileName();
    if (name.isEmpty()) {
        MsgBox(QStringLiteral("Файл не выбран."), Buttons::Ok, Icon::Information);
        return;
    }
    state.DocPath = state.DataPath + name;
    // As it is read: a save asks before replacing what another program wrote.
    const FileStamp onDisk = StampOf(state.DocPath);
    DecipherResult plain;
    if (!IsNeverSaved(state.DocPath)) {
        plain = DecipherText(state.DocPath, state.Password);
        if (!plain.ok)
            return;
    }
    // The editor reads the bytes as lines, as SplitLines does.
    m_forms.editor().LoadDocument(name, plain.bytes, onDisk);
    state.DocOpen = true;
}

void frmStart::Delete() {
    State &state = m_forms.state();
    const QString name = File1->fileName();
    if (name.isEmpty()) {
        MsgBox(QStringLiteral("Надо выбрать файл."), Buttons::Ok, Icon::Information);
    } else if (MsgBox(QStringLiteral("Вы уверены, что хотите удалить этот материал:  ") + name +
                          QStringLiteral(" ?"),
                      Buttons::YesNoDefaultNo, Icon::Question,
                      QStringLiteral("Удаление")) == Answer::Yes) {
        SetHourglass(this, true);
        QFile file(state.DataPath + name);
        const bool removed = file.remove();
        SetHourglass(this, false);
        // A failed deletion leaves the list as it was, the name still selected.
        if (!removed) {
            MsgBox(QStringLiteral("Не удается удалить материал!") + CRLF2 + file.errorString(),
                   Buttons::Ok, Icon::Critical);
            return;
        }
        File1->removeName(name);
        return;
    }
    File1->deselect();
}

void frmStart::Rename() {
    State &state = m_forms.state();
    const QString selected = File1->fileName();
    if (selected.isEmpty()) {
        MsgBox(QStringLiteral("Надо выбрать файл!"));
        File1->deselect();
        return;
    }
    QString name = InputBox(QStringLiteral("Вы переименовываете ") + selected +
                                QStringLiteral(". Введите новое имя без расширения:"),
                            QStringLiteral("Переименовывание"), selected);
    if (name.isEmpty())
        return;
    auto fail = [](const QString &description) {
        MsgBox(QStringLiteral("Ошибка при попытке переименовать выбранный файл. Возможно, новое "
                              "имя неверное.") +
                   CRLF2 + description,
               Buttons::Ok, Icon::Critical);
    };
    const DocumentName renamed = RenamedDocumentName(name);
    if (!renamed.ok)
        return fail(renamed.why);
    name = renamed.fileName;
    const std::filesystem::path from = FsPath(state.DataPath + selected);
    const std::filesystem::path to = FsPath(state.DataPath + name);
    // A new name that denotes the selected document itself (the same name,
    // or one differing in case on a file system that ignores it) replaces
    // nothing: renaming leaves the document whole.
    std::error_code error;
    const bool itself = std::filesystem::equivalent(from, to, error);
    if (!itself) {
        const ListingResult existing = ListEntries(state.DataPath + name, false);
        if (existing.failed)
            return fail(existing.error);
        if (existing.found &&
            MsgBox(QStringLiteral("Материал с таким именем уже существует. Перезаписать?"),
                   Buttons::YesNoDefaultNo, Icon::Information) != Answer::Yes)
            return;
    }
    // One rename replaces the old document at once, so no moment is without
    // one of them.
    std::filesystem::rename(from, to, error);
    // A failed rename leaves the list as it was, the name still selected.
    if (error)
        return fail(Describe(error));
    File1->renameName(selected, name);
}

void frmStart::Print() {
    const QString name = File1->fileName();
    if (name.isEmpty()) {
        MsgBox(QStringLiteral("Надо выбрать файл!"), Buttons::Ok, Icon::Exclamation);
        return;
    }
    if (MsgBox(QStringLiteral("Вы уверены, что хотите вывести на печать файл ") + name +
                   QStringLiteral("?"),
               Buttons::YesNo, Icon::Information) != Answer::Yes)
        return;
    SetHourglass(this, true);
    PrintText(ReadText(m_forms.state().DataPath + name));
    SetHourglass(this, false);
}

void frmStart::Sound() {
    PlayTheme(m_forms.state().DataPath);
}

void frmStart::About() {
    MsgBox(QStringLiteral("Vornak") + CRLF +
               QStringLiteral("Версия %1.%2").arg(kVersion.major).arg(kVersion.minor) + CRLF +
               QStringLiteral("Ревизия %1").arg(kVersion.revision) + CRLF2 + kMakerNotice + CRLF2 +
               kLicenceNotice,
           Buttons::Ok, Icon::Information, QStringLiteral("О программе"));
}

void frmStart::Exit() {
    close();
}

bool frmStart::CloseAll() {
    // The setup window is only discarded, also one standing open from a
    // setup begun at a login: its own closing would end the program before
    // the editor is asked about unsaved work.
    const bool welcomeShown = m_forms.hasWelcome() && m_forms.welcome().isVisible();
    if (m_forms.hasWelcome()) {
        m_forms.welcome().hide();
        m_forms.welcome().close();
    }
    if (m_forms.hasEditor() && !m_forms.editor().close()) {
        if (welcomeShown)
            m_forms.welcome().show();
        return false;
    }
    if (m_forms.hasSplash())
        m_forms.splash().close();
    // This window is closing already; the backdrop's closing closes the
    // editor once more and ends the run.
    return m_forms.main().close();
}

void frmStart::closeEvent(QCloseEvent *event) {
    State &state = m_forms.state();
    if (state.Exiting) {
        event->accept();
        return;
    }
    if (MsgBox(QStringLiteral("Вы уверены, что хотите выйти из программы?"), Buttons::YesNo,
               Icon::Question, kTitle) != Answer::Yes) {
        event->ignore();
        return;
    }
    setVisible(false);
    if (!CloseAll()) {
        // Unsaved text kept: the whole exit stops and every window stays.
        state.Exiting = false;
        setVisible(true);
        event->ignore();
        return;
    }
    event->accept();
    EndProgram();
}

void frmStart::changeEvent(QEvent *event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // Minimizing the list uncovers the desktop; restoring it brings the
    // backdrop back.
    if (isMinimized()) {
        m_forms.main().hide();
    } else if (isVisible() && m_forms.main().isHidden()) {
        // A window shown goes on top of the others: the list and the editor
        // must stand above the backdrop again.
        m_forms.main().show();
        if (m_forms.hasEditor() && m_forms.editor().isVisible())
            m_forms.editor().raise();
        raise();
        activateWindow();
    }
}

void frmStart::keyPressEvent(QKeyEvent *event) {
    // cmdEdit is the default button: Enter anywhere else in the window opens.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        cmdEdit->click();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void frmStart::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (!m_centred) {
        m_centred = true;
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    // Shown again after freeze mode, the list comes to the front with the
    // keyboard, also where mapping a window leaves its stacking as it was.
    raise();
    activateWindow();
    File1->setFocus();
}

} // namespace vornak
