// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The editor: saving, printing, export and import, the date and time, font
// sizes, help, line breaks, its layout and its closing question.
#include "document_session.h"

#include "core/files/file_io.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace vornak;
using namespace vornak::test;

namespace {

const QString kUnsaved = QStringLiteral("Текущая работа не сохранена. Сохранить сейчас?");

// A session with document "a.vnk" holding `text` open in the editor.
struct DocumentInEditor : DocumentSession {
    explicit DocumentInEditor(const QString &text = QStringLiteral("первая\r\nвторая"),
                              const QString &password = FixturePassword())
        : DocumentSession(password.isEmpty() ? QStringLiteral("x") : password) {
        store("a.vnk", text);
        state.Password = SecretText::copyOf(password);
        select("a.vnk");
        start().Open();
    }
};

} // namespace

class EditorTest : public QObject {
    Q_OBJECT
private slots:
    // A document deleted by another program (or a sync engine) since it was
    // opened is written back only when the user says so ("Да" by default);
    // then the list shows it again.
    void aSaveOfADocumentDeletedElsewhereAsks() {
        DocumentInEditor s;
        QVERIFY(QFile::remove(s.doc("a.vnk")));
        s.list().refresh();
        QVERIFY(s.names().isEmpty());
        s.editor().SetText("снова");
        s.dialogs.answer(Answer::No);
        QVERIFY(!s.editor().Save());
        const ShownBox asked = s.dialogs.take().value(0);
        QCOMPARE(asked.text, "Материал удален с диска (другой программой или синхронизацией). "
                             "Сохранить его снова?");
        QCOMPARE(asked.buttons, Buttons::YesNo);
        QCOMPARE(DefaultAnswer(asked.buttons), Answer::Yes);
        QCOMPARE(asked.title, "Vornak Editor");
        QVERIFY(!QFile::exists(s.doc("a.vnk")));
        QVERIFY(s.session->documentChanged());
        QCOMPARE(s.editor().Text(), "снова");
        s.dialogs.answer(Answer::Yes);
        QVERIFY(s.editor().Save());
        QCOMPARE(s.dialogs.take().size(), 1);
        QCOMPARE(s.names(), QStringList{"a.vnk"});
        QCOMPARE(s.storedText("a.vnk"), "снова");
        // Saved: from now on it is the document's own file again.
        s.editor().SetText("ещё");
        QVERIFY(s.editor().Save());
        QCOMPARE(s.dialogs.take().size(), 0);
    }

    void init() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void controlsAndMenus() {
        DocumentInEditor s;
        frmEditor &w = s.editor();
        QCOMPARE(w.windowTitle(), "Vornak: a.vnk");
        QCOMPARE(w.centralWidget()->size(), QSize(517, 323));
        // The inner area opens 1605 twips from the left, 2715 from the top.
        QCOMPARE(w.centralWidget()->mapToGlobal(QPoint(0, 0)), QPoint(107, 181));
        QCOMPARE(w.Text1->font().pointSize(), 10);
        QCOMPARE(w.Text1->palette().color(QPalette::Base), QColor("#FFE0C0"));
        QCOMPARE(w.cmdHide->toolTip(), "Нажмите, чтобы спрятать текст!");
        QCOMPARE(NextTabStop(w.Text1), w.cmdHide);
        QCOMPARE(w.Text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        const QList<std::tuple<const char *, QString, QString>> items{
            {"mnuItemSave", "Сохранить", "Ctrl+S"},
            {"mnuItemPrint", "Печать...", "Ctrl+P"},
            {"mnuItemPrintChoose", "Печать с выбором принтера...", ""},
            {"mnuItemPrintPdf", "Печать в PDF...", ""},
            {"mnuItemHistory", "Запоминать папку экспорта", ""},
            {"mnuItemExport", "Экспорт материала...", "Ctrl+E"},
            {"mnuItemImport", "Импорт файла...", "Ctrl+I"},
            {"mnuItemClose", "Закрыть", ""},
            {"mnuItemDate", "Дата и время", "Ctrl+D"},
            {"mnuItemFont0", "Шрифт мелкий (8)", ""},
            {"mnuItemFont1", "Шрифт стандартный (10)", ""},
            {"mnuItemFont2", "Шрифт крупный (12)", ""},
            {"mnuItemHelp", "Кратко", "F1"},
            {"mnuItemFind", "Найти...", "Ctrl+F"},
            {"mnuItemFindNext", "Найти далее", "F3"},
            {"mnuItemReplace", "Заменить...", "Ctrl+H"},
            {"mnuItemSearchAll", "Поиск по всем материалам...", "Ctrl+Shift+F"}};
        for (const auto &[name, text, keys] : items) {
            const auto *action = w.findChild<QAction *>(name);
            QVERIFY2(action, name);
            QCOMPARE(action->text(), text);
            QCOMPARE(action->shortcut().toString(), keys);
        }
    }

    // What the rules are for, seen on the screen at several sizes: the
    // button lies along the bottom edge of the window's inner area, full
    // width as designed, the text box above it with a margin on its right.
    void resizeRules_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("first size") << QSize();
        QTest::newRow("large") << QSize(800, 600);
        QTest::newRow("wide and low") << QSize(1000, 200);
    }
    void resizeRules() {
        QFETCH(QSize, size);
        DocumentInEditor s;
        frmEditor &w = s.editor();
        if (size.isValid())
            w.resize(size);
        QTest::qWait(0);
        const QWidget *inner = w.centralWidget();
        const QRect area(inner->mapToGlobal(QPoint(0, 0)), inner->size());
        const QRect button(w.cmdHide->mapToGlobal(QPoint(0, 0)), w.cmdHide->size());
        const QRect text(w.Text1->mapToGlobal(QPoint(0, 0)), w.Text1->size());
        QVERIFY2(qAbs(button.bottom() - area.bottom()) <= 1,
                 qPrintable(QString("button ends at %1, the window at %2")
                                .arg(button.bottom())
                                .arg(area.bottom())));
        QCOMPARE(button.left(), area.left());
        QCOMPARE(text.topLeft(), area.topLeft());
        QVERIFY(text.bottom() < button.top());
        QVERIFY(text.right() < area.right());
        // 400 twips less than the outer width, whose frame adds 120.
        QVERIFY(qAbs((area.right() - text.right()) - TwipsToPixels(400 - 120)) <= 1);
    }
    void resizeRulesSkipWhatDoesNotFit() {
        DocumentInEditor s;
        frmEditor &w = s.editor();
        const int before = w.Text1->height();
        w.resize(300, 60);
        QTest::qWait(0);
        // Too small for the text box: its height stays, the rest still applies.
        QCOMPARE(w.Text1->height(), before);
        QVERIFY(w.Text1->width() < w.centralWidget()->width());
    }

    void typingMarksTheDocumentChanged() {
        DocumentInEditor s;
        QVERIFY(!s.session->documentChanged());
        QCOMPARE(s.editor().cmdHide->text(), "Скрыть сейчас");
        s.editor().mnuItemFont_Click(2); // no text change
        QVERIFY(!s.session->documentChanged());
        Type(s.editor().Text1, "ж");
        QVERIFY(s.session->documentChanged());
        QCOMPARE(s.editor().cmdHide->text(), "Скрыть сейчас (документ изменен)");
    }

    // The editor keeps a document's line ends as they are stored: a save
    // of the text as it was opened, or typed into, adds nothing at its end
    // and leaves bare LFs bare. A lone CR shows as a line end and is saved
    // as CR LF.
    void lineEndsSurviveTheEditor_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("no final break") << "а"
                                        << "а";
        QTest::newRow("final CR LF") << "а\r\n"
                                     << "а\r\n";
        QTest::newRow("lone CR") << "а\rб\r"
                                 << "а\r\nб\r\n";
        QTest::newRow("bare LFs") << "x\ny\n"
                                  << "x\ny\n";
        QTest::newRow("bare LF, then no final break") << "x\ny"
                                                      << "x\ny";
        QTest::newRow("empty lines") << "\r\n\r\n"
                                     << "\r\n\r\n";
        QTest::newRow("mixed") << "а\nб\r\nв"
                               << "а\nб\r\nв";
    }
    void lineEndsSurviveTheEditor() {
        QFETCH(QString, stored);
        QFETCH(QString, text);
        DocumentInEditor s(stored);
        QCOMPARE(s.editor().Text(), text);
        QVERIFY(!s.session->documentChanged());
        QVERIFY(s.editor().Save());
        QCOMPARE(s.storedText("a.vnk"), text);
        Type(s.editor().Text1, "z");
        QVERIFY(s.editor().Save());
        QCOMPARE(s.storedText("a.vnk"), "z" + text);
    }

    // A loaded text starts the editing afresh: the cursor at its start, moving
    // on as one types, and nothing before the first keystroke to undo, also
    // when an earlier document was edited in the same window.
    void openingCannotBeUndone() {
        DocumentInEditor s(QStringLiteral("первая\r\nвторая\r\nтретья"));
        QPlainTextEdit *box = s.editor().Text1;
        auto startsAfresh = [&] {
            QCOMPARE(box->textCursor().position(), 0);
            QVERIFY(!box->document()->isUndoAvailable());
            const QString loaded = s.editor().Text();
            Type(box, "жё");
            QCOMPARE(s.editor().Text(), "жё" + loaded);
            while (box->document()->isUndoAvailable())
                box->undo();
            QCOMPARE(s.editor().Text(), loaded);
        };
        startsAfresh();
        Type(box, "ё");
        s.dialogs.answer(Answer::No); // not saved
        QVERIFY(s.editor().close());
        s.dialogs.take();
        s.store("b.vnk", "другой\r\nтекст");
        s.select("b.vnk");
        s.start().Open();
        QCOMPARE(s.editor().Text(), "другой\r\nтекст");
        QVERIFY(!s.session->documentChanged());
        startsAfresh();
    }

    void lineBreaks() {
        DocumentInEditor s(QStringLiteral("юникс\nстрока\r\nвторая"));
        // The bare LF stays inside its line, shown as a break in the paragraph.
        QCOMPARE(s.editor().Text1->document()->blockCount(), 2);
        QCOMPARE(s.editor().Text(), "юникс\nстрока\r\nвторая");
        QTextCursor end = s.editor().Text1->textCursor();
        end.movePosition(QTextCursor::End);
        s.editor().Text1->setTextCursor(end);
        Type(s.editor().Text1, "\nа");
        QTest::keyClick(s.editor().Text1, Qt::Key_Return, Qt::ShiftModifier);
        Type(s.editor().Text1, "б");
        QVERIFY(s.editor().Save());
        // Every typed break is CR LF; the bare LF came back as it was.
        QCOMPARE(s.storedText("a.vnk"), "юникс\nстрока\r\nвторая\r\nа\r\nб");
    }

    void saveWithCharactersOutsideTheCodePage_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << "€日😀\r\nа日"
                             << "日😀" << int(Answer::Yes);
        QTest::newRow("no") << "日"
                            << "日" << int(Answer::No);
        QTest::newRow("more than ten") << "αβγδεζηθικλμ"
                                       << "αβγδεζηθικ…" << int(Answer::No);
    }
    void saveWithCharactersOutsideTheCodePage() {
        QFETCH(QString, typed);
        QFETCH(QString, listed);
        QFETCH(int, answer);
        DocumentInEditor s(QStringLiteral("было"));
        s.editor().SetText(typed);
        s.dialogs.answer(Answer(answer));
        QCOMPARE(s.editor().Save(), Answer(answer) == Answer::Yes);
        const ShownBox box = s.dialogs.take().first();
        QCOMPARE(box.text, "В тексте есть символы, которые нельзя сохранить: " + listed +
                               ". Они будут заменены знаком «?». Сохранить?");
        QCOMPARE(box.icon, Icon::Exclamation);
        // "Да" loses the characters: Enter answers "Нет".
        QCOMPARE(box.buttons, Buttons::YesNoDefaultNo);
        QCOMPARE(box.title, "Vornak Editor");
        if (Answer(answer) == Answer::Yes) {
            QCOMPARE(s.storedText("a.vnk"), "€??\r\nа?");
            // What the editor shows is what was stored, unchanged since; one
            // undo brings the characters back.
            QCOMPARE(s.editor().Text(), "€??\r\nа?");
            QVERIFY(!s.session->documentChanged());
            s.editor().Text1->undo();
            QCOMPARE(s.editor().Text(), typed);
        } else {
            QCOMPARE(s.storedText("a.vnk"), "было");
            QVERIFY(s.session->documentChanged());
        }
    }

    void saveFailures_data() {
        QTest::addColumn<bool>("missingDirectory"); // else no password (frozen)
        QTest::newRow("document in a missing directory") << true;
        QTest::newRow("no password") << false;
    }
    void saveFailures() {
        QFETCH(bool, missingDirectory);
        DocumentInEditor s;
        Type(s.editor().Text1, "новое ");
        if (missingDirectory) {
            s.state.DataPath += "missing/";
            s.dialogs.answer(Answer::Yes); // make the "deleted" document anew
        } else {
            s.state.Password.wipe();
        }
        QVERIFY(!s.editor().Save());
        s.state.DataPath = s.dir.dataPath();
        QStringList texts = s.dialogs.takeTexts();
        if (missingDirectory)
            texts.removeFirst();
        QCOMPARE(texts.size(), 2);
        QVERIFY(texts[0].startsWith("Ошибка при шифровании файла!"));
        QCOMPARE(texts[1], "Ошибка при сохранении файла!");
        QVERIFY(s.session->documentChanged());
        QCOMPARE(s.editor().cursor().shape(), Qt::ArrowCursor);
        s.state.Password = FixturePassword();
        QCOMPARE(s.storedText("a.vnk"), "первая\r\nвторая");
    }

    // Another program (a second copy, a sync tool) wrote the document after
    // it was opened: the save asks, and one answer keeps both texts.
    void saveAfterTheDocumentChangedOnDisk_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("replace it") << int(Answer::Yes);
        QTest::newRow("save under a new name") << int(Answer::No);
        QTest::newRow("do not save") << int(Answer::Cancel);
    }
    void saveAfterTheDocumentChangedOnDisk() {
        QFETCH(int, answer);
        DocumentInEditor s;
        s.store("a.vnk", "их текст"); // written behind the editor's back
        Type(s.editor().Text1, "мой ");
        s.dialogs.answer(Answer(answer));
        if (Answer(answer) == Answer::No)
            s.dialogs.answerInput("a (копия)");
        QCOMPARE(s.editor().Save(), Answer(answer) != Answer::Cancel);
        const QList<ShownBox> shown = s.dialogs.take();
        QCOMPARE(shown[0].text,
                 "Материал a.vnk изменен на диске после того, как вы его открыли или сохранили: "
                 "его записала другая программа. Заменить его вашим текстом?\r\n\r\n«Да» - "
                 "заменить, «Нет» - сохранить ваш текст под новым именем и оставить оба, «Отмена» "
                 "- не сохранять.");
        QCOMPARE(shown[0].buttons, Buttons::YesNoCancelDefaultNo); // Enter keeps both
        const QString mine = "мой первая\r\nвторая";
        switch (Answer(answer)) {
        case Answer::Yes:
            QCOMPARE(shown.size(), 1);
            QCOMPARE(s.storedText("a.vnk"), mine);
            break;
        case Answer::No:
            QCOMPARE(shown.size(), 2);
            QCOMPARE(shown[1].kind, ShownBox::Input);
            QCOMPARE(shown[1].defaultText, "a (копия)");
            QCOMPARE(s.storedText("a.vnk"), "их текст");
            QCOMPARE(s.storedText("a (копия).vnk"), mine);
            QCOMPARE(s.session->document().name, QStringLiteral("a (копия).vnk"));
            QCOMPARE(s.editor().windowTitle(), "Vornak: a (копия).vnk");
            QCOMPARE(s.names(), (QStringList{"a (копия).vnk", "a.vnk"}));
            break;
        default:
            QCOMPARE(shown.size(), 1);
            QCOMPARE(s.storedText("a.vnk"), "их текст");
            QVERIFY(s.session->documentChanged());
            return;
        }
        QVERIFY(!s.session->documentChanged());
        // Saved again, nothing has changed since: no question.
        Type(s.editor().Text1, "ещё ");
        QVERIFY(s.editor().Save());
        QCOMPARE(s.dialogs.take().size(), 0);
    }

    // A rewrite in place that keeps the size and puts the modification time
    // back (as cp -p does) is a change as well: the save still asks.
    void saveAfterARewriteThatKeepsSizeAndTime() {
        DocumentInEditor s;
        const QByteArray path = QFile::encodeName(s.doc("a.vnk"));
        struct stat before;
        QVERIFY(stat(path.constData(), &before) == 0);
        QTest::qWait(50); // past a tick of the clock that stamps the file
        // The same bytes in another order: a stored text of the same size.
        const QByteArray theirs = DigitLines(ToCodePage("вторая\r\nпервая"), s.password);
        QFile file(s.doc("a.vnk"));
        QVERIFY(file.open(QIODevice::WriteOnly)); // the same file, truncated
        QCOMPARE(file.write(theirs), qint64(before.st_size));
        file.close();
        const timespec times[2] = {before.st_atim, before.st_mtim};
        QVERIFY(utimensat(AT_FDCWD, path.constData(), times, 0) == 0);
        struct stat after;
        QVERIFY(stat(path.constData(), &after) == 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

        Type(s.editor().Text1, "мой ");
        s.dialogs.answer(Answer::Cancel);
        QVERIFY(!s.editor().Save());
        QVERIFY(s.dialogs.takeTexts().first().startsWith("Материал a.vnk изменен на диске"));
        QCOMPARE(s.storedText("a.vnk"), "вторая\r\nпервая");
    }

    void anEmptyTextSavesAsZeroBytes() {
        DocumentInEditor s;
        s.editor().SetText(QString());
        QVERIFY(s.editor().Save());
        QCOMPARE(ReadBytes(s.doc("a.vnk")), QByteArray());
    }

    void aLongTextSavesWhole() {
        DocumentInEditor s;
        const QString text = QString(40000, QChar(0x0416)) + "\r\nконец";
        s.editor().SetText(text);
        QVERIFY(s.editor().Save());
        QCOMPARE(s.storedText("a.vnk"), text);
    }

    void closing_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("closes");
        QTest::newRow("yes saves") << int(Answer::Yes) << "новое первая\r\nвторая" << true;
        QTest::newRow("no keeps the file") << int(Answer::No) << "первая\r\nвторая" << true;
        QTest::newRow("cancel keeps the window")
            << int(Answer::Cancel) << "первая\r\nвторая" << false;
    }
    void closing() {
        QFETCH(int, answer);
        QFETCH(QString, stored);
        QFETCH(bool, closes);
        DocumentInEditor s;
        Type(s.editor().Text1, "новое ");
        s.dialogs.answer(Answer(answer));
        Trigger(&s.editor(), "mnuItemClose");
        const ShownBox box = s.dialogs.take().first();
        QCOMPARE(box.text, kUnsaved);
        QCOMPARE(box.icon, Icon::Question);
        QCOMPARE(box.buttons, Buttons::YesNoCancel);
        QCOMPARE(box.title, "Служба безопасности");
        QCOMPARE(s.storedText("a.vnk"), stored);
        QCOMPARE(s.editor().isVisible(), !closes);
        QCOMPARE(s.session->hasDocument(), !closes);
        if (!closes)
            QCOMPARE(s.editor().Text(), "новое первая\r\nвторая");
        // Closed, the window is done with the document: no second question.
        if (closes)
            QVERIFY(s.editor().close());
    }

    void aFailedSaveKeepsTheWindowOpen() {
        DocumentInEditor s;
        Type(s.editor().Text1, "новое ");
        s.state.Password.wipe();
        s.dialogs.answer(Answer::Yes);
        QVERIFY(!s.editor().close());
        const QStringList texts = s.dialogs.takeTexts();
        QCOMPARE(texts.size(), 3);
        QCOMPARE(texts[2], "Ошибка при сохранении файла!");
        QVERIFY(s.editor().isVisible());
        QVERIFY(s.session->hasDocument());
        QCOMPARE(s.session->document().name, QStringLiteral("a.vnk"));
        QCOMPARE(s.editor().Text(), "новое первая\r\nвторая");
        s.dialogs.answer(Answer::No);
        QVERIFY(s.editor().close());
        s.dialogs.take();
    }

    void printAsksFirst_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("ok") << int(Answer::Ok);
        QTest::newRow("cancel") << int(Answer::Cancel);
    }
    void printAsksFirst() {
        QFETCH(int, answer);
        DocumentInEditor s(QStringLiteral("печать\r\nтекста"));
        s.dialogs.answer(Answer(answer));
        Trigger(&s.editor(), "mnuItemPrint");
        const ShownBox box = s.dialogs.take().first();
        QCOMPARE(box.text, "Приведите в готовое состояние принтер и нажмите кнопку OK");
        QCOMPARE(box.buttons, Buttons::OkCancel);
        QCOMPARE(box.icon, Icon::None);
        QCOMPARE(box.title, "Печать Vornak");
        if (Answer(answer) == Answer::Ok)
            QCOMPARE(s.printer.printed, QStringList{"печать\r\nтекста\r\n"});
        else
            QVERIFY(s.printer.printed.isEmpty());
    }

    // The same pages on a printer chosen in the print dialog, or into a PDF
    // file named in a file dialog; cancelled, nothing is printed.
    void printOnAChosenPrinterOrIntoAPdf() {
        DocumentInEditor s(QStringLiteral("печать\r\nтекста"));
        static QStringList chosenPrinted;
        chosenPrinted.clear();
        struct Chosen final : PrintBackend {
            QString body;
            bool printBody(const QString &text, QString &) override {
                body = text;
                return true;
            }
            bool endDocument(QString &) override {
                chosenPrinted << body;
                return true;
            }
            void abortDocument() override {}
        };
        bool offered = false;
        SetPrinterChooser([&](QWidget *owner) -> std::unique_ptr<PrintBackend> {
            offered = owner == &s.editor();
            return offered ? std::make_unique<Chosen>() : nullptr;
        });
        Trigger(&s.editor(), "mnuItemPrintChoose");
        QVERIFY(offered);
        QCOMPARE(chosenPrinted, QStringList{"печать\r\nтекста\r\n"});
        QVERIFY(s.printer.printed.isEmpty()); // not the default printer
        SetPrinterChooser([](QWidget *) { return std::unique_ptr<PrintBackend>(); });
        Trigger(&s.editor(), "mnuItemPrintChoose");
        QCOMPARE(chosenPrinted.size(), 1);
        SetPrinterChooser(nullptr);

        const QString pdf = s.dir.file("a.pdf");
        s.files.choose(pdf);
        Trigger(&s.editor(), "mnuItemPrintPdf");
        QCOMPARE(s.files.requests.last().title, "Печать в PDF");
        QCOMPARE(s.files.requests.last().more.suggestedName, "a.pdf");
        QCOMPARE(s.files.requests.last().filters[0].pattern, "*.pdf");
        QVERIFY(ReadBytes(pdf).startsWith("%PDF-"));
        QVERIFY(s.dialogs.take().isEmpty());
        s.files.choose(QString());
        Trigger(&s.editor(), "mnuItemPrintPdf");
        QVERIFY(s.printer.printed.isEmpty());
    }

    void exportWritesThePlainText() {
        const QString text = QStringLiteral("Экспорт ё\r\nюникс\nконец");
        DocumentInEditor s(text);
        const QString path = s.dir.file("out.txt");
        WriteBytes(path, QByteArray(500, 'z')); // a longer file is replaced whole
        // Asked first; "Нет" (also Enter's answer) leaves the file as it was.
        s.files.choose(path);
        s.dialogs.answer(Answer::No);
        Trigger(&s.editor(), "mnuItemExport");
        const ShownBox asked = s.dialogs.take().first();
        QCOMPARE(asked.text, "Файл out.txt уже существует. Заменить его?");
        QCOMPARE(asked.buttons, Buttons::YesNoDefaultNo);
        QCOMPARE(asked.title, "Экспорт файла");
        QCOMPARE(ReadBytes(path), QByteArray(500, 'z'));
        s.files.requests.clear();
        s.files.choose(path);
        s.dialogs.answer(Answer::Yes);
        Trigger(&s.editor(), "mnuItemExport");
        s.dialogs.take();
        QCOMPARE(ReadBytes(path), ToCodePage(text));
        const auto request = s.files.requests.first();
        QVERIFY(request.save);
        QCOMPARE(request.owner, &s.editor());
        QCOMPARE(request.title, "Экспорт файла");
        QCOMPARE(request.defaultExtension, "*.*");
        QCOMPARE(request.filters.size(), 2);
        QCOMPARE(request.filters[0].label, "Текстовые файлы");
        QCOMPARE(request.filters[0].pattern, "*.txt");
        QCOMPARE(request.filters[1].label, "Все файлы");
        QCOMPARE(request.filters[1].pattern, "*.*");
        QCOMPARE(request.more.suggestedName, "a.txt");
        QCOMPARE(request.more.choiceLabel, "Кодировка:");
        // A document of the old kind: its own code page first.
        QCOMPARE(request.more.choices, (QStringList{"Windows-1251", "UTF-8"}));
        QVERIFY(!s.session->documentChanged());

        s.files.choose(QString()); // cancel
        Trigger(&s.editor(), "mnuItemExport");
        s.files.choose(s.dir.file("missing/out.txt"));
        Trigger(&s.editor(), "mnuItemExport");
        const ShownBox box = s.dialogs.take().first();
        // With the system's reason, as vornak-cli gives it.
        QCOMPARE(box.text, "Ошибка при записи файла. Возможно, имя неверное или текст слишком "
                           "большой.\r\n\r\n" +
                               s.dir.file("missing/out.txt") + ": " + SystemErrorText(ENOENT));
        QCOMPARE(box.icon, Icon::Exclamation);
        QCOMPARE(box.title, "Запись файла");
    }

    // UTF-8 when chosen, every character kept; the next dialog opens in the
    // folder of the last export, kept in vornak.ini once history is allowed.
    void exportEncodingAndFolder() {
        const QString text = QStringLiteral("Цена 100 ₽\r\nёлка");
        DocumentInEditor s;
        s.editor().SetText(text);
        QDir().mkdir("out");
        s.files.choose(s.dir.file("out/a.txt"), 1); // UTF-8
        Trigger(&s.editor(), "mnuItemExport");
        QCOMPARE(ReadBytes(s.dir.file("out/a.txt")), text.toUtf8());
        QVERIFY(s.files.requests.first().more.folder != QDir::currentPath());
        s.files.choose(QString());
        Trigger(&s.editor(), "mnuItemExport");
        QCOMPARE(s.files.requests.last().more.folder, s.dir.file("out"));
        QVERIFY(!ReadBytes("vornak.ini").contains("exportdir"));

        Trigger(&s.editor(), "mnuItemHistory");
        QVERIFY(s.editor().mnuItemHistory->isChecked());
        s.files.choose(s.dir.file("b.txt"), 0); // Windows-1251: "₽" is asked about
        s.dialogs.answer(Answer::Yes);
        Trigger(&s.editor(), "mnuItemExport");
        s.dialogs.take();
        QCOMPARE(ReadBytes(s.dir.file("b.txt")), ToCodePage(text));
        QVERIFY(ReadBytes("vornak.ini").contains(("exportdir=" + s.dir.path()).toUtf8()));
        Trigger(&s.editor(), "mnuItemHistory"); // off again: the folder is forgotten
        QVERIFY(!ReadBytes("vornak.ini").contains(("exportdir=" + s.dir.path()).toUtf8()));
    }

    void exportAsksAboutCharactersOutsideTheCodePage() {
        DocumentInEditor s;
        s.editor().SetText("日本");
        const QString path = s.dir.file("out.txt");
        s.files.choose(path);
        s.dialogs.answer(Answer::No);
        Trigger(&s.editor(), "mnuItemExport");
        QVERIFY(s.dialogs.take().first().text.contains("日本"));
        QVERIFY(!QFile::exists(path));
        s.files.choose(path);
        s.dialogs.answer(Answer::Yes);
        Trigger(&s.editor(), "mnuItemExport");
        s.dialogs.take();
        QCOMPARE(ReadBytes(path), QByteArray("??"));
    }

    // A device node or a named pipe chosen for the export is written into,
    // never replaced by a file holding the plain text.
    void exportToADeviceOrAPipe() {
        DocumentInEditor s(QStringLiteral("тайный текст"));
        QString device = s.dir.file("null");
        if (mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            device = QStringLiteral("/dev/null"); // not root: the system's own
        const QString fifo = s.dir.file("pipe");
        QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);

        s.files.choose(device);
        Trigger(&s.editor(), "mnuItemExport");
        QCOMPARE(s.dialogs.take().size(), 0);
        s.files.choose(fifo); // nobody reads it: refused at once
        Trigger(&s.editor(), "mnuItemExport");
        QCOMPARE(s.dialogs.takeTexts(),
                 QStringList{"Ошибка при записи файла. Возможно, имя неверное или текст слишком "
                             "большой.\r\n\r\nИменованный канал " +
                             fifo + " никто не читает."});
        struct stat st;
        QVERIFY(stat(QFile::encodeName(device).constData(), &st) == 0 && S_ISCHR(st.st_mode));
        QVERIFY(stat(QFile::encodeName(fifo).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    }

    // A link in the data directory where the document was is not written
    // through: the save names it and the file outside stays as it was.
    void saveOverALinkIsRefused() {
        DocumentInEditor s;
        WriteBytes(s.dir.file("outside.txt"), "someone's file");
        QVERIFY(QFile::remove(s.doc("a.vnk")));
        QVERIFY(QFile::link(s.dir.file("outside.txt"), s.doc("a.vnk")));
        Type(s.editor().Text1, "новое ");
        QVERIFY(!s.editor().Save());
        const QStringList texts = s.dialogs.takeTexts();
        QCOMPARE(texts.size(), 2);
        QVERIFY2(texts[0].startsWith("Ошибка при шифровании файла!\r\n\r\n«" + s.doc("a.vnk") +
                                     "» - символическая ссылка."),
                 qPrintable(texts[0]));
        QCOMPARE(texts[1], "Ошибка при сохранении файла!");
        QCOMPARE(ReadBytes(s.dir.file("outside.txt")), QByteArray("someone's file"));
        QVERIFY(s.session->documentChanged());
    }

    void importAppendsTheFile_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("added");
        const QByteArray cyrillic = ToCodePage("Ёжик");
        QTest::newRow("CR LF lines") << cyrillic + "\r\n" + ToCodePage("два") + "\r\n"
                                     << "Ёжик\r\nдва\r\n";
        QTest::newRow("no final break") << cyrillic << "Ёжик\r\n";
        QTest::newRow("bare LF stays") << cyrillic + "\nx"
                                       << "Ёжик\nx\r\n";
        QTest::newRow("lone CR becomes CR LF") << cyrillic + "\rx"
                                               << "Ёжик\r\nx\r\n";
        QTest::newRow("empty file") << QByteArray() << "";
        QTest::newRow("byte 0x98") << QByteArray("a\x98z") << QString("a") + QChar(0x98) + "z\r\n";
        // What other editors write: told apart by the byte order mark, or
        // by the bytes being valid UTF-8; their lines may end at LF alone.
        const QByteArray utf8 = QStringLiteral("Привет, ёж\nдва").toUtf8();
        QTest::newRow("UTF-8") << utf8 << "Привет, ёж\r\nдва\r\n";
        QTest::newRow("UTF-8 with BOM") << "\xEF\xBB\xBF" + utf8 << "Привет, ёж\r\nдва\r\n";
        QStringEncoder le(QStringEncoder::Utf16LE), be(QStringEncoder::Utf16BE);
        QTest::newRow("UTF-16 LE with BOM")
            << "\xFF\xFE" + QByteArray(le(QStringLiteral("Ёжик\r\nдва"))) << "Ёжик\r\nдва\r\n";
        QTest::newRow("UTF-16 BE with BOM")
            << "\xFE\xFF" + QByteArray(be(QStringLiteral("Ёжик\nдва"))) << "Ёжик\r\nдва\r\n";
    }
    void importAppendsTheFile() {
        QFETCH(QByteArray, file);
        QFETCH(QString, added);
        DocumentInEditor s(QStringLiteral("начало"));
        const QString path = s.dir.file("in.txt");
        WriteBytes(path, file);
        s.files.choose(path);
        Trigger(&s.editor(), "mnuItemImport");
        QCOMPARE(s.files.requests.first().title, "Импорт файла");
        QVERIFY(!s.files.requests.first().save);
        const QString expected = "начало\r\n" + added;
        QCOMPARE(s.editor().Text(), expected);
        QVERIFY(s.session->documentChanged());
        QVERIFY(s.editor().Save());
        QCOMPARE(s.storedText("a.vnk"), expected);
        // And out again as plain bytes.
        s.files.choose(s.dir.file("out.txt"));
        Trigger(&s.editor(), "mnuItemExport");
        QCOMPARE(ReadBytes(s.dir.file("out.txt")), ToCodePage(expected));
    }

    // A UTF-8 file may hold characters the document's code page has not:
    // they are kept in the editor and asked about when saving.
    void importedCharactersOutsideTheCodePageAreAskedAboutOnSave() {
        DocumentInEditor s(QStringLiteral("начало"));
        const QString path = s.dir.file("in.txt");
        WriteBytes(path, QStringLiteral("日本 да").toUtf8());
        s.files.choose(path);
        Trigger(&s.editor(), "mnuItemImport");
        QCOMPARE(s.editor().Text(), "начало\r\n日本 да\r\n");
        s.dialogs.answer(Answer::Yes);
        QVERIFY(s.editor().Save());
        const ShownBox asked = s.dialogs.take().first();
        QVERIFY2(asked.text.contains("日本") && asked.text.contains("«?»"), qPrintable(asked.text));
        QCOMPARE(s.storedText("a.vnk"), "начало\r\n?? да\r\n");
    }

    void importOfAnUnreadableFileAddsOnlyALineBreak_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing file") << "missing.txt";
        QTest::newRow("device without end") << "/dev/zero";
    }
    void importOfAnUnreadableFileAddsOnlyALineBreak() {
        QFETCH(QString, path);
        DocumentInEditor s(QStringLiteral("начало"));
        s.files.choose(path.startsWith('/') ? path : s.dir.file(path));
        Trigger(&s.editor(), "mnuItemImport");
        const ShownBox box = s.dialogs.take().first();
        QVERIFY(box.text.startsWith(
            "Ошибка при чтении файла. Возможно, он поврежден или слишком большой.\r\n\r\n"));
        QCOMPARE(s.editor().Text(), "начало\r\n");
    }

    void insertDateAndTime_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("before the text") << "текст";
        QTest::newRow("empty text") << "";
    }
    void insertDateAndTime() {
        QFETCH(QString, text);
        DocumentInEditor s(text);
        const QString before = s.editor().Text();
        const QString today = QDate::currentDate().toString("dd.MM.yyyy");
        PressKey(s.editor().Text1, Qt::Key_D, Qt::ControlModifier);
        const QString now = s.editor().Text();
        // The Russian short date, two spaces, the time with seconds and no zone.
        static const QRegularExpression stamp(
            "^(\\d\\d\\.\\d\\d\\.\\d{4})  \\d{1,2}:\\d\\d:\\d\\d\r\n");
        const QRegularExpressionMatch match = stamp.match(now);
        QVERIFY2(match.hasMatch(), qPrintable(now));
        QCOMPARE(match.captured(1), today);
        QCOMPARE(now.mid(match.capturedLength()), before);
        QVERIFY(s.session->documentChanged());
    }

    // The lines of the short help stay as they were; every key of the window
    // is listed after them, written as they are ("CTRL+S").
    void helpListsEveryKey() {
        DocumentInEditor s;
        PressKey(s.editor().Text1, Qt::Key_F1);
        const QList<ShownBox> shown = s.dialogs.take();
        QCOMPARE(shown.size(), 1);
        const ShownBox &box = shown[0];
        QVERIFY(box.text.startsWith("Для работы с фрагментами текста следует\r\n"
                                    "использовать правую кнопку мыши.\r\n"
                                    "\r\n"
                                    "Быстрые клавиши:\r\n"
                                    "CTRL+S сохранить текущий текст;\r\n"
                                    "CTRL+D вставка в начало текста текущей даты и текущего "
                                    "времени;\r\n"
                                    "CTRL+P печать текущего текста;\r\n"
                                    "F1 показ этой справки;\r\n"
                                    "CTRL+C копирование выделенного текста в буфер.\r\n"
                                    "CTRL+V вставка текста из буфера.\r\n"));
        QCOMPARE(box.icon, Icon::Information);
        QCOMPARE(box.title, "V O R N A K");
        const QStringList keys = WindowKeys(&s.editor());
        QVERIFY(keys.contains("CTRL+SHIFT+L"));
        QVERIFY(keys.contains("CTRL+H"));
        for (const QString &key : keys)
            QVERIFY2(HelpNames(box.text, key), qPrintable(key));
        for (const char *key : {"CTRL+Z", "CTRL+Y", "CTRL+SHIFT+Z", "CTRL+X", "CTRL+A"})
            QVERIFY2(HelpNames(box.text, key), key);
    }

    void fontSizes() {
        DocumentInEditor s;
        frmEditor &w = s.editor();
        for (QAction *item : w.mnuItemFont)
            QVERIFY(!item->isChecked());
        QCOMPARE(w.Text1->font().pointSize(), 10);
        const int sizes[] = {8, 10, 12};
        for (int i : {2, 0, 1, 0}) {
            Trigger(&w, qPrintable(QStringLiteral("mnuItemFont%1").arg(i)));
            QCOMPARE(w.Text1->font().pointSize(), sizes[i]);
            for (int j = 0; j < 3; ++j)
                QCOMPARE(w.mnuItemFont[j]->isChecked(), i == j);
        }
        // The keys step from 8 to 32 and no further; Ctrl+0 gives back 10.
        PressKey(w.Text1, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(w.Text1->font().pointSize(), 8);
        PressKey(w.Text1, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(w.Text1->font().pointSize(), 9);
        QVERIFY(!w.mnuItemFont[0]->isChecked() && !w.mnuItemFont[1]->isChecked());
        PressKey(w.Text1, Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(w.Text1->font().pointSize(), 10);
        QVERIFY(w.mnuItemFont[1]->isChecked());
        for (int i = 0; i < 20; ++i)
            PressKey(w.Text1, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(w.Text1->font().pointSize(), 32);
        PressKey(w.Text1, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(w.Text1->font().pointSize(), 28);
        QCOMPARE(ReadBytes("vornak.ini"),
                 "[general]\r\npath=" + ToCodePage(s.state.DataPath) + "\r\nfont=28\r\n");
        PressKey(w.Text1, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(w.Text1->font().pointSize(), 10);
        PressKey(w.Text1, Qt::Key_Plus, Qt::ControlModifier);

        // The size chosen is the one the next document opens with, in this
        // run and the next; no item is checked then.
        QVERIFY(w.close());
        s.select("a.vnk");
        s.start().Open();
        QCOMPARE(w.Text1->font().pointSize(), 11);
        QVERIFY(!w.mnuItemFont[0]->isChecked());
        vornak::Session nextRun;
        QCOMPARE(nextRun.editor().Text1->font().pointSize(), 11);
    }

    // Ctrl+Y redoes as Ctrl+Shift+Z does; Ctrl+Shift+L freezes as
    // "Скрыть сейчас" does.
    void redoAndFreezeKeys() {
        DocumentInEditor s;
        EditorTextBox *text = s.editor().Text1;
        PressKey(text, Qt::Key_End, Qt::ControlModifier);
        TypeText(text, "!");
        QCOMPARE(s.editor().Text(), "первая\r\nвторая!");
        for (const auto &redo :
             {QKeyCombination(Qt::ControlModifier, Qt::Key_Y),
              QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)}) {
            PressKey(text, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(s.editor().Text(), "первая\r\nвторая");
            PressKey(text, redo.key(), redo.keyboardModifiers());
            QCOMPARE(s.editor().Text(), "первая\r\nвторая!");
        }
        PressKey(text, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(s.session->frozen());
        QVERIFY(!s.editor().isVisible());
    }
};

QTEST_MAIN(EditorTest)
#include "tst_editor.moc"
