// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmStart.h"

#include "formkit.h"
#include "session.h"
#include "vault_actions.h"

#include "core/files/file_io.h"
#include "core/report/message_box.h"
#include "core/report/messages.h"
#include "core/report/reports.h"
#include "core/system/secret.h"
#include "core/vault/documents_watch.h"
#include "core/vault/idle_setting.h"
#include "core/vault/state.h"
#include "core/vault/vault_files.h"
#include "core/vault/vault_service.h"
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
#include <QShortcut>

namespace vornak {
namespace {

// Runs the main list of documents: a fixed-size window whose buttons, menu items and keys share
// one set of handlers. Most handlers take the name selected in File1, ask the user through message
// boxes, call the session's vault and bring the list in line with the outcome. ShowDocuments
// connects File1 to the vault and to the folder watch, so it has to run before the list can show
// documents. An opened document is handed to the session; freezing, comparing, searching
// everything and a vault changed elsewhere leave as signals. Closing is decided by the session in
// closeEvent.
const QString &kTitle = text::kListTitle;

// Position and size are in twips. A background of 0 means the toolkit's own look; it cannot be
// mistaken for black, since qRgb sets the alpha byte and gives 0xFF000000 for that.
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

} // namespace

// The order matters at the end: the menu bar gets its desktop colours after the window has its
// own, and the size constraint is set once the central widget and the menus are there to be
// measured. The flags name the title bar buttons one by one, and maximise is not among them.
frmStart::frmStart(Session &session) : m_session(session) {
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
    // 6930 by 4980 twips are 462 by 332 pixels at 96 dpi. The controls below are placed by hand
    // within this area: the right-hand buttons start at 5160 and end at 6855, so a wider one soon
    // runs past the edge.
    central->setFixedSize(TwipsToPixels(6930), TwipsToPixels(4980));
    setCentralWidget(central);

    Label1 = new QLabel(text::kListHint, central);
    Label1->setObjectName(text::kListHintName);
    PlaceInTwips(Label1, 120, 120, 5415, 255);

    cmdPlay = MakeButton(central, "cmdPlay", text::kSound, 0, 5760, 0, 1095, 375);
    cmdPlay->setFont(MakeFont(Face::MsSansSerif, 8.25, true, true));
    cmdPlay->setToolTip(text::kSoundTip);

    File1 = new FileList(central);
    File1->setObjectName(QStringLiteral("File1"));
    PlaceInTwips(File1, 0, 480, 5055, 3930);
    SetBackgroundAndText(File1, QColor(0xC0, 0xC0, 0xFF), QColor(0x00, 0x40, 0x00));
    File1->setToolTip(text::kListTip);
    Label1->setBuddy(File1);
    File1->setAccessibleName(text::kDocumentListName);
    File1->setPattern(text::kDocumentPattern);

    cmdEdit = MakeButton(central, "cmdEdit", text::kOpenButton, qRgb(0xC0, 0xFF, 0xC0), 5160, 720,
                         1695, 615);
    // Marks the button as the default. Qt presses a default button on Enter only within a QDialog,
    // so keyPressEvent does that for this window.
    cmdEdit->setDefault(true);
    cmdCreate = MakeButton(central, "cmdCreate", text::kCreateButton, qRgb(0xFF, 0xFF, 0xC0), 5160,
                           1680, 1695, 375);
    cmdRename = MakeButton(central, "cmdRename", text::kRenameButton, qRgb(0xFF, 0xE0, 0xC0), 5160,
                           2160, 1695, 375);
    cmdDelete = MakeButton(central, "cmdDelete", text::kDeleteButton, qRgb(0xFF, 0x80, 0x80), 5160,
                           2640, 1695, 375);
    cmdExit = MakeButton(central, "cmdExit", text::kExitButton, qRgb(0xFF, 0xFF, 0xFF), 5160, 4080,
                         1695, 375);
    cmdHide = MakeButton(central, "cmdHide", text::kConcealNowButton, 0, 120, 4560, 6615, 375);
    cmdHide->setToolTip(text::kConcealProgramTip);

    // A double click opens the selected document just as the button does, but with the hourglass
    // over the list until Open returns.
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

    // The keyboard order differs from the order on screen: Delete follows Open, although it sits
    // below Create and Rename. setTabOrder links two widgets at a time, so the loop walks the
    // array in neighbouring pairs.
    QWidget *order[] = {File1, cmdEdit, cmdDelete, cmdCreate, cmdRename, cmdExit, cmdHide, cmdPlay};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    File1->setFocus();
}

void frmStart::BuildMenus() {
    // Makes one menu item and returns it, so that the caller can keep those whose state changes
    // later. The object name is set apart from the visible text, and a null handler leaves the
    // item unconnected.
    auto item = [this](QMenu *menu, const char *name, const QString &text,
                       const QKeySequence &shortcut, void (frmStart::*handler)()) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(shortcut);
        if (handler)
            connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenu *file = menuBar()->addMenu(text::kFileMenu);
    file->setObjectName(QStringLiteral("mnuFile"));
    item(file, "mnuItemExit", text::kExitItem, QKeySequence(Qt::CTRL | Qt::Key_X), &frmStart::Exit);

    QMenu *special = menuBar()->addMenu(text::kSpecialMenu);
    special->setObjectName(QStringLiteral("mnuSpecial"));
    item(special, "mnuItemCreate", text::kCreate, QKeySequence(Qt::CTRL | Qt::Key_C),
         &frmStart::Create);
    item(special, "mnuItemDelete", text::kDelete, QKeySequence(Qt::CTRL | Qt::Key_D),
         &frmStart::Delete);
    item(special, "mnuItemOpen", text::kOpen, QKeySequence(Qt::CTRL | Qt::Key_E), &frmStart::Open);
    item(special, "mnuItemRename", text::kRename, QKeySequence(Qt::CTRL | Qt::Key_R),
         &frmStart::Rename);
    item(special, "mnuItemCompare", text::kCompareItem, QKeySequence(Qt::CTRL | Qt::Key_K),
         &frmStart::Compare);
    // searchRequested is a signal, not a slot: the item passes the request straight on to whoever
    // is connected.
    item(special, "mnuItemSearchAll", text::kSearchAllItem,
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), &frmStart::searchRequested);
    special->addSeparator();
    mnuItemPassword = item(special, "mnuItemPassword", text::kChangePasswordItem, QKeySequence(),
                           &frmStart::ChangePassword);
    // Stays off until UpdateVaultItems finds a sealed vault; there is no vault state to go by
    // while the menus are built.
    mnuItemPassword->setEnabled(false);
    mnuItemSeal = item(special, "mnuItemSeal", text::kSealItem, QKeySequence(), &frmStart::Seal);
    special->addSeparator();
    item(special, "mnuItemPrint", text::kPrint, QKeySequence(Qt::CTRL | Qt::Key_P),
         &frmStart::Print);
    special->addSeparator();
    BuildIdleMenu(special);

    QMenu *media = menuBar()->addMenu(text::kMediaMenu);
    media->setObjectName(QStringLiteral("mnuMedia"));
    item(media, "mnuItemSound", text::kSound, QKeySequence(Qt::CTRL | Qt::Key_L), &frmStart::Sound);

    QMenu *help = menuBar()->addMenu(text::kHelpMenu);
    help->setObjectName(QStringLiteral("mnuHelp"));
    item(help, "mnuItemHelp", text::kShortHelpItem, QKeySequence(Qt::Key_F1), &frmStart::Help);
    item(help, "mnuItemAbout", text::kAboutTitle, QKeySequence(Qt::CTRL | Qt::Key_A),
         &frmStart::About);

    // "Скрыть сейчас!" has a key too, as a lock has in a password manager.
    auto *freeze = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), this);
    connect(freeze, &QShortcut::activated, this, &frmStart::cmdHide_Click);
}

void frmStart::BuildIdleMenu(QMenu *parent) {
    QMenu *idle = parent->addMenu(text::kIdleMenu);
    idle->setObjectName(QStringLiteral("mnuIdle"));
    // The group is exclusive by default, so choosing one time unticks the others.
    auto *group = new QActionGroup(idle);
    for (const int minutes : {0, 5, 15, 30}) {
        QAction *action =
            idle->addAction(minutes == 0 ? text::kIdleNever : text::IdleAfter(minutes));
        action->setObjectName(QStringLiteral("mnuItemIdle%1").arg(minutes));
        action->setCheckable(true);
        action->setData(minutes);
        group->addAction(action);
        // Connected to triggered, which comes from the user's choice and not from setChecked.
        // Ticking the stored value when the menu opens therefore does not write the file again.
        connect(action, &QAction::triggered, this, [this, minutes] { ChooseIdleMinutes(minutes); });
    }
    // The file is the setting: what it holds now is what is checked.
    connect(idle, &QMenu::aboutToShow, this, [this, group] {
        // Read each time the menu opens. A stored value other than 0, 5, 15 or 30, say 10, matches
        // no item and leaves them all unticked.
        const int stored = ReadIdleMinutes(m_session.vault().settingsFile());
        for (QAction *action : group->actions())
            action->setChecked(action->data().toInt() == stored);
    });
}

// Writes first and signals only after success, so listeners do not take up a time that the
// settings file lacks. After a failure the clicked item may still be ticked; the next opening of
// the menu sets the ticks from the file.
void frmStart::ChooseIdleMinutes(int minutes) {
    const Outcome written = WriteIdleMinutes(m_session.vault().settingsFile(), minutes);
    if (!written.ok()) {
        MsgBox(text::kIdleWriteFailed + CRLF2 + written.why, Buttons::Ok, Icon::Exclamation);
        return;
    }
    emit idleMinutesChosen(minutes);
}

// Hides nothing itself. The button and the Ctrl+Shift+L shortcut both end here, and the receiver
// of the signal does the freezing.
void frmStart::cmdHide_Click() {
    emit freezeRequested();
}

// Ties the list to the session's vault. The two lambdas hold the vault by reference and run
// whenever the list calls them, so the vault must outlive their use. The describer is set first,
// to be in place when the source starts to supply names.
void frmStart::ShowDocuments() {
    const VaultService &vault = m_session.vault();
    File1->setDescriber([&vault](const QString &name) { return vault.describe(name); });
    File1->setSource(
        FileList::EntrySource([&vault] { return vault.documents(ListOrder::AsStored).value; }));
    UpdateVaultItems();
    // Documents that other programs (a sync engine, another computer)
    // bring, delete or rename show as they come and go.
    m_watch = vault.watchDocuments();
    // The connection belongs to this watch object: when ShowDocuments runs again or
    // StopFollowingFolder resets m_watch, it goes with the old watch and no resync comes from
    // there any more.
    connect(m_watch.get(), &DocumentsWatch::changed, File1, &FileList::resync);
}

// Ends only the updates from outside; the names already in the list stay.
void frmStart::StopFollowingFolder() {
    m_watch.reset();
}

// Both items depend on what the vault is now, so this has to run again after anything that may
// change its kind, as ShowDocuments and Seal do.
void frmStart::UpdateVaultItems() {
    const VaultService &vault = m_session.vault();
    mnuItemPassword->setEnabled(vault.kind() == VaultKind::Sealed);
    mnuItemSeal->setEnabled(vault.maySeal());
}

// Whatever SealVault came to, the menu items and the list are then read afresh from the vault, so
// a sealing given up halfway needs no branch of its own.
void frmStart::Seal() {
    SealVault(m_session, this);
    UpdateVaultItems();
    File1->refresh();
}

void frmStart::ChangePassword() {
    // The qualifier is needed: without it the name would find this member function instead of the
    // free one.
    vornak::ChangePassword(m_session, this);
}

// Each step can end the creation, and nothing is written before the last question is answered.
// Whether the session has room for a document is asked first, so the user does not type a name in
// vain.
void frmStart::Create() {
    VaultService &vault = m_session.vault();
    if (!m_session.roomForDocument())
        return;
    auto fail = [](const QString &description) { MsgBox(text::kCreateFailed + description); };
    const QString given = InputBox(text::kNewNamePrompt, text::kListTitle);
    if (given.isEmpty())
        return;
    // From here on only name.value counts: the vault may refuse what was typed, and the name it
    // returns is the one checked, created, opened and listed.
    const Result<QString> name = vault.newName(given);
    if (!name.ok())
        return fail(name.why);
    // A check that failed is not the same as "does not exist"; going on after it could skip the
    // question about an existing document.
    const Result<bool> existing = vault.exists(name.value);
    if (!existing.ok())
        return fail(existing.why);
    if (existing.value && MsgBox(text::DocumentExistsQuestion(name.value), Buttons::YesNoDefaultNo,
                                 Icon::Information, text::kCreateTitle) != Answer::Yes)
        return;
    // The documents made private after the login change their status time:
    // done first, so the editor's stamp is taken after it.
    m_session.waitForHousekeeping();
    // A failed write has said so; there is no document to edit.
    if (const Outcome written = vault.createEmpty(name.value); !written.ok()) {
        // A vault changed elsewhere calls for a new login, not for the general message about a
        // failed write.
        if (written.fault == Fault::VaultChanged)
            return vaultChanged();
        MsgBox(text::kWriteFailed, Buttons::Ok, Icon::Exclamation, text::kWriteFileTitle);
        return;
    }
    // The document starts with no text, and the stamp is read after the write, so it belongs to
    // the file just created.
    m_session.openDocument(name.value, QString(), vault.stamp(name.value));
    File1->addName(name.value);
}

void frmStart::Open() {
    OpenNamed(File1->fileName());
}

// Returns true only once the document has been handed to the session; each failure shows its own
// message or, for lack of room, leaves with false at once.
bool frmStart::OpenNamed(const QString &name) {
    if (!m_session.roomForDocument())
        return false;
    if (name.isEmpty()) {
        MsgBox(text::kNoFileChosen, Buttons::Ok, Icon::Information);
        return false;
    }
    // As for Create: the stamp is taken once the documents were made private.
    m_session.waitForHousekeeping();
    Result<OpenedDocument> opened = m_session.vault().open(name);
    // The two faults with a remedy of their own come before the general test, which would report
    // them as a failure to decipher.
    if (opened.fault == Fault::VaultChanged) {
        vaultChanged();
        return false;
    }
    if (opened.fault == Fault::NotFound) {
        documentGone(name);
        return false;
    }
    if (!opened.ok()) {
        ShowDecipherFailure(opened, m_session.vault().shownPath(name));
        return false;
    }
    // Text, stamp and kind come from the same open call, so the stamp describes the file this text
    // was read from.
    m_session.openDocument(name, opened.value.text.get(), opened.value.onDisk, opened.value.kind);
    return true;
}

// Only the copy's name is sent. A selected copy is used directly; for a selected document the
// first entry of copiesOf is taken, so with several copies the user selects another one to compare
// that instead.
void frmStart::Compare() {
    const ListedDocument selected = File1->selectedEntry();
    if (selected.name.isEmpty()) {
        MsgBox(text::kChooseFileFirst, Buttons::Ok, Icon::Information);
        return;
    }
    QString copy = selected.name;
    if (!selected.isCopy()) {
        const QStringList copies = File1->copiesOf(selected.name);
        if (copies.isEmpty()) {
            MsgBox(text::kNoCopyToCompare, Buttons::Ok, Icon::Information);
            return;
        }
        copy = copies.first();
    }
    emit compareRequested(copy);
}

// Shared by the handlers that find a listed document missing. Taking the row out keeps the user
// from running into the same stale name again.
void frmStart::documentGone(const QString &name) {
    MsgBox(text::DocumentGone(name), Buttons::Ok, Icon::Information);
    File1->removeName(name);
}

// The message comes before the signal, so the user has read why a login is needed before the
// receiver acts.
void frmStart::vaultChanged() {
    MsgBox(text::kVaultChangedLogInAgain, Buttons::Ok, Icon::Exclamation);
    emit vaultChangedElsewhere();
}

// Three endings differ in what stays selected: with no name or the answer No the selection is
// dropped at the bottom, after a failure it is kept for another try, and after success the row
// itself goes.
void frmStart::Delete() {
    const QString name = File1->fileName();
    if (name.isEmpty()) {
        MsgBox(text::kChooseFile, Buttons::Ok, Icon::Information);
    } else if (MsgBox(text::DeleteQuestion(name), Buttons::YesNoDefaultNo, Icon::Question,
                      text::kDeleteTitle) == Answer::Yes) {
        SetHourglass(this, true);
        const Outcome removed = m_session.vault().remove(name);
        // Switched off before the result is looked at, so no message box appears under the
        // hourglass.
        SetHourglass(this, false);
        if (removed.fault == Fault::NotFound)
            return documentGone(name);
        // A failed deletion leaves the list as it was, the name still selected.
        if (!removed.ok()) {
            MsgBox(text::kDeleteFailed + CRLF2 + removed.why, Buttons::Ok, Icon::Critical);
            return;
        }
        // The editor may be showing the very document just deleted; the signal tells its owner
        // that the file behind it is gone.
        if (m_session.hasDocument() && name == m_session.document().name)
            emit openDocumentRemoved();
        File1->removeName(name);
        return;
    }
    File1->deselect();
}

void frmStart::Rename() {
    VaultService &vault = m_session.vault();
    const QString selected = File1->fileName();
    if (selected.isEmpty()) {
        MsgBox(text::kChooseFileFirst);
        File1->deselect();
        return;
    }
    // The old name is offered for editing. An empty answer ends the renaming with the selection
    // kept.
    const QString given = InputBox(text::RenamePrompt(selected), text::kRenameTitle, selected);
    if (given.isEmpty())
        return;
    auto fail = [](const QString &description) {
        MsgBox(text::kRenameFailed + CRLF2 + description, Buttons::Ok, Icon::Critical);
    };
    const Result<QString> name = vault.renamedName(given);
    if (!name.ok())
        return fail(name.why);
    // exists is asked only if the vault says the new name would replace something; other names go
    // straight to the rename.
    if (vault.wouldReplace(selected, name.value)) {
        const Result<bool> existing = vault.exists(name.value);
        if (!existing.ok())
            return fail(existing.why);
        if (existing.value && MsgBox(text::kRenameExistsQuestion, Buttons::YesNoDefaultNo,
                                     Icon::Information) != Answer::Yes)
            return;
    }
    // A failed rename leaves the list as it was, the name still selected.
    if (const Outcome renamed = vault.rename(selected, name.value); !renamed.ok())
        return renamed.fault == Fault::NotFound ? documentGone(selected) : fail(renamed.why);
    // Reached only after a successful rename, when the open document's old name no longer stands
    // for a file. A failed rename leaves the editor undisturbed.
    if (m_session.hasDocument() && selected == m_session.document().name)
        emit openDocumentRemoved();
    File1->renameName(selected, name.value);
}

// Prints what storedForm returns without opening the document in the editor, so it does not ask
// the session for room. The hourglass is on only while reading and while printing, and off for the
// messages between.
void frmStart::Print() {
    const QString name = File1->fileName();
    if (name.isEmpty()) {
        MsgBox(text::kChooseFileFirst, Buttons::Ok, Icon::Exclamation);
        return;
    }
    if (MsgBox(text::PrintQuestion(name), Buttons::YesNo, Icon::Information) != Answer::Yes)
        return;
    SetHourglass(this, true);
    // What cannot be read is not printed: no blank page after the message.
    const Result<QString> stored = m_session.vault().storedForm(name);
    SetHourglass(this, false);
    if (stored.fault == Fault::NotFound)
        return documentGone(name);
    if (!stored.ok())
        return ShowReadFailure(stored);
    SetHourglass(this, true);
    PrintText(stored.value);
    SetHourglass(this, false);
}

void frmStart::Sound() {
    PlayTheme(m_session.vault().dataPath());
}

void frmStart::About() {
    MsgBox(text::kProductName + CRLF + text::VersionLine(kVersion.major, kVersion.minor) + CRLF +
               text::RevisionLine(kVersion.revision) + CRLF2 + text::kMakerNotice + CRLF2 +
               text::kLicenceNotice,
           Buttons::Ok, Icon::Information, text::kAboutTitle);
}

void frmStart::Help() {
    MsgBox(text::kListHelpLines.join(CRLF), Buttons::Ok, Icon::Information);
}

// An empty name skips the first attempt. If the remembered name cannot be selected, for instance
// because the document has gone since, selectName is called again with no name.
void frmStart::SelectAfterLogin(const QString &name) {
    if (name.isEmpty() || !File1->selectName(name))
        File1->selectName(QString());
}

// Goes through close, so the button, the menu item and the title bar all meet the same question in
// closeEvent.
void frmStart::Exit() {
    close();
}

// When the session is already exiting, the first test accepts the event and requestExit is not
// called a second time. Otherwise its answer decides, and a refusal keeps the window open.
void frmStart::closeEvent(QCloseEvent *event) {
    event->setAccepted(m_session.exiting() || m_session.requestExit(ExitOrigin::List));
}

// The event also comes for other changes of window state, so the present state is sent along
// instead of assuming the window was minimised.
void frmStart::changeEvent(QEvent *event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        emit minimizedChanged(isMinimized());
}

// Gets only the keys that the focused widget did not use. A focused button has already answered
// Enter itself, so that key does not open a document as well.
void frmStart::keyPressEvent(QKeyEvent *event) {
    // cmdEdit is the default button: Enter anywhere else in the window opens.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        cmdEdit->click();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// Centres the window on its first showing only; later ones keep the place the user gave it. A 480
// by 400 frame on a free area of 1920 by 1040 at the origin goes to 720, 320.
void frmStart::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (!m_centred) {
        m_centred = true;
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            // Uses the frame and not the inner area, because move places the frame's corner; with
            // the inner size the title bar would push the window off centre.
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
