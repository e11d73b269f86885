// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QFrame;
class QLineEdit;
class QPushButton;

namespace vornak {

class Session;

// The first-run setup window: password twice and the data directory.
class frmWelcome : public QWidget {
    Q_OBJECT
public:
    explicit frmWelcome(Session &session);
    ~frmWelcome() override;

    // The setup: checks the fields, creates the directory on request and the
    // vault, then runs the start-up sequence again.
    void cmdReady_Click();
    void cmdCancel_Click();

signals:
    // A vault was made: the start-up runs again.
    void vaultCreated();
    // Shown: the splash must not stand over it.
    void shown();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    bool MakeUserDataDirectory(const QString &path);

    Session &m_session;
    QFrame *Frame1 = nullptr;
    QLineEdit *txtPassword = nullptr;
    QLineEdit *txtConfirm = nullptr;
    QLineEdit *txtPath = nullptr;
    QPushButton *cmdReady = nullptr;
    QPushButton *cmdCancel = nullptr;
};

} // namespace vornak
