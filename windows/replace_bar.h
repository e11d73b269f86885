// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vornak {

class FindBar;

// The find bar's second row, for replacing: "Заменить на:", the new text,
// "Заменить" (the match selected, then on to the next) and "Заменить все"
// (every match at once, undone in one step). It finds as the find bar does,
// with its options. Enter in the box replaces one.
class ReplaceRow : public QWidget {
    Q_OBJECT
public:
    explicit ReplaceRow(FindBar *bar);

    QLabel *lblReplace = nullptr;
    QLineEdit *txtReplace = nullptr;
    QPushButton *cmdReplace = nullptr;
    QPushButton *cmdReplaceAll = nullptr;

public slots:
    // Replaces the selection when it is a match, and finds the next one.
    void replaceOne();
    // Replaces every match; says how many, or "Не найдено".
    void replaceAll();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // With nothing to find, the keyboard goes to the find box: false.
    bool haveNeedle();

    FindBar *m_bar;
};

} // namespace vornak
