// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sealed format beside the digit cipher, in one run: the password check
// with the limits every sealed vault gets, then saving and opening a 1 MB and
// a 10 MB text in both formats (the two sides alternate, medians), the stored
// sizes, and gpg --symmetric/--decrypt of the same text for scale when gpg is
// installed; the vault's login check of both kinds, and the sealing of a
// whole vault and a password change. Every result is checked against the text: a fast wrong answer
// measures nothing. Prints figures only; it sets no targets.
//
//   build/bench/sealed_bench [RUNS]    (default 7)

#include "core/files/storage.h"
#include "core/report/message_box.h"
#include "core/sealed/key_file.h"
#include "core/sealed/sealed_document.h"
#include "core/sealed/sealed_vault.h"
#include "core/text/codepage.h"
#include "core/vault/state.h"
#include "core/vault/vault_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace vornak;
using namespace vornak::sealed;

namespace {

// Opens the key file and every vault here, and goes to gpg as UTF-8. The wrong password and the
// changed one are made by adding one character to it.
const QString kPassword = QStringLiteral("Тайна 2026, ключ");

// Any box means the measured path went wrong.
class NoBoxes final : public DialogService {
public:
    // Returns no Answer because std::exit does not come back. Status 2 is the same one Fail gives.
    Answer messageBox(const QString &text, Buttons, Icon, const QString &) override {
        std::fprintf(stderr, "unexpected box: %s\n", qPrintable(text));
        std::exit(2);
    }
    QString inputBox(const QString &, const QString &, const QString &) override { return {}; }
};

// May be called at any depth, also inside a timed lambda. std::exit does not unwind the stack, so
// no destructor of a caller's local runs.
[[noreturn]] void Fail(const char *what) {
    std::fprintf(stderr, "sealed_bench: %s\n", what);
    std::exit(2);
}

// Prose as a notebook holds it: Russian and Latin words, numbers, punctuation,
// lines of about 70 characters; every character is in Windows-1251, so the
// digit cipher stores the same text.
QString MakeText(qsizetype characters) {
    const QStringList words =
        QStringLiteral("и в не на я что тот быть с он а весь это как она по но они к у мы из за "
                       "сказать этот который мочь человек один еще такой только себя когда уже "
                       "для вот кто да говорить год знать мой до или если время рука нет самый "
                       "большой даже другой наш свой под где дело есть сам раз чтобы два там "
                       "жизнь первый день тут ничто потом очень хотеть при голова надо без видеть "
                       "записка пароль ёлка съезд подъём объём щётка the of and to in is it you "
                       "that was for on are with as his they be at one have this from Qt Linux "
                       "backup notes draft TODO e-mail PDF 2026 12:30 №5")
            .split(u' ');
    // A fixed seed, and plain remainders instead of the library's distributions, give the same
    // text on every run, so times and sizes can be compared between runs.
    std::mt19937 random(2001);
    QString text;
    // The loop may pass the wanted length by a word, a mark and a line end before the cut; the
    // spare 100 holds that without a reallocation.
    text.reserve(characters + 100);
    qsizetype lineStart = 0;
    while (text.size() < characters) {
        text += words[int(random() % unsigned(words.size()))];
        // Of 100 values, 0 to 7 give a full stop and 8 to 15 a comma, so about 84 words in 100 get
        // no mark.
        const unsigned mark = random() % 100;
        if (mark < 8)
            text += QLatin1Char('.');
        else if (mark < 16)
            text += QLatin1Char(',');
        // The limit, 60 to 79, is drawn anew after every word, so line lengths vary. At 65
        // characters the line ends only on a draw of 0 to 4, one chance in four; at 80 or more it
        // always ends.
        if (text.size() - lineStart > 60 + qsizetype(random() % 20)) {
            text += QStringLiteral("\r\n");
            lineStart = text.size();
        } else {
            text += QLatin1Char(' ');
        }
    }
    // Makes the length exact, since the figures print `characters` as the size. The cut may fall
    // inside a word or between the two characters of a line end.
    text.truncate(characters);
    return text;
}

// Takes a copy, so sorting leaves the caller's order alone. With an even count it gives the upper
// of the two middle values: of 4 times, the third smallest. The vector must not be empty; main
// sees to that by making at least one run.
double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Everything inside `work` counts, including the result checks some callers put there; costly
// comparisons belong after the call.
double Seconds(const std::function<void()> &work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

long long FileSize(const QString &path) {
    return QFileInfo(path).size();
}

// The key file stays in memory throughout, so these times hold no disk work.
void UnlockFigures(int runs) {
    const ArgonLimits limits = DefaultLimits();
    QByteArray keyFile;
    // Timed once, not as a median: the one file made here serves all the rounds below.
    const double create = Seconds([&] {
        const Result<NewKeyFile> made = CreateKeyFile(kPassword);
        if (!made.ok())
            Fail("cannot create a key file with the default limits");
        keyFile = made.value.fileBytes;
    });
    std::vector<double> unlock, wrong;
    for (int i = 0; i < runs; ++i) {
        unlock.push_back(Seconds([&] {
            if (!UnlockKeyFile(keyFile, kPassword).ok())
                Fail("the key file does not open with its password");
        }));
        // The exact fault is compared, so a failure for some other reason does not pass as a
        // refused password.
        wrong.push_back(Seconds([&] {
            if (UnlockKeyFile(keyFile, kPassword + QLatin1Char('!')).fault != Fault::KeyRefused)
                Fail("a wrong password is not refused");
        }));
    }
    // Changes a copy; the good file is still needed for the size printed at the end.
    QByteArray absurd = keyFile;
    // Offset 7 is the highest byte of the eight-byte limit: 0x7f times 2^56 is just under 2^63.
    absurd[key_file_layout::kMemLimit + 7] = char(0x7f); // about 2^63 bytes
    const double refuse = Seconds([&] {
        if (UnlockKeyFile(absurd, kPassword).fault != Fault::AbsurdLimits)
            Fail("absurd limits are not refused");
    });
    std::printf("Password check, Argon2id with the default limits (%llu passes over %llu MiB):\n",
                static_cast<unsigned long long>(limits.opsLimit),
                static_cast<unsigned long long>(limits.memLimit >> 20));
    std::printf("  right password  %7.3f s (median of %d)\n", Median(unlock), runs);
    std::printf("  wrong password  %7.3f s (median of %d)\n", Median(wrong), runs);
    std::printf("  creating the key file %.3f s; a file with absurd limits refused in %.6f s\n",
                create, refuse);
    std::printf("  key file: %lld bytes\n\n", static_cast<long long>(keyFile.size()));
}

// An unlocked vault of `kind` in `path`, with its own settings file.
struct BenchVault {
    // Must stay above `vault`: members are built in the order declared, and the service is handed
    // this state in its constructor.
    State state;
    VaultService vault;
    BenchVault(const QString &path, const QString &settings, VaultKind kind)
        : vault(state, settings) {
        // The directory is made first, then the vault, then it is unlocked; the || stops at the
        // first step that fails. Callers get a vault ready for use.
        QDir().mkpath(path);
        if (!vault.create(path, kPassword, kind).ok() || !vault.unlock(kPassword).ok())
            Fail("cannot make a vault");
    }
};

// The login of each kind of vault, the two alternating: general.ps deciphered
// and compared as the login does, against the key file opened.
void LoginFigures(int runs, const QString &dir) {
    BenchVault digitVault(dir + QStringLiteral("/digit-vault/"), dir + QStringLiteral("/digit.ini"),
                          VaultKind::Digit);
    BenchVault sealedVault(dir + QStringLiteral("/sealed-vault/"),
                           dir + QStringLiteral("/sealed.ini"), VaultKind::Sealed);
    std::vector<double> digit, sealed;
    // The constructor has already unlocked both vaults, so each timing is a repeated unlock of the
    // same open service.
    auto login = [](VaultService &vault, std::vector<double> &times) {
        times.push_back(Seconds([&] {
            if (!vault.unlock(kPassword).ok())
                Fail("a vault refused its password");
        }));
    };
    // Even rounds start with the digit vault and odd ones with the sealed vault, so a drift in
    // machine speed does not always fall on the same side.
    for (int round = 0; round < runs; ++round) {
        if (round % 2 == 0)
            login(digitVault.vault, digit), login(sealedVault.vault, sealed);
        else
            login(sealedVault.vault, sealed), login(digitVault.vault, digit);
    }
    std::printf("Login check of the vault (sides alternating, medians of %d):\n", runs);
    std::printf("  old kind (general.ps)  %9.3f ms\n", Median(digit) * 1e3);
    std::printf("  sealed (vault.key)     %9.3f ms\n\n", Median(sealed) * 1e3);
}

// A vault of the old kind sealed whole, and then its password changed.
void ConversionFigures(int runs, const QString &dir) {
    const int documents = 20;
    const QString text = MakeText(100 * 1024);
    std::vector<double> seal, passwd;
    // Sealing changes the vault it is given, so every round needs a new one of the old kind.
    // Making it and saving its documents stay outside the timers.
    for (int round = 0; round < runs; ++round) {
        const QString path = dir + QStringLiteral("/convert-%1/").arg(round);
        BenchVault converted(path, dir + QStringLiteral("/convert.ini"), VaultKind::Digit);
        for (int i = 0; i < documents; ++i)
            if (!converted.vault.save(QStringLiteral("%1.vnk").arg(i), text).ok())
                Fail("cannot write a document to convert");
        seal.push_back(Seconds([&] {
            if (!converted.vault.seal().ok())
                Fail("the seal failed");
        }));
        // Has to follow the seal, so that it measures a sealed vault. The old password is still
        // kPassword because the vault is new in this round.
        passwd.push_back(Seconds([&] {
            if (!converted.vault.changePassword(kPassword, kPassword + QLatin1Char('2')).ok())
                Fail("the password change failed");
        }));
        // Keeps the disk use to one vault at a time.
        QDir(path).removeRecursively();
    }
    std::printf("Sealing a vault of %d documents of 100 K characters: %.3f s; changing its "
                "password: %.3f s (medians of %d)\n\n",
                documents, Median(seal), Median(passwd), runs);
}

struct Sides {
    std::vector<double> sealedSave, digitSave, sealedOpen, digitOpen;
    std::vector<double> sealedRead, digitRead; // in pieces, as vornak-cli show reads
};

void CompareFormats(const QString &label, qsizetype characters, int runs, const QString &dir) {
    const QString text = MakeText(characters);
    // The old kind's documents open as lines, as the editor shows them.
    const QString digitText = SplitLines(ToCodePage(text));
    BenchVault sealedVault(dir + QStringLiteral("/cmp-sealed/"), dir + QStringLiteral("/cmp-s.ini"),
                           VaultKind::Sealed);
    BenchVault digitVault(dir + QStringLiteral("/cmp-digit/"), dir + QStringLiteral("/cmp-d.ini"),
                          VaultKind::Digit);
    const QString name = QStringLiteral("text.vnk");
    const QString sealedPath = sealedVault.vault.shownPath(name);
    const QString digitPath = digitVault.vault.shownPath(name);
    Sides t;
    // Saving as the editor does: its text to stored bytes, atomically; opening
    // back into text. The side that goes first changes every round.
    auto save = [&](VaultService &vault, std::vector<double> &times) {
        times.push_back(Seconds([&] {
            if (!vault.save(name, text).ok())
                Fail("a save failed");
        }));
    };
    auto open = [&](VaultService &vault, std::vector<double> &times, const QString &expected) {
        Result<OpenedDocument> opened;
        // Only the opening is timed. The result is declared outside the lambda so that the
        // comparison with the expected text can wait until the clock has stopped.
        times.push_back(Seconds([&] { opened = vault.open(name); }));
        if (!opened.ok() || opened.value.text.get() != expected)
            Fail("an open gave another text");
    };
    // The vault's reading of either kind in pieces of UTF-8 (the old kind's
    // file deciphered on several processors).
    auto read = [&](VaultService &vault, std::vector<double> &times) {
        // Starts empty in every call; the time below includes joining the pieces here, for both
        // kinds alike.
        QByteArray utf8;
        times.push_back(Seconds([&] {
            const Outcome read = vault.read(
                name,
                [&](QByteArrayView piece) {
                    utf8.append(piece);
                    return true;
                },
                TextEncoding::Utf8);
            if (!read.ok())
                Fail("a read failed");
        }));
        // Both kinds are held to the original text here, while opening a digit document is
        // compared with the split lines.
        if (utf8 != text.toUtf8())
            Fail("a read gave another text");
    };
    // In either order each vault saves before it opens and reads, since both of those need the
    // file just written.
    for (int round = 0; round < runs; ++round) {
        if (round % 2 == 0) {
            save(sealedVault.vault, t.sealedSave), save(digitVault.vault, t.digitSave);
            open(sealedVault.vault, t.sealedOpen, text);
            open(digitVault.vault, t.digitOpen, digitText);
            read(sealedVault.vault, t.sealedRead), read(digitVault.vault, t.digitRead);
        } else {
            save(digitVault.vault, t.digitSave), save(sealedVault.vault, t.sealedSave);
            open(digitVault.vault, t.digitOpen, digitText);
            open(sealedVault.vault, t.sealedOpen, text);
            read(digitVault.vault, t.digitRead), read(sealedVault.vault, t.sealedRead);
        }
    }
    const double ss = Median(t.sealedSave), ds = Median(t.digitSave);
    const double so = Median(t.sealedOpen), dopen = Median(t.digitOpen);
    const long long sealedSize = FileSize(sealedPath), digitSize = FileSize(digitPath);
    const long long utf8 = text.toUtf8().size();
    std::printf("%s text: %lld characters (%lld bytes in Windows-1251, %lld in UTF-8)\n",
                qPrintable(label), static_cast<long long>(characters),
                static_cast<long long>(characters), utf8);
    // The last column is digit divided by sealed, so above 1 the sealed side is faster or smaller:
    // 30 ms against 10 ms prints 3.0x.
    std::printf("  %-6s %12s %12s %10s\n", "", "sealed", "digit", "digit/sealed");
    std::printf("  %-6s %9.1f ms %9.1f ms %9.1fx\n", "save", ss * 1e3, ds * 1e3, ds / ss);
    std::printf("  %-6s %9.1f ms %9.1f ms %9.1fx\n", "open", so * 1e3, dopen * 1e3, dopen / so);
    const double sr = Median(t.sealedRead), dr = Median(t.digitRead);
    std::printf("  %-6s %9.1f ms %9.1f ms %9.1fx   (the vault's reading in pieces, UTF-8)\n",
                "read", sr * 1e3, dr * 1e3, dr / sr);
    std::printf("  %-6s %9.2f MB %9.2f MB %9.1fx   (medians of %d, sides alternating)\n", "stored",
                sealedSize / 1e6, digitSize / 1e6, double(digitSize) / double(sealedSize), runs);

    // gpg for scale: a whole process each time, with its own key derivation
    // and compression; the text as UTF-8, as a user would keep it.
    const QString gpg = QStandardPaths::findExecutable(QStringLiteral("gpg"));
    // The figures for the two formats are already printed, so leaving here loses only the
    // comparison with gpg.
    if (gpg.isEmpty()) {
        std::printf("  gpg: not installed\n\n");
        return;
    }
    const QString plainPath = dir + QStringLiteral("/text.txt");
    const QString gpgPath = dir + QStringLiteral("/text.gpg");
    {
        // The inner block closes the file, which flushes it, before gpg reads it by name.
        QFile plain(plainPath);
        if (!plain.open(QIODevice::WriteOnly) || plain.write(text.toUtf8()) != utf8)
            Fail("cannot write the plain text");
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A home of its own keeps gpg away from the user's keyring and settings.
    environment.insert(QStringLiteral("GNUPGHOME"), dir + QStringLiteral("/gnupg"));
    QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    QDir().mkpath(dir + QStringLiteral("/gnupg"));
    // gpg warns about a home directory that others can enter, so only the owner gets access.
    QFile::setPermissions(dir + QStringLiteral("/gnupg"), owner);
    // The password comes on standard input, descriptor 0, which needs the loopback mode. --yes
    // lets later rounds overwrite the same output file, and --no-symkey-cache makes each
    // decryption derive its key again instead of using a remembered one.
    const QStringList common{"--batch",  "--yes",           "--quiet", "--pinentry-mode",
                             "loopback", "--passphrase-fd", "0",       "--no-symkey-cache"};
    auto runGpg = [&](const QStringList &arguments, QByteArray *output) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(gpg, common + arguments);
        process.write(kPassword.toUtf8() + '\n');
        // The newline ends the password, and closing the channel tells gpg that no more input
        // follows.
        process.closeWriteChannel();
        // waitForFinished is also false when gpg could not start or ran past two minutes.
        if (!process.waitForFinished(120000) || process.exitCode() != 0)
            Fail("gpg failed");
        if (output)
            *output = process.readAllStandardOutput();
    };
    std::vector<double> encrypt, decrypt;
    for (int round = 0; round < runs; ++round) {
        // Encryption writes the file that the decryption below reads, so the two cannot swap
        // places. Both times include starting the process.
        encrypt.push_back(Seconds([&] {
            runGpg({"--symmetric", "-o", gpgPath, plainPath}, nullptr);
        }));
        QByteArray back;
        decrypt.push_back(Seconds([&] { runGpg({"--decrypt", gpgPath}, &back); }));
        if (back != text.toUtf8())
            Fail("gpg --decrypt gave another text");
    }
    std::printf("  gpg --symmetric %.1f ms, --decrypt %.1f ms, stored %.2f MB (compressed)\n\n",
                Median(encrypt) * 1e3, Median(decrypt) * 1e3, FileSize(gpgPath) / 1e6);
    QProcess kill;
    // With the same GNUPGHOME the command reaches the agent started for the temporary home, not
    // the user's own. Left running, it would outlive that directory.
    kill.setProcessEnvironment(environment);
    kill.start(QStringLiteral("gpgconf"), {"--kill", "gpg-agent"});
    kill.waitForFinished(10000);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is no number, which becomes one run, so the medians always have a
    // value to work on.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    NoBoxes boxes;
    // Declared after `boxes` and so destroyed before it; it has to be in place before the first
    // vault is made.
    ScopedDialogService install(&boxes);
    QTemporaryDir dir;
    if (!dir.isValid())
        Fail("no temporary directory");
    UnlockFigures(runs);
    LoginFigures(runs, dir.path());
    // Each round writes 20 documents into a new vault, so the rounds are capped: the default 7
    // becomes 5.
    ConversionFigures(std::min(runs, 5), dir.path());
    // The sizes are counted in characters: 1 << 20 is 1,048,576 and 10 << 20 is 10,485,760.
    CompareFormats(QStringLiteral("1 MB"), 1 << 20, runs, dir.path());
    CompareFormats(QStringLiteral("10 MB"), 10 << 20, runs, dir.path());
    return 0;
}
