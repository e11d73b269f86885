// Timings of the document list and the editor on large inputs: opening and
// saving a document of 1 MB of text against the bare cipher, one keystroke
// in that document, and listing a data directory of 10,000 documents.
// Prints the medians and exits with 1 when a target is missed.
#include "core/codepage.h"
#include "core/cryptmod.h"
#include "core/messagebox.h"
#include "core/state.h"
#include "platform/file_list.h"
#include "windows/forms.h"
#include "windows/frmEditor.h"
#include "windows/frmStart.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace vornak;

namespace {

// Any box would mean the measured path went wrong.
class NoBoxes final : public DialogService {
public:
    Answer messageBox(const QString &text, Buttons, Icon, const QString &) override {
        std::fprintf(stderr, "unexpected box: %s\n", qPrintable(text));
        std::exit(2);
    }
    QString inputBox(const QString &prompt, const QString &, const QString &) override {
        std::fprintf(stderr, "unexpected input box: %s\n", qPrintable(prompt));
        std::exit(2);
    }
};

// Median wall time in seconds of `runs` runs of `work`, `setup` untimed before each.
double Median(int runs, const std::function<void()> &setup, const std::function<void()> &work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (setup)
            setup();
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e9);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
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

bool failed = false;

void Report(const char *what, double seconds, double limit) {
    const bool ok = seconds <= limit;
    failed |= !ok;
    std::printf("%-44s %9.4f s   (target <= %.3f s) %s\n", what, seconds, limit,
                ok ? "ok" : "MISSED");
}

void ReportRatio(const char *what, double ratio, double limit) {
    const bool ok = ratio <= limit;
    failed |= !ok;
    std::printf("%-44s %9.2f x   (target <= %.1f x) %s\n", what, ratio, limit,
                ok ? "ok" : "MISSED");
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    NoBoxes boxes;
    ScopedDialogService install(&boxes);
    QTemporaryDir dir;
    QTemporaryDir other; // the bare cipher writes here, out of the list
    const QString dataPath = dir.path() + QStringLiteral("/");
    const QString password = QStringLiteral("Тайна 2026");
    const QString path = dataPath + QStringLiteral("big.vnk");

    State state;
    state.DataPath = dataPath;
    state.Password = password;
    Forms forms(state);
    frmStart &start = forms.start();
    start.show();
    frmEditor &editor = forms.editor();
    constexpr int kRuns = 7;

    for (const auto &[shape, repeats] :
         {std::pair{"lines of 70 characters", 1}, std::pair{"paragraphs of 700 characters", 10}}) {
        const QByteArray plain = ToCodePage(MegabyteOfText(repeats));
        {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) ||
                file.write(EncipherToStoredForm(plain, ToCodePage(password))) < 0)
                return 2;
        }
        start.SetListDirectory(dir.path());
        std::printf("\ndocument in %s: %lld bytes of text, %lld bytes stored\n", shape,
                    static_cast<long long>(plain.size()),
                    static_cast<long long>(QFile(path).size()));

        const double decipher = Median(kRuns, {}, [&] { DecipherText(path, password); });
        auto closeEditor = [&] {
            editor.MarkUnchanged();
            editor.close();
            const auto found = start.File1->findItems(QStringLiteral("big.vnk"), Qt::MatchExactly);
            start.File1->setCurrentItem(found.value(0));
            QCoreApplication::processEvents();
        };
        // Until the editor has drawn the text: the user sees the document.
        const double open = Median(kRuns, closeEditor, [&] {
            start.Open();
            editor.repaint();
        });
        // The text widget's own share: building its document from the text.
        const QString shown = editor.Text1->toPlainText();
        QPlainTextEdit widget;
        const double build = Median(kRuns, {}, [&] { widget.setPlainText(shown); });
        // The floor under any load into the widget: the text document alone,
        // one block a line, with no widget, layout or undo.
        std::unique_ptr<QTextDocument> bare;
        const double floor = Median(
            kRuns, [&] { bare.reset(); },
            [&] {
                bare = std::make_unique<QTextDocument>();
                bare->setUndoRedoEnabled(false);
                QTextCursor(bare.get()).insertText(shown);
            });
        const double encipher =
            Median(kRuns, {}, [&] { EncipherBytes(plain, password, other.filePath("bare.vnk")); });
        const double save = Median(kRuns, {}, [&] { editor.Save(); });

        // One keystroke in the middle of the document, drawn.
        QTextCursor middle = editor.Text1->textCursor();
        middle.setPosition(editor.Text1->document()->characterCount() / 2);
        editor.Text1->setTextCursor(middle);
        editor.Text1->setFocus();
        const double key = Median(51, {}, [&] {
            QTest::sendKeyEvent(QTest::Click, editor.Text1, Qt::Key_unknown, QStringLiteral("ж"),
                                Qt::NoModifier);
            editor.Text1->repaint();
        });

        Report("bare DecipherText of the document", decipher, 0.3);
        Report("Open into the editor", open, 0.3);
        ReportRatio("Open / DecipherText", open / decipher, 2.0);
        std::printf("%-44s %9.4f s   (the text widget alone, for reference)\n",
                    "  of which building the widget's document", build);
        std::printf("%-44s %9.4f s   (%.2f x with the cipher: the floor of any load)\n",
                    "  a bare text document of the same lines", floor,
                    (decipher + floor) / decipher);
        Report("bare EncipherBytes of the text", encipher, 0.3);
        Report("Save from the editor", save, 0.3);
        ReportRatio("Save / EncipherBytes", save / encipher, 2.0);
        Report("one keystroke in the 1 MB document", key, 0.02);
        closeEditor();
    }

    // 10,000 documents.
    QTemporaryDir many;
    for (int i = 0; i < 10000; ++i) {
        QFile file(
            many.filePath(QStringLiteral("материал %1.vnk").arg(i, 5, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly))
            return 2;
    }
    const double listing = Median(kRuns, {}, [&] {
        start.SetListDirectory(many.path());
        start.File1->repaint();
    });
    std::printf("\n");
    Report("listing 10,000 documents", listing, 0.5);
    std::printf("listed: %d names\n", start.File1->count());
    return failed ? 1 : 0;
}
