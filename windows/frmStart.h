// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace vornak {

class DocumentsWatch;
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
    // Points the document list at the vault's documents and rereads it; the
    // list follows the data directory from then on, until
    // StopFollowingFolder() (freeze mode).
    void ShowDocuments();
    void StopFollowingFolder();

    // The actions of the buttons and menus.
    void Create();
    void Open();
    // Opens the document (or copy) `name` in the editor, as Open does the
    // selected one: false when it did not open (and it said why).
    bool OpenNamed(const QString &name);
    // A sync engine's copy beside its document, to keep one or both.
    void Compare();
    void Delete();
    void Rename();
    void Print();
    void Sound();
    void About();
    void Help();
    void Exit();
    // Selects `name` in the list, or the first name when it is not there (or
    // ""), so that Enter opens it.
    void SelectAfterLogin(const QString &name);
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
    // The copy `copy` is to be shown beside its document.
    void compareRequested(const QString &copy);
    // The vault was sealed, or its password changed, elsewhere since the
    // login (it has been said): the password must be typed again.
    void vaultChangedElsewhere();
    // The open document was deleted or renamed here, by the user.
    void openDocumentRemoved();
    void minimizedChanged(bool minimized);
    // The idle time chosen in the menu, once it is in the settings file.
    void idleMinutesChosen(int minutes);
    // "Поиск по всем материалам" (Ctrl+Shift+F).
    void searchRequested();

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
    // The selected document is no more (another program deleted it).
    void documentGone(const QString &name);
    Session &m_session;
    std::unique_ptr<DocumentsWatch> m_watch;
    bool m_centred = false;
};

} // namespace vornak
