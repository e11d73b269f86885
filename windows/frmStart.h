#pragma once

#include <QMainWindow>

namespace vornak {

class Forms;

// The document list, the main window after login.
class frmStart : public QMainWindow {
    Q_OBJECT
public:
    explicit frmStart(Forms &forms);
    ~frmStart() override;

    // Freeze mode (the "Скрыть сейчас!" button).
    void cmdHide_Click();
    // Points the document list at `directory` (the data directory without its
    // final separator, "/" for the root) and rereads it.
    void SetListDirectory(const QString &directory);

private:
    Forms &m_forms;
};

} // namespace vornak
