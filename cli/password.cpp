// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "password.h"

#include "console.h"
#include "core/report/messages.h"

#include <QByteArray>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace vornak::cli {
namespace {

// Bytes read from standard input past the last line taken.
QByteArray &Pending() {
    static QByteArray pending;
    return pending;
}

// Reads one chunk onto Pending(); 0 at the end of the input, -1 on failure.
ssize_t ReadChunk(qsizetype chunk) {
    QByteArray &pending = Pending();
    const qsizetype before = pending.size();
    if (pending.capacity() < before + chunk)
        pending.reserve(
            std::max(2 * pending.capacity(), before + chunk)); // a 10 MB text: few copies
    pending.resize(before + chunk);
    ssize_t got;
    do
        got = ::read(STDIN_FILENO, pending.data() + before, static_cast<size_t>(chunk));
    while (got < 0 && errno == EINTR);
    pending.resize(before + (got > 0 ? got : 0));
    return got;
}

// The terminal's settings while the echo is off, for the signal handlers:
// an interrupted or stopped prompt must not leave the user's terminal mute,
// nor show the password typed after it goes on.
struct termios g_saved;
struct termios g_quiet;
volatile sig_atomic_t g_echoOff = 0;
int g_promptFd = -1;
const char *g_prompt = nullptr;
size_t g_promptSize = 0;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kStoppingSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

// Writes to the terminal from a signal handler, even from the background.
void SetTerminal(const struct termios &settings) {
    sigset_t ttou, previous;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &previous);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &settings);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void RestoreAndRaise(int signal) {
    if (g_echoOff)
        SetTerminal(g_saved);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Ctrl+Z: the echo comes back for the shell, the process stops as usual;
// when it goes on (fg) the echo goes off again and the prompt is repeated.
void RestoreAndStop(int signal) {
    const int saved = errno;
    if (g_echoOff)
        SetTerminal(g_saved);
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    struct sigaction ours {};
    sigaction(signal, &plain, &ours);
    sigset_t just;
    sigemptyset(&just);
    sigaddset(&just, signal);
    sigprocmask(SIG_UNBLOCK, &just, nullptr);
    raise(signal); // stops here until SIGCONT
    sigaction(signal, &ours, nullptr);
    if (g_echoOff) {
        SetTerminal(g_quiet);
        if (g_prompt && g_promptFd >= 0) {
            ssize_t ignored = ::write(g_promptFd, "\n", 1);
            ignored = ::write(g_promptFd, g_prompt, g_promptSize);
            (void)ignored;
        }
    }
    errno = saved;
}

class EchoOff {
public:
    EchoOff(int promptFd, const QByteArray &prompt) {
        if (tcgetattr(STDIN_FILENO, &g_saved) != 0)
            return;
        g_promptFd = promptFd;
        g_prompt = prompt.constData();
        g_promptSize = size_t(prompt.size());
        for (int s : kEndingSignals)
            std::signal(s, RestoreAndRaise);
        struct sigaction stop {};
        stop.sa_handler = RestoreAndStop;
        sigemptyset(&stop.sa_mask);
        stop.sa_flags = SA_RESTART;
        for (int s : kStoppingSignals)
            sigaction(s, &stop, nullptr);
        g_quiet = g_saved;
        g_quiet.c_lflag &= ~tcflag_t(ECHO);
        g_quiet.c_lflag |= ICANON;
        g_echoOff = tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_quiet) == 0;
    }
    ~EchoOff() {
        // Whatever was typed after the password (a text to import) stays.
        if (g_echoOff)
            tcsetattr(STDIN_FILENO, TCSADRAIN, &g_saved);
        g_echoOff = 0;
        for (int s : kEndingSignals)
            std::signal(s, SIG_DFL);
        for (int s : kStoppingSignals)
            std::signal(s, SIG_DFL);
        g_prompt = nullptr;
        g_promptFd = -1;
    }
    EchoOff(const EchoOff &) = delete;
    EchoOff &operator=(const EchoOff &) = delete;
};

// One line from standard input: its bytes without the LF, or nothing when the
// input ended before any byte.
std::optional<QByteArray> TakeLine() {
    QByteArray &pending = Pending();
    qsizetype searched = 0;
    for (;;) {
        const qsizetype lf = pending.indexOf('\n', searched);
        if (lf >= 0) {
            QByteArray line = pending.left(lf);
            std::memset(pending.data(), 0, static_cast<size_t>(lf + 1));
            pending.remove(0, lf + 1);
            return line;
        }
        searched = pending.size();
        // Small reads: whatever follows the line may be the text to import,
        // and a terminal gives one line a read anyway.
        const ssize_t got = ReadChunk(4096);
        if (got <= 0) {
            if (pending.isEmpty())
                return std::nullopt;
            // A copy of its own: the buffer read into is wiped.
            QByteArray line(pending.constData(), pending.size());
            WipeBytes(pending);
            return line;
        }
    }
}

// The encoding of the user's locale, by the name the system gives it.
QByteArray LocaleEncoding() {
    static const QByteArray encoding = [] {
        std::setlocale(LC_CTYPE, "");
        QByteArray name = nl_langinfo(CODESET);
        // The bare C locale says ASCII, where terminals type UTF-8.
        if (name.isEmpty() || name == "ANSI_X3.4-1968" || name == "ASCII")
            name = "UTF-8";
        return name;
    }();
    return encoding;
}

std::optional<QString> Decode(const QByteArray &line) {
    // Stateless: a sequence cut at the end of the line is an error too.
    QStringDecoder decoder(LocaleEncoding().constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(line);
    if (decoder.hasError()) {
        WipeString(text);
        return std::nullopt;
    }
    return text;
}

} // namespace

QString UndecodablePasswordText() {
    return text::PasswordOutsideTerminalEncoding(QString::fromLatin1(LocaleEncoding()));
}

TypedPassword AskPassword(const QString &prompt) {
    std::optional<QByteArray> line;
    if (isatty(STDIN_FILENO)) {
        // The prompt goes to the terminal itself, so it shows even when
        // standard error is sent to a file.
        const int terminal = ::open("/dev/tty", O_WRONLY | O_CLOEXEC);
        const int out = terminal >= 0 ? terminal : STDERR_FILENO;
        {
            const QByteArray shown = prompt.toUtf8();
            EchoOff quiet(out, shown); // before the prompt: whoever sees it may type at once
            WriteAll(out, shown);
            line = TakeLine();
        }
        WriteAll(out, "\n", 1); // the Enter the terminal did not echo
        if (terminal >= 0)
            ::close(terminal);
    } else {
        line = TakeLine();
    }
    if (!line)
        return {};
    if (line->endsWith('\r'))
        line->chop(1);
    std::optional<QString> password = Decode(*line);
    WipeBytes(*line);
    if (!password)
        return {true, false, SecretText()};
    return {true, true, SecretText(std::move(*password))};
}

Result<QByteArray> ReadRestOfInput() {
    for (;;) {
        const ssize_t got = ReadChunk(qsizetype(1) << 20);
        if (got == 0)
            break;
        if (got < 0)
            return Outcome::failed(Fault::ReadFailed, SystemErrorText(errno), errno);
    }
    QByteArray bytes = std::move(Pending());
    Pending() = QByteArray();
    return Result<QByteArray>(std::move(bytes));
}

QByteArray TakeReadAhead() {
    return std::exchange(Pending(), QByteArray());
}

} // namespace vornak::cli
