// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace vornak {

class FileList;
class Session;

// The document list, the main window after login.
class frmStart : public QMainWindow {
    Q_OBJECT
public:
    explicit frmStart(Session &session);
    ~frmStart() override;
    Q_DISABLE_COPY(frmStart)

    // Freeze mode (the "Скрыть сейчас!" button).
    void cmdHide_Click();
    // Points the document list at the vault's documents and rereads it.
    void ShowDocuments();

    // The actions of the buttons and menus.
    void Create();
    void Open();
    void Delete();
    void Rename();
    void Print();
    void Sound();
    void About();
    void Exit();
    // The vault as a whole: sealing it, and its password (a sealed one's only).
    void Seal();
    void ChangePassword();
    // Enables those two items for the vault's kind.
    void UpdateVaultItems();

    QLabel *Label1 = nullptr; // "Метка1"
    QPushButton *cmdPlay = nullptr;
    FileList *File1 = nullptr;
    QPushButton *cmdEdit = nullptr;
    QPushButton *cmdCreate = nullptr;
    QPushButton *cmdRename = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdExit = nullptr;
    QPushButton *cmdHide = nullptr;
    QAction *mnuItemPassword = nullptr;
    QAction *mnuItemSeal = nullptr;

signals:
    void freezeRequested();
    // The vault was sealed, or its password changed, elsewhere since the
    // login (it has been said): the password must be typed again.
    void vaultChangedElsewhere();
    // The open document was deleted or renamed here, by the user.
    void openDocumentRemoved();
    void minimizedChanged(bool minimized);
    // The idle time chosen in the menu, once it is in the settings file.
    void idleMinutesChosen(int minutes);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void BuildControls();
    void BuildMenus();
    void BuildIdleMenu(QMenu *parent);
    void ChooseIdleMinutes(int minutes);
    void vaultChanged();
    Session &m_session;
    bool m_centred = false;
};

} // namespace vornak
