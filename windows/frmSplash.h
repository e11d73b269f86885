// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;

namespace vornak {

// The splash shown while the program starts: borderless, centred, out of the
// task bar.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    frmSplash();
    ~frmSplash() override;

private:
    void Form_Load();

    QLabel *lblVersion = nullptr;
};

} // namespace vornak
