// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/data_location.h"
#include "platform/toolkit.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace vornak;

namespace {

int Mode(const QString &path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

// Sets a variable for one test and puts the old value back after it.
class ScopedVariable {
public:
    ScopedVariable(const char *name, const QString &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toLocal8Bit());
    }
    ~ScopedVariable() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

class DataLocationTest : public QObject {
    Q_OBJECT
private slots:
    void userDataPath_data() {
        QTest::addColumn<QString>("xdgDataHome"); // null: unset
        QTest::addColumn<QString>("expected");
        QTest::newRow("unset") << QString() << "/home/anna/.local/share/vornak/";
        QTest::newRow("empty") << ""
                               << "/home/anna/.local/share/vornak/";
        QTest::newRow("set") << "/data/anna"
                             << "/data/anna/vornak/";
        QTest::newRow("set, final separator") << "/data/anna/"
                                              << "/data/anna/vornak/";
        QTest::newRow("relative: not valid") << "data"
                                             << "/home/anna/.local/share/vornak/";
    }
    void userDataPath() {
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, expected);
        const ScopedVariable home("HOME", "/home/anna");
        const ScopedVariable xdg("XDG_DATA_HOME", xdgDataHome);
        QCOMPARE(UserDataPath(), expected);
    }

    // Only the mark makes a portable copy: a directory the user may write to
    // is no sign of one (~/.local/bin is such a directory).
    void portableCopy() {
        QTemporaryDir dir;
        QVERIFY(!IsPortableCopy(dir.path()));
        QFile mark(dir.filePath(QString::fromLatin1(kPortableMark)));
        QVERIFY(mark.open(QIODevice::WriteOnly));
        mark.close();
        QVERIFY(IsPortableCopy(dir.path()));
        QVERIFY(IsPortableCopy(dir.path() + "/"));
        if (::geteuid() == 0)
            return; // root may write anywhere
        // Marked, but the data could not be kept there.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        const auto restore = qScopeGuard([&] {
            QFile::setPermissions(dir.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        QVERIFY(!IsPortableCopy(dir.path()));
    }

    // The test program's directory is writable and unmarked.
    void defaultIsTheUsersDirectoryForAnUnmarkedProgram() {
        QCOMPARE(DefaultDataPath(), UserDataPath());
    }

    void privateDirectories() {
        QTemporaryDir dir;
        const QString top = dir.path() + "/a";
        QCOMPARE(MakePrivateDirectories(top + "/b/vornak/"), QString());
        for (const QString &made : {top, top + "/b", top + "/b/vornak"})
            QCOMPARE(Mode(made), 0700);
        // There already: nothing to do, and its mode is left alone.
        QVERIFY(QFile::setPermissions(top + "/b/vornak", QFile::ReadOwner | QFile::WriteOwner |
                                                             QFile::ExeOwner | QFile::ReadGroup |
                                                             QFile::ExeGroup));
        QCOMPARE(MakePrivateDirectories(top + "/b/vornak"), QString());
        QCOMPARE(Mode(top + "/b/vornak"), 0750);
        // A file in the way.
        QFile file(dir.filePath("file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(!MakePrivateDirectories(dir.filePath("file/vornak")).isEmpty());
        QVERIFY(!MakePrivateDirectories(dir.filePath("file")).isEmpty());
    }
};

QTEST_MAIN(DataLocationTest)
#include "tst_data_location.moc"
