// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// vornak-cli seal and passwd killed at random moments, again and again: after
// each kill the vault opens with a password the user knows and every
// document reads back; a second seal finishes the work.

#include "cli_runner.h"

#include "core/sealed/sealed_vault.h"
#include "core/text/codepage.h"
#include "core/vault/state.h"
#include "core/vault/vault_service.h"
#include "support/scripted_dialogs.h"
#include "support/vaults.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

using namespace vornak;
using namespace vornak::sealed;
using namespace vornak::test;

namespace {

const QString kPassword = QStringLiteral("Тайна 2026");
const QString kOtherPassword = QStringLiteral("Другая тайна ✓");

// A value that is not a number counts as unset: VORNAK_SEAL_KILLS=abc still gives 32 trials, while
// 0 does the timed run and no kills.
int EnvInt(const char *name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// Documents of several sizes, so that kills land between them and inside them.
QMap<QString, QString> Texts() {
    QMap<QString, QString> texts;
    const QString line = QStringLiteral("Строка текста с цифрами 0123456789 и «кавычками».\r\n");
    // A line is 51 characters with its CR LF, so these eight texts run from 51 to 2,040,000
    // characters, nearly six million in all.
    for (const int i : {1, 300, 3000, 9000, 15000, 20000, 30000, 40000})
        texts.insert(QStringLiteral("Материал %1.vnk").arg(i), line.repeated(i));
    texts.insert(QStringLiteral("Пустой.vnk"), QString());
    return texts;
}

// Empties `to` first, because QFile::copy does not overwrite: files left by the trial before would
// otherwise stay in place of the fresh ones. `from` must not lie inside `to`, or it would be
// deleted before it is read.
void CopyDirectory(const QString &from, const QString &to) {
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    for (const QFileInfo &entry :
         QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry.isDir())
            CopyDirectory(entry.filePath(), to + "/" + entry.fileName());
        else
            QFile::copy(entry.filePath(), to + "/" + entry.fileName());
    }
}

// Starts vornak-cli in `dir` with `input`; gives the running process.
void Start(QProcess &process, const QString &dir, const QStringList &arguments,
           const QByteArray &input) {
    process.setWorkingDirectory(dir);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(VORNAK_CLI_BINARY), arguments);
    // Waiting here makes a caller's delay count from a running child, not from the request to
    // start one.
    process.waitForStarted();
    process.write(input);
    process.waitForBytesWritten(10000); // the delay before a kill must not hold the input back
    process.closeWriteChannel();
}

} // namespace

// Both tests time one undisturbed run, derive the range of random delays from it, then kill one
// run per trial and examine what is left in trial(). The seal test starts each trial from a fresh
// copy of a model vault; the passwd test goes on with whatever the last kill left.
class SealedKillTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_scratch;
    // File name with extension to expected text. The checks go by this map, so a test that changes
    // the documents of its vault must change it too.
    QMap<QString, QString> m_texts;
    // Seeded once and drawn on by both tests, so the passwd delays depend on how many seal trials
    // ran before. Repeating them takes the same trial counts as well as the same seed, and the
    // measured times still scale them.
    QRandomGenerator m_random;

    QString trial() const { return m_scratch.path() + "/trial"; }
    // Ends with a separator, since callers append file names directly.
    QString data() const { return trial() + "/data/"; }

    // Every document's text, read through the vault service as the program
    // reads it; false with a test failure when the vault does not open or a
    // text differs.
    bool everyDocumentReadsBack(const QString &password, bool quietRefusal = false) {
        // The current directory belongs to the whole process. There is no early return before it
        // is restored below, so a failed check puts it back as well.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(trial());
        State state;
        VaultService vault(state);
        const Outcome unlocked = vault.unlock(password);
        bool same = unlocked.ok();
        // quietRefusal silences only a refused key, which the passwd test expects; a failure of
        // another kind is still logged. The result is false in both cases.
        if (!same && (!quietRefusal || unlocked.fault != Fault::KeyRefused))
            qWarning("the vault refused its password: %s", qPrintable(unlocked.why));
        for (auto it = m_texts.cbegin(); same && it != m_texts.cend(); ++it) {
            QByteArray utf8;
            const Outcome read = vault.read(
                it.key(),
                [&](QByteArrayView piece) {
                    // Pieces are joined before decoding, because a character of several UTF-8
                    // bytes could be split between two of them.
                    utf8.append(piece);
                    return true;
                },
                TextEncoding::Utf8);
            same = read.ok() && QString::fromUtf8(utf8) == it.value();
            if (!same)
                qWarning("%s does not read back: %s", qPrintable(it.key()), qPrintable(read.why));
        }
        QDir::setCurrent(previous);
        return same;
    }

    // Tells a sealed document by its first four bytes, so it can count a half-finished seal
    // without a password.
    int sealedDocuments() const {
        int count = 0;
        for (const QString &name : m_texts.keys())
            count += ReadBytes(data() + name).startsWith("VNKS") ? 1 : 0;
        return count;
    }

    // Kills `arguments` after a random delay: a third of the trials anywhere
    // in [0, total], the others in [from, total], where the work of interest
    // lies (after the password check).
    void killAfterRandomDelay(const QStringList &arguments, const QByteArray &input, int trial,
                              qint64 fromUs, qint64 totalUs) {
        // Trials 0, 3, 6 and so on may be killed from the very start. Of 32 trials that makes 11,
        // and the other 21 begin at fromUs.
        const qint64 start = trial % 3 ? fromUs : 0;
        // With fromUs 40000 and totalUs 100000 the delay falls in [40000, 100000) microseconds, or
        // in [0, 100000) for every third trial.
        const qint64 delay = start + qint64(m_random.bounded(double(totalUs - start)));
        QProcess process;
        Start(process, trial_dir(), arguments, input);
        QThread::usleep(quint64(delay));
        ::kill(pid_t(process.processId()), SIGKILL);
        // Once the child has been waited for, it can no longer write, so the checks that follow
        // see files at rest.
        process.waitForFinished(60000);
    }
    // killAfterRandomDelay has a parameter named trial that hides the method, so it gets the path
    // through this one.
    QString trial_dir() const { return trial(); }

private slots:
    void initTestCase() {
        // The bound of 2^30 keeps a drawn seed within int, so the printed number can be given back
        // through EnvInt.
        const quint32 seed =
            quint32(EnvInt("VORNAK_CRASH_SEED", int(QRandomGenerator::global()->bounded(1 << 30))));
        m_random.seed(seed);
        qInfo("seed %u (VORNAK_CRASH_SEED repeats it)", seed);
        m_texts = Texts();
    }

    void sealKilledAtRandom() {
        const QString model = m_scratch.path() + "/model";
        QDir().mkpath(model + "/data");
        // The vault is built with relative paths, so the model has to be the current directory
        // until its last file is written.
        QDir::setCurrent(model);
        MakeVault("data/", kPassword);
        for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it)
            WriteBytes("data/" + it.key(), DigitLines(ToCodePage(it.value()), kPassword));
        // A created, never saved document too.
        m_texts.insert("Новый.vnk", QString());
        WriteBytes("data/Новый.vnk", "\r\n");
        QDir::setCurrent(m_scratch.path());

        // How long a whole seal takes, and when its key file appears.
        qint64 keyUs = 0, totalUs = 0;
        {
            CopyDirectory(model, trial());
            QProcess process;
            QElapsedTimer clock;
            clock.start();
            Start(process, trial(), {"seal"}, PasswordLine(kPassword));
            while (process.state() != QProcess::NotRunning) {
                // Only the first sighting is kept. The check runs about once a millisecond, so
                // keyUs can be slightly late.
                if (!keyUs && QFileInfo::exists(KeyFilePath(data())))
                    keyUs = clock.nsecsElapsed() / 1000;
                // Besides pausing, this lets QProcess notice that the child has ended; no event
                // loop runs here, and state() would not change without it.
                process.waitForFinished(1);
            }
            totalUs = clock.nsecsElapsed() / 1000;
            QCOMPARE(process.exitCode(), 0);
            QVERIFY(everyDocumentReadsBack(kPassword));
        }
        qInfo("seal of %d documents: %.0f ms, key file after %.0f ms", int(m_texts.size()),
              totalUs / 1000.0, keyUs / 1000.0);

        const int trials = EnvInt("VORNAK_SEAL_KILLS", 32);
        int beforeKeyFile = 0, midway = 0, finished = 0;
        QMap<int, int> sealedAtKill;
        for (int t = 0; t < trials; ++t) {
            CopyDirectory(model, trial());
            killAfterRandomDelay({"seal"}, PasswordLine(kPassword), t, keyUs, totalUs);
            // The files left show how far the seal got: no key file means it had hardly begun, key
            // file and verifier together mean midway, and a missing verifier means the last step
            // was done. They are read before anything else opens the vault.
            const bool keyFile = QFileInfo::exists(KeyFilePath(data()));
            const bool verifier = QFileInfo::exists(data() + kVerifierFile);
            const int sealedNow = sealedDocuments();
            beforeKeyFile += keyFile ? 0 : 1;
            midway += keyFile && verifier ? 1 : 0;
            finished += verifier ? 0 : 1;
            if (keyFile && verifier)
                ++sealedAtKill[sealedNow];
            QVERIFY2(everyDocumentReadsBack(kPassword), qPrintable(QString("trial %1").arg(t)));

            // The lambda restores the current directory before the checks, since a failing
            // QVERIFY2 returns from the test at once.
            const CliRun second = [&] {
                QDir::setCurrent(trial());
                CliRun run = RunCli({"seal"}, PasswordLine(kPassword), {kPassword});
                QDir::setCurrent(m_scratch.path());
                return run;
            }();
            QVERIFY2(second.exitCode == 0, qPrintable(second.errText()));
            QVERIFY(!QFileInfo::exists(data() + kVerifierFile));
            QCOMPARE(sealedDocuments(), int(m_texts.size()));
            QVERIFY(everyDocumentReadsBack(kPassword));
        }
        QString spread;
        for (auto it = sealedAtKill.cbegin(); it != sealedAtKill.cend(); ++it)
            spread += QString(" %1 sealed: %2;").arg(it.key()).arg(it.value());
        qInfo("seal killed %d times: %d before the key file, %d midway (%s ), %d after the "
              "last step; every time the same password opened every document, and a second "
              "seal finished",
              trials, beforeKeyFile, midway, qPrintable(spread.trimmed()), finished);
    }

    // Builds its own small vault, so it does not depend on what the seal test left in trial().
    void passwdKilledAtRandom() {
        QDir(trial()).removeRecursively();
        QDir().mkpath(trial());
        QDir::setCurrent(trial());
        const CliRun init = RunCli({"init", "data", "--sealed", "--mkdir"},
                                   PasswordLine(kPassword) + PasswordLine(kPassword));
        QCOMPARE(init.exitCode, 0);
        m_texts = {{"Заметка.vnk", QStringLiteral("Итого 1 500 ₽ ✓ 😀\n")}};
        // Password and document share one input stream: the first line is the password, the rest
        // is the text.
        const CliRun imported = RunCli({"import", "Заметка", "--utf8"},
                                       PasswordLine(kPassword) + m_texts.first().toUtf8());
        QCOMPARE(imported.exitCode, 0);
        QDir::setCurrent(m_scratch.path());

        QString current = kPassword, other = kOtherPassword;
        // Captures by reference, so after a swap the next call gives the new pair: the password in
        // force, then the wanted one twice.
        auto input = [&] {
            return PasswordLine(current) + PasswordLine(other) + PasswordLine(other);
        };
        qint64 totalUs = 0;
        {
            QProcess process;
            QElapsedTimer clock;
            clock.start();
            Start(process, trial(), {"passwd"}, input());
            process.waitForFinished(60000);
            totalUs = clock.nsecsElapsed() / 1000;
            QCOMPARE(process.exitCode(), 0);
            std::swap(current, other);
        }
        qInfo("passwd: %.0f ms", totalUs / 1000.0);

        const int trials = EnvInt("VORNAK_PASSWD_KILLS", 30);
        int oldOpens = 0, newOpens = 0;
        for (int t = 0; t < trials; ++t) {
            // The range ends 5% past the measured time so that some kills can come after the
            // change is complete. For 200000 microseconds, two thirds of the trials fall in
            // [180000, 210000).
            killAfterRandomDelay({"passwd"}, input(), t, totalUs * 9 / 10, totalUs * 21 / 20);
            // The old password is tried first, and its refusal is a normal outcome. Only when the
            // other one fails too is the vault lost.
            if (everyDocumentReadsBack(current, true)) {
                ++oldOpens;
                continue;
            }
            QVERIFY2(everyDocumentReadsBack(other),
                     qPrintable(QString("trial %1: neither password opens the vault").arg(t)));
            ++newOpens;
            // The vault is not reset between trials, so the roles must swap here or the next
            // passwd would be given a password no longer in force.
            std::swap(current, other);
        }
        qInfo("passwd killed %d times: the old password opened the vault %d times, the new one "
              "%d times, neither 0 times",
              trials, oldOpens, newOpens);
    }
};

QTEST_GUILESS_MAIN(SealedKillTest)
#include "tst_cli_sealed_kills.moc"
