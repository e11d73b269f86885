#pragma once

#include <QWidget>

class QLabel;

namespace vornak {

class Forms;

// The splash shown while the program starts: borderless, centred, out of the
// task bar.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(Forms &forms);
    ~frmSplash() override;

private:
    void Form_Load();

    QLabel *lblVersion = nullptr;
};

} // namespace vornak
