#pragma once

#include <QListWidget>
#include <QString>

class QKeyEvent;

namespace vornak {

// The names of the files of one directory that match a pattern, as a file
// list box shows them: bare names, sorted, hidden files left out. Nothing is
// selected after the list is filled, so fileName() is "" until the user picks
// a name.
class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget *parent = nullptr);

    // Both setters reread the list.
    void setPath(const QString &directory);
    QString path() const { return m_path; }
    // A wildcard pattern ("*.vnk"); letter case is ignored, so "x.VNK" matches.
    void setPattern(const QString &pattern);
    QString pattern() const { return m_pattern; }
    // Whether files marked as system files are listed. Devices, pipes and
    // sockets are never listed: reading one could block the program.
    void setSystemFiles(bool listed);

    // The selected name, or "" when none is selected.
    QString fileName() const;
    // Rereads the directory; nothing is selected afterwards.
    void refresh();

signals:
    void fileDoubleClicked(const QString &name);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
    bool m_systemFiles = false;
};

} // namespace vornak
