#include "password.h"

#include "console.h"

#include <QByteArray>

#include <algorithm>
#include <utility>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace vornak::cli {
namespace {

// Bytes read from standard input past the last line taken.
QByteArray &Pending() {
    static QByteArray pending;
    return pending;
}

void Wipe(QByteArray &bytes) {
    // volatile so the compiler keeps the stores to memory about to be freed.
    volatile char *p = bytes.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        p[i] = 0;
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

// The terminal's settings while the echo is off, for the signal handler:
// an interrupted prompt must not leave the user's terminal mute.
struct termios g_saved;
volatile sig_atomic_t g_echoOff = 0;

void RestoreAndRaise(int signal) {
    if (g_echoOff)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

class EchoOff {
public:
    EchoOff() {
        if (tcgetattr(STDIN_FILENO, &g_saved) != 0)
            return;
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            std::signal(s, RestoreAndRaise);
        struct termios quiet = g_saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        quiet.c_lflag |= ICANON;
        g_echoOff = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff() {
        // Whatever was typed after the password (a text to import) stays.
        if (g_echoOff)
            tcsetattr(STDIN_FILENO, TCSADRAIN, &g_saved);
        g_echoOff = 0;
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            std::signal(s, SIG_DFL);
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
            QByteArray line = pending;
            Wipe(pending);
            pending.clear();
            return line;
        }
    }
}

} // namespace

std::optional<QString> AskPassword(const QString &prompt) {
    std::optional<QByteArray> line;
    if (isatty(STDIN_FILENO)) {
        // The prompt goes to the terminal itself, so it shows even when
        // standard error is sent to a file.
        const int terminal = ::open("/dev/tty", O_WRONLY | O_CLOEXEC);
        const int out = terminal >= 0 ? terminal : STDERR_FILENO;
        {
            EchoOff quiet; // before the prompt: whoever sees it may type at once
            WriteAll(out, prompt.toUtf8());
            line = TakeLine();
        }
        WriteAll(out, "\n", 1); // the Enter the terminal did not echo
        if (terminal >= 0)
            ::close(terminal);
    } else {
        line = TakeLine();
    }
    if (!line)
        return std::nullopt;
    if (line->endsWith('\r'))
        line->chop(1);
    QString password = QString::fromUtf8(*line);
    Wipe(*line);
    return password;
}

ReadResult ReadRestOfInput() {
    for (;;) {
        const ssize_t got = ReadChunk(qsizetype(1) << 20);
        if (got == 0)
            break;
        if (got < 0)
            return {false, {}, QString::fromLocal8Bit(std::strerror(errno))};
    }
    QByteArray bytes = std::move(Pending());
    Pending() = QByteArray();
    return {true, std::move(bytes), QString()};
}

QByteArray TakeReadAhead() {
    return std::exchange(Pending(), QByteArray());
}

} // namespace vornak::cli
