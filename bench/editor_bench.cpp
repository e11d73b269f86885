// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Timings of the windows on large inputs, each beside its floor measured in
// the same run, the two sides alternating round by round:
// - opening and saving a document of 1 MB of text, against the bare cipher
//   and a bare text document of the same lines;
// - one keystroke in that document, against one in a document of one line;
// - the login screen with 1,000 to 100,000 documents against an empty vault,
//   and the list after the password (its first names, and all of them).
// Runs on whatever platform Qt is given (offscreen when there is no display,
// the X server of DISPLAY otherwise: QT_QPA_PLATFORM=xcb under Xvfb). It
// prints medians with min and max and says of each target whether it is met;
// a miss is reported, never turned into a failing exit status.
#include "core/digit/fast_cipher.h"
#include "core/report/message_box.h"
#include "core/text/codepage.h"
#include "core/vault/document_format.h"
#include "core/vault/state.h"
#include "core/vault/vault_service.h"
#include "platform/file_list.h"
#include "windows/frmEditor.h"
#include "windows/frmMain.h"
#include "windows/frmStart.h"
#include "windows/session.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace vornak;

namespace {

// Any box means the measured path went wrong: said, and the figure dropped.
class NoBoxes final : public DialogService {
public:
    Answer messageBox(const QString &text, Buttons, Icon, const QString &) override {
        std::fprintf(stderr, "unexpected box: %s\n", qPrintable(text));
        ++shown;
        return Answer::Ok;
    }
    QString inputBox(const QString &prompt, const QString &, const QString &) override {
        std::fprintf(stderr, "unexpected input box: %s\n", qPrintable(prompt));
        ++shown;
        return QString();
    }
    int shown = 0;
};

// Seconds of the runs of one side.
struct Sample {
    std::vector<double> seconds;
    double median() const {
        std::vector<double> s = seconds;
        std::sort(s.begin(), s.end());
        return s.empty()      ? 0
               : s.size() % 2 ? s[s.size() / 2]
                              : (s[s.size() / 2 - 1] + s[s.size() / 2]) / 2;
    }
    double min() const { return *std::min_element(seconds.begin(), seconds.end()); }
    double max() const { return *std::max_element(seconds.begin(), seconds.end()); }
};

double Time(const std::function<void()> &work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

// `rounds` rounds, each running every side once in turn (each side's
// `setup` untimed before it), so drift in the machine's speed falls on all
// sides alike.
struct Side {
    std::function<void()> setup;
    std::function<void()> work;
};
std::vector<Sample> Alternate(int rounds, const std::vector<Side> &sides) {
    std::vector<Sample> samples(sides.size());
    for (int r = 0; r < rounds; ++r)
        for (size_t i = 0; i < sides.size(); ++i) {
            if (sides[i].setup)
                sides[i].setup();
            samples[i].seconds.push_back(Time(sides[i].work));
        }
    return samples;
}

// The median of the ratios of the two sides round by round.
double MedianRatio(const Sample &a, const Sample &b) {
    Sample ratios;
    for (size_t i = 0; i < a.seconds.size() && i < b.seconds.size(); ++i)
        ratios.seconds.push_back(a.seconds[i] / b.seconds[i]);
    return ratios.median();
}

void Line(const char *what, const Sample &s, double scale = 1e3, const char *unit = "ms") {
    std::printf("  %-46s %9.3f %s  (min %.3f, max %.3f)\n", what, s.median() * scale, unit,
                s.min() * scale, s.max() * scale);
}

void Target(const char *what, double value, double limit, const char *unit) {
    std::printf("  %-46s %9.3f %s  target at most %.2f %s: %s\n", what, value, unit, limit, unit,
                value <= limit ? "met" : "MISSED");
}

// About 1 MB of Russian text in lines of some 70 characters, or in
// paragraphs of some 700.
QString MegabyteOfText(int repeats) {
    QString line;
    for (int i = 0; i < repeats; ++i)
        line +=
            QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю. 012345678 ");
    line.chop(1);
    line += QStringLiteral("\r\n");
    QString text;
    text.reserve(1 << 20);
    while (text.size() + line.size() <= (1 << 20))
        text += line;
    return text;
}

bool WriteBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Typing: keystrokes in a batch, so each sample lies far above the clock's
// resolution; the time of one.
double Keystrokes(QPlainTextEdit *edit, int count) {
    return Time([&] {
               for (int i = 0; i < count; ++i) {
                   QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QStringLiteral("ж"),
                                       Qt::NoModifier);
                   edit->repaint();
               }
           }) /
           count;
}

void EditorFigures(const QString &password, NoBoxes &boxes) {
    QTemporaryDir dir;
    QTemporaryDir other; // the bare cipher writes here, out of the list
    const QString dataPath = dir.path() + QStringLiteral("/");
    const QString path = dataPath + QStringLiteral("big.vnk");
    Session session;
    State &state = session.vault().state();
    state.DataPath = dataPath;
    state.Password = password;
    frmStart &start = session.start();
    start.show();
    frmEditor &editor = session.editor();
    constexpr int kRounds = 7;
    // The bare digit form, as a save and an open use it under the editor.
    const auto digits = MakeDigitFormat(password);

    for (const auto &[shape, repeats] :
         {std::pair{"lines of 70 characters", 1}, std::pair{"paragraphs of 700 characters", 10}}) {
        const QByteArray plain = ToCodePage(MegabyteOfText(repeats));
        QByteArray stored;
        StoredFormEncoder(ToCodePage(password)).append(plain, stored);
        if (!WriteBytes(path, stored)) {
            std::printf("could not write %s: no editor figures\n", qPrintable(path));
            return;
        }
        start.ShowDocuments();
        std::printf("\nA document in %s: %lld bytes of text, %lld bytes stored\n", shape,
                    static_cast<long long>(plain.size()),
                    static_cast<long long>(QFile(path).size()));

        auto closeEditor = [&] {
            session.closeDocument(); // its text goes without a question
            editor.close();
            const auto found = start.File1->findItems(QStringLiteral("big.vnk"), Qt::MatchExactly);
            start.File1->setCurrentItem(found.value(0));
            QCoreApplication::processEvents();
        };
        std::unique_ptr<QTextDocument> bare;
        QString text = FromCodePage(plain);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const std::vector<Sample> open =
            Alternate(kRounds, {
                                   {{}, [&] { ReadWhole(*digits, path); }},
                                   // The floor under any load into a widget: the text document
                                   // alone, one block a line, with no widget, layout or undo.
                                   {[&] { bare.reset(); },
                                    [&] {
                                        bare = std::make_unique<QTextDocument>();
                                        bare->setUndoRedoEnabled(false);
                                        QTextCursor(bare.get()).insertText(text);
                                    }},
                                   // Until the editor has drawn the text: the user sees it.
                                   {closeEditor,
                                    [&] {
                                        start.Open();
                                        editor.repaint();
                                    }},
                               });
        const std::vector<Sample> save = Alternate(
            kRounds, {
                         {{}, [&] { digits->write(other.filePath("bare.vnk"), OnePiece(plain)); }},
                         {{}, [&] { editor.Save(); }},
                     });
        Sample floor;
        for (size_t i = 0; i < open[0].seconds.size(); ++i)
            floor.seconds.push_back(open[0].seconds[i] + open[1].seconds[i]);

        // One keystroke in the middle of the document, drawn, against one in
        // a document of a single line: the widget's own floor.
        QTextCursor middle = editor.Text1->textCursor();
        middle.setPosition(editor.Text1->document()->characterCount() / 2);
        editor.Text1->setTextCursor(middle);
        editor.Text1->setFocus();
        QPlainTextEdit small;
        small.resize(editor.Text1->size());
        small.setFont(editor.Text1->font());
        small.setPlainText(QStringLiteral("Одна строка"));
        small.show();
        small.setFocus();
        constexpr int kKeys = 100;
        Sample key, smallKey;
        for (int r = 0; r < 15; ++r) {
            smallKey.seconds.push_back(Keystrokes(&small, kKeys));
            key.seconds.push_back(Keystrokes(editor.Text1, kKeys));
        }
        small.hide();

        Line("bare read of the whole document", open[0]);
        Line("a bare text document of the same lines", open[1]);
        Line("Open into the editor, drawn", open[2]);
        Line("floor: bare read + bare text document", floor);
        Target("Open / floor (median of round ratios)", MedianRatio(open[2], floor), 2.0, "x");
        Target("Open", open[2].median() * 1e3, 300, "ms");
        Line("bare write of the document", save[0]);
        Line("Save from the editor", save[1]);
        Target("Save / bare write (median of round ratios)", MedianRatio(save[1], save[0]), 2.0,
               "x");
        std::printf("  keystrokes: %d samples of %d, drawn after each\n", int(key.seconds.size()),
                    kKeys);
        Line("floor: one keystroke in a one-line document", smallKey);
        Line("one keystroke in the 1 MB document", key);
        Target("one keystroke (a frame at 60 Hz is 16.7 ms)", key.median() * 1e3, 16.7, "ms");
        closeEditor();
    }
    if (boxes.shown)
        std::printf("  (%d unexpected boxes: the figures above are not to be trusted)\n",
                    boxes.shown);
}

// A vault of `count` documents (never saved ones: one empty line each) in a
// directory of its own, with its settings file.
struct Vault {
    std::unique_ptr<QTemporaryDir> root = std::make_unique<QTemporaryDir>();
    int count = 0;
    bool ok = false;
};

Vault MakeVault(int count, const QString &password) {
    Vault vault;
    vault.count = count;
    const QString data = vault.root->path() + QStringLiteral("/data/");
    if (!QDir().mkpath(data))
        return vault;
    State state;
    if (!VaultService(state, vault.root->filePath(kSettingsFile)).create(data, password).ok())
        return vault;
    for (int i = 0; i < count; ++i) {
        const QByteArray name =
            QFile::encodeName(data + QStringLiteral("материал %1.vnk").arg(i, 6, 10, QChar(u'0')));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || ::write(fd, "\r\n", 2) != 2 || ::close(fd) != 0)
            return vault;
    }
    vault.ok = true;
    return vault;
}

struct LoginRun {
    double window = 0; // the start-up sequence until the login screen is drawn
    double first = 0;  // the password accepted until the list shows names
    double all = 0;    // ... until every name is in the list
    int listed = 0;
};

LoginRun Login(const Vault &vault, const QString &password) {
    const int wanted = std::min(vault.count, 1);
    LoginRun run;
    const QString before = QDir::currentPath();
    QDir::setCurrent(vault.root->path());
    {
        Session session;
        run.window = Time([&] { session.startUp(); });
        QCoreApplication::processEvents();
        session.main().findChild<QLineEdit *>(QStringLiteral("txt"))->setText(password);
        FileList *list = session.start().File1;
        QElapsedTimer timer;
        timer.start();
        session.main().Start();
        while (list->count() < wanted && timer.elapsed() < 10000)
            QCoreApplication::processEvents();
        run.first = timer.nsecsElapsed() / 1e9;
        while (list->filling() && timer.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        run.all = timer.nsecsElapsed() / 1e9;
        run.listed = list->count();
    }
    QCoreApplication::processEvents();
    QDir::setCurrent(before);
    return run;
}

void LoginFigures(const QString &password) {
    std::printf("\nThe login screen and the list, by documents in the vault\n");
    std::vector<Vault> vaults;
    for (int count : {0, 1000, 10000, 100000}) {
        vaults.push_back(MakeVault(count, password));
        if (!vaults.back().ok) {
            std::printf("  could not make a vault of %d documents: no login figures\n", count);
            return;
        }
    }
    constexpr int kRounds = 7;
    std::vector<std::vector<LoginRun>> runs(vaults.size());
    for (int r = 0; r < kRounds; ++r)
        for (size_t v = 0; v < vaults.size(); ++v)
            runs[v].push_back(Login(vaults[v], password));
    auto sample = [](const std::vector<LoginRun> &rs, double LoginRun::*field) {
        Sample s;
        for (const LoginRun &run : rs)
            s.seconds.push_back(run.*field);
        return s;
    };
    const Sample empty = sample(runs[0], &LoginRun::window);
    for (size_t v = 0; v < vaults.size(); ++v) {
        const int count = vaults[v].count;
        std::printf(" %d documents (%d listed):\n", count, runs[v].back().listed);
        Line("login screen drawn", sample(runs[v], &LoginRun::window));
        Line("password to the first names in the list", sample(runs[v], &LoginRun::first));
        Line("password to every name in the list", sample(runs[v], &LoginRun::all));
        if (count == 0)
            continue;
        char what[80];
        std::snprintf(what, sizeof what, "login screen / empty vault's (%d)", count);
        Target(what, MedianRatio(sample(runs[v], &LoginRun::window), empty), 1.2, "x");
        std::snprintf(what, sizeof what, "first names after the password (%d)", count);
        Target(what, sample(runs[v], &LoginRun::first).median() * 1e3, 100, "ms");
    }
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    std::printf("Platform: %s\n", qPrintable(QGuiApplication::platformName()));
    NoBoxes boxes;
    ScopedDialogService install(&boxes);
    const QString password = QStringLiteral("Тайна 2026");
    const bool editorPart = !app.arguments().contains(QStringLiteral("--login-only"));
    const bool loginPart = !app.arguments().contains(QStringLiteral("--editor-only"));
    if (editorPart)
        EditorFigures(password, boxes);
    if (loginPart)
        LoginFigures(password);
    if (boxes.shown)
        std::printf("\n%d unexpected boxes were shown: some figures are not to be trusted\n",
                    boxes.shown);
    return 0;
}
