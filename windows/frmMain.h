// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "canvas.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vornak {

class Session;

// The start-up object and login screen: a borderless full-screen backdrop,
// out of the task bar, with the password box in the middle.
class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(Session &session);
    ~frmMain() override;
    Q_DISABLE_COPY(frmMain)

    // The login, run by cmdEnter.
    void Start();
    // Freeze mode: hides every window behind the backdrop, forgets the password.
    void HideNow();

    // The persistent drawing shown as the window's background.
    const Canvas &canvas() const { return m_canvas; }

    // For the session. The login branch of the start-up in two halves, the
    // splash closed between them: the backdrop drawn, then shown with its
    // slogan; false when it could not be drawn.
    bool PrepareBackdrop();
    void RevealBackdrop();
    // Logged in: the backdrop takes no clicks, the freeze label goes.
    void EnterLoggedIn();
    void ShowLoginControls(bool visible);
    // Freeze mode's face: the label, the login controls, an empty password box.
    void ShowLoginScreen();
    // Overwrites the password typed in the box.
    void WipePasswordBox();
    // Window managers hand the keyboard back after a message box only to
    // windows of the task bar, which the backdrop is not: it takes it itself.
    void TakeKeyboard();

signals:
    // The backdrop became the active window.
    void activated();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void Form_Load();
    bool DrawBackdrop();
    void WriteSlogan();
    void CoverScreen();
    void KeepControlsInside();
    void KeepBelowOthers(bool below);

    Session &m_session;
    Canvas m_canvas;
    QString m_caption;
    bool m_sloganWritten = false;
    bool m_keptBelow = false;

    QPushButton *cmdEnter = nullptr;
    QPushButton *cmdCancel = nullptr;
    QLineEdit *txt = nullptr;
    QLabel *lbl = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *lblHiber = nullptr;
    QWidget *Image1 = nullptr;
    QLabel *Label2 = nullptr;
};

} // namespace vornak
