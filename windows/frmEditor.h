// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text/search.h"
#include "editor_text_box.h"
#include "find_bar.h"

#include <QMainWindow>

#include <array>

class QAction;
class QPushButton;
class QTextDocument;

namespace vornak {

class EditorFont;
class Session;

// The editor of the one open document, which the session keeps (its name,
// its file, whether it is changed): the editor shows it and tells the
// session what the user did to it.
class frmEditor : public QMainWindow {
    Q_OBJECT
public:
    explicit frmEditor(Session &session);
    ~frmEditor() override;
    Q_DISABLE_COPY(frmEditor)

    // For the session: shows the window as freshly loaded (first size and
    // place, font size 10, no font item checked) holding `text`, its caption
    // naming the document `name`, the hide button's caption unchanged.
    void LoadDocument(const QString &name, const QString &text);
    // The hide button says whether the document is changed.
    void ShowChanged(bool changed);

    // Brings the window to the front with a match of the search of all
    // documents selected (see FindBar::showFound).
    void ShowFound(qsizetype line, qsizetype column, const QString &needle, SearchOptions options);

    // Freeze mode: the document (its text, undo history and place) leaves
    // the text box for the program's memory, and the find bar's text its
    // box, so nothing reading the widgets (a screen reader, the
    // accessibility interface) finds any of it while the program is frozen.
    // Reveal puts both back as they were, at the next login.
    void Conceal();
    void Reveal();
    bool Concealed() const { return m_concealed != nullptr; }

    // The text as the program keeps it: typed line ends as CR LF, the
    // document's own as they were read (the concealed one while frozen).
    QString Text() const;
    void SetText(const QString &text);

    // The menu actions.
    bool Save(); // false when nothing was saved
    void Print();
    // "Печать с выбором принтера..." and "Печать в PDF...": the same pages
    // on a printer chosen in the print dialog, or into a PDF file.
    void PrintOnChosenPrinter();
    void PrintToPdf();
    void Export();
    void Import();
    void InsertDateTime();
    void mnuItemFont_Click(int index);
    void Help();

    EditorTextBox *Text1 = nullptr;
    FindBar *findBar = nullptr;
    QPushButton *cmdHide = nullptr;
    std::array<QAction *, 3> mnuItemFont{};
    QAction *mnuItemHistory = nullptr;

signals:
    void freezeRequested();
    // "Поиск по всем материалам" (Ctrl+Shift+F).
    void searchRequested();
    // The text went to a file the list does not show yet: a new document
    // beside the one that changed on disk, or its own made anew after it
    // was deleted or renamed.
    void documentFileMade();
    // The vault was sealed, or its password changed, elsewhere since the
    // login (it has been said): the password must be typed again.
    void vaultChangedElsewhere();
    // The text was saved; the user discarded its changes.
    void textSaved();
    void discarded();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void BuildMenus();
    void Form_Load();
    void ApplyResizeRules();
    void Text1_Change();
    // Asks before characters the code page cannot hold become "?"; false
    // when the user says No.
    bool ConfirmRepresentable(const QString &text);
    // Where the save goes when the file changed on disk since it was read or
    // last saved: the document itself, a new document the user names (both
    // kept), or "" for no save at all.
    QString SaveTarget();
    QString AskNewName();
    // The save met a vault sealed, or its password changed, elsewhere: says
    // so and hands the password question to the session. False.
    bool VaultChanged();
    // Closing asked to save while frozen: there is no password to save with.
    bool SaveRefusedWhileFrozen();
    void CheckFontItem(int points);
    void AllowHistory(bool allowed);

    // Gives up a concealed document: emptied, and back in the text box.
    void ReleaseConcealed();

    // While the text box takes a text that is no edit (a load, freeze mode,
    // the closing): its changes are not the user's.
    bool m_replacingText = false;
    FindActions m_findActions;
    EditorFont *m_font = nullptr;
    QTextDocument *m_concealed = nullptr; // while frozen: the document itself
    QObject *m_concealedOwner = nullptr;  // its owner in the text box
    int m_concealedAnchor = 0, m_concealedPosition = 0, m_concealedScroll = 0;

    Session &m_session;
};

} // namespace vornak
