// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Documents deciphered and enciphered in pieces: on several processors, or
// on one from a mapping of the file, the bytes and the failures are those of
// one reading of the whole, wherever the pieces fall among the lines.

#include "core/digit/file_stream.h"
#include "core/digit/reference_cipher.h"
#include "core/report/messages.h"
#include "core/text/codepage.h"
#include "support/temp_workdir.h"
#include "support/vaults.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vornak;
using namespace vornak::test;

namespace {

const QByteArray kKey = ToCodePage(QStringLiteral("Ключ 7"));
constexpr qsizetype kPiece = qsizetype(1) << 20; // as the stream reads

// Stored lines of random bytes, at most `size` bytes of them, the key running
// on from `lines` lines before; their bytes go onto `plain`.
QByteArray Lines(QRandomGenerator &random, qsizetype size, QByteArray &plain, qsizetype &lines) {
    QByteArray bytes(size / 9, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(random.bounded(256));
    // The key runs on from the lines before.
    QByteArray stored;
    StoredFormEncoder(kKey, lines).append(bytes, stored);
    const qsizetype cut = stored.lastIndexOf("\r\n", size - 2) + 2;
    stored.truncate(cut);
    const qsizetype count = stored.count('\r');
    plain += bytes.first(count);
    lines += count;
    return stored;
}

// One line for byte 200 (nine digits, so leading zeros keep its value)
// padded with zeros to end its CR at `crAt` (from `from`), under the key
// byte of line number `line`.
QByteArray PaddedLine(qsizetype from, qsizetype crAt, qsizetype line) {
    const QByteArray digits = EncipherByte(200, quint8(kKey[line % kKey.size()])).toLatin1();
    return QByteArray(crAt - from - digits.size(), '0') + digits + "\r\n";
}

struct Document {
    QByteArray stored;
    std::optional<QByteArray> plain; // nothing when it must fail
};

// About 11 MB of stored lines with something awkward where pieces meet.
Document Awkward(int kind) {
    QRandomGenerator random(quint32(kind) + 7);
    Document d;
    QByteArray plain;
    qsizetype lines = 0;
    d.stored = Lines(random, 3 * kPiece - 300, plain, lines);
    switch (kind) {
    case 0: // a CR as the piece's last byte, its LF the next piece's first
        d.stored += PaddedLine(d.stored.size(), 3 * kPiece - 1, lines++);
        plain += char(200);
        break;
    case 1: // a line ending right at the piece's end
        d.stored += PaddedLine(d.stored.size(), 3 * kPiece - 2, lines++);
        plain += char(200);
        break;
    case 2: // a long line (20,000 digits) across the boundary, still a byte
        d.stored += PaddedLine(d.stored.size(), 3 * kPiece + 19000, lines++);
        plain += char(200);
        break;
    case 3: // a line too long to decipher across the boundary
        d.stored += QByteArray(40000, '0') + "\r\n";
        break;
    case 4: // a damaged line far into the file
        d.stored += "1111111111\r\n";
        break;
    case 5: // lone CRs for line ends from here on
        break;
    }
    d.stored += Lines(random, 11 * kPiece - d.stored.size(), plain, lines);
    if (kind == 5) {
        const qsizetype from = 3 * kPiece - 300;
        d.stored = d.stored.first(from) + QByteArray(d.stored.sliced(from)).replace("\r\n", "\r");
    }
    if (kind != 3 && kind != 4)
        d.plain = plain;
    return d;
}

Outcome Decipher(const QString &path, int threads, QByteArray &out,
                 const PieceTransform &transform = nullptr) {
    DecipherOptions options;
    options.threads = threads;
    options.transform = transform;
    out.clear();
    return DecipherFile(
        path, kKey,
        [&](QByteArrayView piece) {
            out += piece;
            return true;
        },
        options);
}

} // namespace

class DocStreamTest : public QObject {
    Q_OBJECT
private slots:
    void piecesOnSeveralThreadsGiveTheWhole_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("CR and LF in two pieces") << 0;
        QTest::newRow("line ending at the piece's end") << 1;
        QTest::newRow("long line across pieces") << 2;
        QTest::newRow("line too long") << 3;
        QTest::newRow("damaged line") << 4;
        QTest::newRow("lone CRs") << 5;
    }
    void piecesOnSeveralThreadsGiveTheWhole() {
        QFETCH(int, kind);
        TempWorkDir dir;
        const Document d = Awkward(kind);
        QCOMPARE(DecipherStoredForm(d.stored, kKey), d.plain); // the reference agrees
        const QString path = dir.file("doc.vnk");
        WriteBytes(path, d.stored);
        for (const int threads : {1, 3, 8}) {
            QByteArray out;
            const Outcome result = Decipher(path, threads, out);
            QCOMPARE(result.ok(), bool(d.plain));
            if (d.plain) {
                QCOMPARE(out, *d.plain);
            } else {
                QCOMPARE(result.fault, Fault::Undecipherable);
            }
        }
        if (d.plain) {
            QByteArray utf8;
            QVERIFY(Decipher(path, 4, utf8, AppendUtf8).ok());
            QCOMPARE(utf8, FromCodePage(*d.plain).toUtf8());
        }
    }

    void theSinkMayStopTheWork() {
        TempWorkDir dir;
        const QString path = dir.file("doc.vnk");
        WriteBytes(path, Awkward(0).stored);
        for (const int threads : {1, 4}) {
            int pieces = 0;
            DecipherOptions options;
            options.threads = threads;
            const Outcome result = DecipherFile(
                path, kKey, [&](QByteArrayView) { return ++pieces < 3; }, options);
            QVERIFY(result.ok()); // stopped by the sink: no failure
            QCOMPARE(pieces, 3);
        }
    }

    // On one thread a large file is read through a mapping. Another program
    // may cut it short or add to it meanwhile: the reading neither crashes
    // (a lost page would raise SIGBUS) nor passes zeros off as the text.
    void aFileThatChangesWhileItIsRead_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("cutTo"); // after the first piece; -1: lines added instead
        QTest::newRow("pages gone from the window being read")
            << qint64(9 * kPiece) << qint64(kPiece * 5 / 2 + 100);
        QTest::newRow("windows not yet mapped gone") << qint64(9 * kPiece) << qint64(4 * kPiece);
        QTest::newRow("the last bytes gone, within a page") << qint64(9 * kPiece) << qint64(-2);
        QTest::newRow("lines added") << qint64(9 * kPiece) << qint64(-1);
        QTest::newRow("a file too small to map cut short")
            << qint64(3 * kPiece) << qint64(kPiece * 3 / 2);
    }
    void aFileThatChangesWhileItIsRead() {
        QFETCH(qint64, size);
        QFETCH(qint64, cutTo);
        TempWorkDir dir;
        const QString path = dir.file("doc.vnk");
        QRandomGenerator random(11);
        QByteArray plain;
        qsizetype lines = 0;
        const QByteArray stored = Lines(random, size, plain, lines);
        QByteArray added;
        const QByteArray more = Lines(random, 5000, added, lines);
        WriteBytes(path, stored);
        QByteArray out;
        int pieces = 0;
        DecipherOptions oneThread;
        oneThread.threads = 1;
        const Outcome result = DecipherFile(
            path, kKey,
            [&](QByteArrayView piece) {
                out += piece;
                // The first piece, or for the last bytes the one before the last.
                if (++pieces == (cutTo == -2 ? int(stored.size() / kPiece) : 1)) {
                    if (cutTo == -1) {
                        QFile file(path);
                        return file.open(QIODevice::Append) && file.write(more) == more.size();
                    }
                    return QFile::resize(path, cutTo == -2 ? stored.size() - 100 : cutTo);
                }
                return true;
            },
            oneThread);
        if (cutTo == -1) {
            QVERIFY(result.ok());
            QCOMPARE(out, plain + added);
        } else {
            QCOMPARE(result.fault, Fault::ReadFailed);
            QCOMPARE(result.why, text::kFileShrank);
        }
    }

    // The guard against lost pages is for the windows alone: any other bus
    // error still ends the program. (In a program of its own, this test's
    // again, so that the test framework's crash handler is not in the way.)
    void anotherBusErrorStillEndsTheProgram() {
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            char self[] = "tst_docstream";
            char flag[] = "--bus-error-outside-the-windows";
            char *arguments[] = {self, flag, nullptr};
            ::execv("/proc/self/exe", arguments);
            ::_exit(3);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // Ended by the signal, or by the sanitizers' report of it.
        QVERIFY2(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 1),
                 qPrintable(QStringLiteral("wait status %1").arg(status)));
    }

    void unreadableFiles() {
        TempWorkDir dir;
        QByteArray out;
        const Outcome missing = Decipher(dir.file("missing.vnk"), 1, out);
        QCOMPARE(missing.fault, Fault::ReadFailed);
        QVERIFY(!missing.why.isEmpty());
        QDir().mkdir(dir.file("folder.vnk"));
        QCOMPARE(Decipher(dir.file("folder.vnk"), 1, out).fault, Fault::ReadFailed);
    }

    void encipheringInPiecesReplacesTheTargetOnlyWhenWhole() {
        TempWorkDir dir;
        const QString target = dir.file("doc.vnk");
        WriteBytes(target, "old");
        QRandomGenerator random(5);
        QByteArray text(3 * kPiece + 17, Qt::Uninitialized);
        for (char &c : text)
            c = char(random.bounded(256));
        auto piecesOf = [&](bool failAtEnd) {
            return [&text, failAtEnd, at = qsizetype(0)](QByteArrayView &piece) mutable {
                if (at >= text.size())
                    return failAtEnd ? SourceStatus::Failed : SourceStatus::End;
                piece =
                    QByteArrayView(text).sliced(at, std::min<qsizetype>(777777, text.size() - at));
                at += piece.size();
                return SourceStatus::Piece;
            };
        };
        QCOMPARE(EncipherToFile(target, kKey, piecesOf(true)).fault, Fault::ReadFailed);
        QCOMPARE(ReadBytes(target), QByteArray("old"));
        QCOMPARE(EncipherToFile(target, QByteArray(), piecesOf(false)).fault,
                 Fault::Undecipherable); // no key for a text
        QCOMPARE(ReadBytes(target), QByteArray("old"));
        QVERIFY(EncipherToFile(target, kKey, piecesOf(false)).ok());
        QCOMPARE(ReadBytes(target), StoredLines(text, kKey));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"doc.vnk"}); // no copy left behind
    }
};

namespace {

// With the guard in place (a large file read once), a page gone from a
// mapping of another file: this must not return (2: the setup failed).
int BusErrorOutsideTheWindows() {
    QTemporaryDir dir;
    QRandomGenerator random(12);
    QByteArray plain;
    qsizetype lines = 0;
    const QString path = dir.filePath("doc.vnk");
    WriteBytes(path, Lines(random, 9 * kPiece, plain, lines));
    QByteArray out;
    if (!Decipher(path, 1, out).ok())
        return 2;
    const QString other = dir.filePath("other.bin");
    WriteBytes(other, QByteArray(1 << 16, 'x'));
    const int fd = ::open(QFile::encodeName(other).constData(), O_RDWR);
    auto *bytes =
        static_cast<volatile char *>(::mmap(nullptr, 1 << 16, PROT_READ, MAP_SHARED, fd, 0));
    if (bytes == MAP_FAILED || ::ftruncate(fd, 0) != 0)
        return 2;
    const char byte = bytes[1 << 15]; // a page no longer in the file
    return byte == 'x' ? 0 : 4;
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 2 && QByteArrayView(argv[1]) == "--bus-error-outside-the-windows")
        return BusErrorOutsideTheWindows();
    DocStreamTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_docstream.moc"
