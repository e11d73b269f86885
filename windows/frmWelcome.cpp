// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmWelcome.h"

#include "core/files/storage.h"
#include "core/report/message_box.h"
#include "core/report/messages.h"
#include "core/report/reports.h"
#include "core/system/secret.h"
#include "core/vault/password_rules.h"
#include "core/vault/privacy.h"
#include "core/vault/vault_lock.h"
#include "core/vault/vault_service.h"
#include "formkit.h"
#include "platform/accessible_roles.h"
#include "platform/data_location.h"
#include "platform/toolkit.h"
#include "session.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vornak {
frmWelcome::frmWelcome(Session &session)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_session(session) {
    setObjectName(QStringLiteral("frmWelcome"));
    PresentAsWindow(this);
    setWindowTitle(QStringLiteral("Welcome!"));
    setWindowIcon(ProgramIcon());
    SetBackground(this, QColor(0x80, 0x80, 0xFF));
    SetInnerSizeInTwips(this, 7170, 5160);

    const QColor white(Qt::white);
    const QColor maroon(0x80, 0x00, 0x00);
    const QColor black(Qt::black);
    const QFont bold975 = MakeFont(Face::MsSansSerif, 9.75, true);
    MakeLabel(this, QStringLiteral("Label2"), QStringLiteral("Vornak Service"), {240, 0, 3255, 375},
              MakeFont(Face::MsSansSerif, 13.5, true), white);
    MakeLabel(this, QStringLiteral("Label1"),
              text::kSetupWelcome + QString(19, u' ') + text::kSetupPurpose, {1080, 480, 5895, 615},
              MakeFont(Face::MsSansSerif, 8.25, true), white);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::NoFrame);
    SetBackground(Frame1, QColor(0xC0, 0xC0, 0xFF));
    PlaceInTwips(Frame1, 1080, 1080, 6135, 4095);

    MakeLabel(Frame1, QStringLiteral("Label3"), text::kSetupPasswordHint, {120, 240, 5655, 495},
              DefaultControlFont(), black);
    QLabel *Label4 = MakeLabel(Frame1, QStringLiteral("Label4"), text::kPasswordLabel,
                               {960, 840, 1215, 255}, bold975, maroon, true);
    txtPassword = MakeTextBox(Frame1, QStringLiteral("txtPassword"), {2160, 840, 3615, 285},
                              DefaultControlFont());
    MaskWithStars(txtPassword);
    QLabel *Label5 = MakeLabel(Frame1, QStringLiteral("Label5"), text::kConfirmationLabel,
                               {240, 1200, 1935, 375}, bold975, maroon, true);
    txtConfirm = MakeTextBox(Frame1, QStringLiteral("txtConfirm"), {2160, 1200, 3615, 285},
                             DefaultControlFont());
    MaskWithStars(txtConfirm);
    MakeLabel(Frame1, QStringLiteral("Label8"), text::kPasswordIsForGood, {240, 1560, 5775, 255},
              bold975, QColor(0xFF, 0x00, 0x00));
    QLabel *Label6 = MakeLabel(Frame1, QStringLiteral("Label6"), text::kDataLocationLabel,
                               {240, 1920, 4335, 255}, MakeFont(Face::MsSansSerif, 12, true),
                               QColor(0xC0, 0x40, 0x00));
    txtPath = MakeTextBox(Frame1, QStringLiteral("txtPath"), {360, 2280, 5415, 285},
                          DefaultControlFont());
    MakeLabel(Frame1, QStringLiteral("Label7"), text::kSetupSoundHint, {240, 2760, 5535, 615},
              DefaultControlFont(), black);
    const QColor green(0x00, 0xC0, 0x00);
    cmdReady = MakeButton(Frame1, QStringLiteral("cmdReady"), text::kReadyButton,
                          {3120, 3480, 1215, 375}, DefaultControlFont(), green);
    cmdCancel = MakeButton(Frame1, QStringLiteral("cmdCancel"), text::kCancelAccelButton,
                           {4560, 3480, 1215, 375}, DefaultControlFont(), green);

    // A screen reader names each box by the label beside it.
    Label4->setBuddy(txtPassword);
    Label5->setBuddy(txtConfirm);
    Label6->setBuddy(txtPath);

    setTabOrder(txtPassword, txtConfirm);
    setTabOrder(txtConfirm, txtPath);
    setTabOrder(txtPath, cmdCancel);
    setTabOrder(cmdCancel, cmdReady);
    SetDefaultButton(this, cmdReady);
    connect(cmdReady, &QPushButton::clicked, this, &frmWelcome::cmdReady_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmWelcome::cmdCancel_Click);

    CentreOnScreen(this);
    Form_Load();
}

frmWelcome::~frmWelcome() = default;

void frmWelcome::Form_Load() {
    txtPath->setText(DefaultDataPath());
}

void frmWelcome::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    emit shown();
    activateWindow();
    txtPassword->setFocus();
}

void frmWelcome::cmdReady_Click() {
    VaultService &vault = m_session.vault();
    const QString password = txtPassword->text();
    if (const Outcome fields =
            VaultService::checkSetupFields(password, txtConfirm->text(), txtPath->text());
        !fields.ok())
        return ShowSetupOutcome(fields);
    txtPath->setText(VaultService::withSeparator(txtPath->text()));
    const QString path = txtPath->text();
    // Every rule for the new vault passes before anything is made, the
    // directory included. A path whose test cannot even be made counts as
    // missing: creating it then says what is wrong with it.
    const Outcome place = vault.checkNewVault(path, password);
    if (place.fault == Fault::PathMissing) {
        if (path == UserDataPath()) {
            if (!MakeUserDataDirectory(path))
                return;
        } else {
            if (MsgBox(text::kCreatePathQuestion, Buttons::YesNo, Icon::Exclamation) != Answer::Yes)
                return;
            if (const Outcome made = VaultService::makeDirectory(path); !made.ok())
                return ShowSetupOutcome(made);
        }
    } else if (!place.ok()) {
        return ShowSetupOutcome(place);
    }

    const Outcome created = vault.create(path, password);
    if (!created.ok())
        return ShowSetupOutcome(created);
    // The window lives for the run: it keeps no password, not even in freed
    // memory, and setting the text anew (unlike clear()) drops the undo
    // history as well.
    for (QLineEdit *box : {txtPassword, txtConfirm}) {
        QString typed = box->text();
        WipeString(typed);
        box->setText(QString());
    }
    hide();
    emit vaultCreated();
}

// The user's own data directory is the program's standard place, not a path
// typed by chance: it is made without a question, with any missing directory
// above it, readable by the user alone.
bool frmWelcome::MakeUserDataDirectory(const QString &path) {
    const QString failure = MakePrivateDirectories(path);
    if (failure.isEmpty())
        return true;
    ShowSetupOutcome(Outcome::failed(Fault::DirectoryFailed, failure));
    return false;
}

void frmWelcome::cmdCancel_Click() {
    m_session.requestExit(ExitOrigin::Setup);
}

// Only the user can close the window while it is up: that ends the program,
// the way closing the backdrop does (a setup begun at a login may stand over
// unsaved text in the hidden editor, which is asked about first). The exit
// sequences close it hidden, or with Exiting set, and then it is only
// discarded.
void frmWelcome::closeEvent(QCloseEvent *event) {
    event->setAccepted(!isVisible() || m_session.exiting() ||
                       m_session.requestExit(ExitOrigin::Setup));
}

} // namespace vornak
