#pragma once

#include <QWidget>

namespace vornak {

class Forms;

// The first-run setup window: password twice and the data directory.
class frmWelcome : public QWidget {
    Q_OBJECT
public:
    explicit frmWelcome(Forms &forms);
    ~frmWelcome() override;

private:
    Forms &m_forms;
};

} // namespace vornak
