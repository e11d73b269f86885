// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QPlainTextEdit;
class QWidget;

namespace vornak {

// The size of the editor's text: Ctrl+plus and Ctrl+minus step it between 8
// and 32 points, Ctrl+0 gives back the standard 10, and so does Ctrl with
// the mouse wheel. The size chosen, by key or menu, is kept in the settings
// file and is the one the next document opens with.
class EditorFont : public QObject {
    Q_OBJECT
public:
    // The keys work anywhere in `window`.
    EditorFont(QWidget *window, QPlainTextEdit *text, QString settingsFile);

    // The size the settings file keeps (10 when it keeps none), applied.
    void applyStored();
    // Applies `points` (kept within 8 to 32) and stores it when it changed.
    void setPoints(int size);
    int points() const;
    void larger();
    void smaller();
    void standard();

signals:
    void pointsChanged(int points);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply(int size);

    QPlainTextEdit *m_text;
    QString m_settingsFile;
};

} // namespace vornak
