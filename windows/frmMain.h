#pragma once

#include "canvas.h"

#include "core/stale_files.h"
#include "core/vault_lock.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vornak {

class AutoFreeze;
class Forms;

// The start-up object and login screen: a borderless full-screen backdrop,
// out of the task bar, with the password box in the middle.
class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(Forms &forms);
    ~frmMain() override;

    // The start-up sequence: splash, then setup or the login backdrop.
    void Form_Initialize();
    // The login, run by cmdEnter.
    void Start();
    // Freeze mode: hides every window behind the backdrop, forgets the password.
    void HideNow();

    // The persistent drawing shown as the window's background.
    const Canvas &canvas() const { return m_canvas; }
    // The freezes on lock, sleep and idle.
    AutoFreeze &autoFreeze() { return *m_autoFreeze; }
    // Until the clean-up that the first login starts has ended.
    void WaitForHousekeeping() { m_sweep.wait(); }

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
    bool RunLoginBranch();
    void ShowLoginControls(bool visible);
    void CoverScreen();
    void KeepControlsInside();
    void ShowInFront(QWidget *window);
    bool CloseOthers();
    void TakeKeyboard();
    void EndBecauseInUse(const LockHolder &holder);

    Forms &m_forms;
    Canvas m_canvas;
    QString m_caption;
    bool m_sloganWritten = false;
    StaleCopySweep m_sweep;
    VaultLock m_lock; // held from the first login to the end of the run
    bool m_editorWasActive = false; // at the last freeze
    std::unique_ptr<AutoFreeze> m_autoFreeze;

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
