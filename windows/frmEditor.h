#pragma once

#include <QMainWindow>

namespace vornak {

class Forms;

// The editor of the one open document.
class frmEditor : public QMainWindow {
    Q_OBJECT
public:
    explicit frmEditor(Forms &forms);
    ~frmEditor() override;

    // True when the text was edited since it was loaded or last saved.
    bool Change = false;

private:
    Forms &m_forms;
};

} // namespace vornak
