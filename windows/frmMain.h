#pragma once

#include <QWidget>

namespace vornak {

class Forms;

// The start-up object and login screen: a borderless full-screen backdrop.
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

private:
    Forms &m_forms;
};

} // namespace vornak
