#pragma once

#include <QWidget>

namespace vornak {

class Forms;

// The splash shown while the program starts.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(Forms &forms);
    ~frmSplash() override;
};

} // namespace vornak
