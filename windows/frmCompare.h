// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/vault/listed_document.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vornak {

class Session;

// A conflict copy beside its document: the two texts side by side, the
// lines the other lacks marked, and what to keep: the document (the copy
// goes), the copy (it takes the document's place), both (the copy under a
// name of its own), or the copy opened in the editor to merge by hand.
class frmCompare : public QWidget {
    Q_OBJECT
public:
    explicit frmCompare(Session &session);
    ~frmCompare() override;
    Q_DISABLE_COPY(frmCompare)

    // Reads the copy and its document and shows them; false (and said why)
    // when the copy cannot be read.
    bool ShowCopy(const ListedDocument &copy);
    // Freeze mode: the texts leave the window, which hides.
    void Forget();

    // The buttons.
    void KeepDocument();
    void KeepCopy();
    void KeepBoth();
    void OpenCopy();

    QLabel *lblHint = nullptr;
    QLabel *lblDocument = nullptr;
    QLabel *lblCopy = nullptr;
    QPlainTextEdit *txtDocument = nullptr;
    QPlainTextEdit *txtCopy = nullptr;
    QPushButton *cmdKeepDocument = nullptr;
    QPushButton *cmdKeepCopy = nullptr;
    QPushButton *cmdKeepBoth = nullptr;
    QPushButton *cmdOpenCopy = nullptr;
    QPushButton *cmdClose = nullptr;

signals:
    // The documents changed: the list reads them again.
    void documentsChanged();
    // The user wants the copy in the editor.
    void openRequested(const QString &name);

private:
    // False (and said why) when the editor holds one of the two.
    bool mayChange();
    void done();
    void showTexts(const QString &document, const QString &copy);

    Session &m_session;
    ListedDocument m_copy;
};

} // namespace vornak
