// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The document list: creating, opening, renaming, deleting and printing
// documents, and leaving the program from the list.
#include "document_session.h"

#include "windows/frmSplash.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

using namespace vornak;
using namespace vornak::test;

namespace {
// Compared as a whole in createOrOpenWhileADocumentIsOpen, where Create and Open must both refuse
// with this same text.
const QString kOneAtATime = QStringLiteral(
    "Один материал уже открыт. Чтобы открыть другой материал, сначала закройте этот.");
// Expected for a damaged file and for a wrong password alike: the program reports both with one
// message.
const QString kDecodeFailed =
    QStringLiteral("Ошибка при декодировании файла!\r\n\r\nУбедитесь в правильности пароля.");
} // namespace

// QTest runs the private slots in order of declaration, and a slot with a _data twin runs once per
// row. The tests share nothing: each builds its own DocumentSession on the stack, with its own
// data directory, scripted dialogs, printer and sound. Answers are queued before the action that
// needs them, because a click or a triggered action runs its handler, dialogs included, before it
// returns. Afterwards dialogs.take() hands over the boxes shown so far and empties the record.
class DocumentsTest : public QObject {
    Q_OBJECT
private slots:
    // One document passes through create, edit, save, close, open, rename and delete in a single
    // session. The steps build on each other: the file left by one is the input of the next, so a
    // step cannot be moved or dropped alone.
    void aDocumentFromCreateToDelete() {
        DocumentSession s;
        // The name has to be queued first: the click below asks for it and creates the file before
        // it returns.
        s.dialogs.answerInput("Дневник");
        QTest::mouseClick(s.start().cmdCreate, Qt::LeftButton);
        QCOMPARE(s.dialogs.take().first().text, "Введите имя нового файла (без расширения)");
        // A new document is stored as a bare CR LF, two bytes that are not enciphered. The digits
        // appear with the first save.
        QCOMPARE(ReadBytes(s.doc("Дневник.vnk")), QByteArray("\r\n"));
        QVERIFY(s.editor().isVisible());
        QCOMPARE(s.editor().windowTitle(), "Vornak: Дневник.vnk");
        QVERIFY(s.session->hasDocument());
        QCOMPARE(s.session->document().name, QStringLiteral("Дневник.vnk"));
        QVERIFY(!s.session->documentChanged());
        QCOMPARE(s.names(), QStringList{"Дневник.vnk"});
        // Creating refills the list and leaves nothing selected, which is why the later steps
        // select the document by name before they act on it.
        QCOMPARE(s.list().fileName(), "");

        // The break is typed as a lone \n here, but the text comes back from the editor and from
        // storage with CR LF.
        Type(s.editor().Text1, "Привет, ёж!\nВторая строка");
        QVERIFY(s.session->documentChanged());
        QCOMPARE(s.editor().cmdHide->text(), "Скрыть сейчас (документ изменен)");
        PressKey(s.editor().Text1, Qt::Key_S, Qt::ControlModifier);
        // storedText() gives the deciphered text, while ReadBytes() on the same file would give
        // the stored digits.
        QCOMPARE(s.storedText("Дневник.vnk"), "Привет, ёж!\r\nВторая строка");
        QVERIFY(!s.session->documentChanged());
        QCOMPARE(s.editor().cmdHide->text(), "Скрыть сейчас");

        QVERIFY(s.editor().close()); // saved: nothing to ask
        QVERIFY(!s.session->hasDocument());
        QVERIFY(!s.editor().isVisible());

        s.select("Дневник.vnk");
        PressKey(s.start().File1, Qt::Key_Return); // Enter opens the selected name
        QVERIFY(s.editor().isVisible());
        // The text as it was saved; loading is no change.
        QCOMPARE(s.editor().Text(), "Привет, ёж!\r\nВторая строка");
        QVERIFY(!s.session->documentChanged());
        QCOMPARE(s.editor().cmdHide->text(), "Скрыть сейчас");
        QVERIFY(s.editor().close());

        s.select("Дневник.vnk");
        s.dialogs.answerInput("Письмо");
        QTest::mouseClick(s.start().cmdRename, Qt::LeftButton);
        // first() is the rename question because the earlier take() removed the boxes of the
        // create step.
        const ShownBox rename = s.dialogs.take().first();
        QCOMPARE(rename.text, "Вы переименовываете Дневник.vnk. Введите новое имя без расширения:");
        QCOMPARE(rename.title, "Переименовывание");
        // The old name is offered with its extension although the question asks for a name without
        // one. Accepting it as it stands must therefore work, which renameNames checks.
        QCOMPARE(rename.defaultText, "Дневник.vnk");
        QCOMPARE(s.names(), QStringList{"Письмо.vnk"});
        QCOMPARE(s.storedText("Письмо.vnk"), "Привет, ёж!\r\nВторая строка");

        s.select("Письмо.vnk");
        s.dialogs.answer(Answer::Yes);
        QTest::mouseClick(s.start().cmdDelete, Qt::LeftButton);
        const ShownBox del = s.dialogs.take().first();
        // The two spaces before the name belong to the message, and the comparison is exact.
        QCOMPARE(del.text, "Вы уверены, что хотите удалить этот материал:  Письмо.vnk ?");
        QCOMPARE(del.icon, Icon::Question);
        QCOMPARE(del.title, "Удаление");
        QCOMPARE(del.buttons, Buttons::YesNoDefaultNo); // Enter keeps the document
        QVERIFY(s.names().isEmpty());
        QVERIFY(!QFile::exists(s.doc("Письмо.vnk")));
    }

    // The four actions differ in wording, final punctuation and icon, so a row gives the exact
    // text and icon for its action. The icon travels as an int, which a test table holds without
    // the enum being declared to Qt's type system.
    void nothingSelected_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::newRow("open") << "mnuItemOpen"
                              << "Файл не выбран." << int(Icon::Information);
        QTest::newRow("delete") << "mnuItemDelete"
                                << "Надо выбрать файл." << int(Icon::Information);
        QTest::newRow("rename") << "mnuItemRename"
                                << "Надо выбрать файл!" << int(Icon::None);
        QTest::newRow("print") << "mnuItemPrint"
                               << "Надо выбрать файл!" << int(Icon::Exclamation);
    }
    // Triggers an action with a document in the list but none selected. Exactly one box may
    // appear, and nothing may be opened, printed, renamed or deleted.
    void nothingSelected() {
        QFETCH(QString, action);
        QFETCH(QString, message);
        QFETCH(int, icon);
        DocumentSession s;
        s.store("a.vnk", "текст");
        // Shows that the list is not empty, so the message that follows comes from the missing
        // selection.
        QCOMPARE(s.names(), QStringList{"a.vnk"});
        Trigger(&s.start(), qPrintable(action));
        const QList<ShownBox> shown = s.dialogs.take();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, message);
        QCOMPARE(int(shown[0].icon), icon);
        QCOMPARE(shown[0].title, "V O R N A K");
        QVERIFY(!s.session->hasDocument());
        QVERIFY(s.printer.printed.isEmpty());
        QCOMPARE(s.names(), QStringList{"a.vnk"});
    }

    void listShowsDocumentsOnly() {
        DocumentSession s;
        // The files are written straight to disk, behind the list's back, so the list shows them
        // only after the refresh() below.
        WriteBytes(s.doc("b.vnk"), "");
        WriteBytes(s.doc("A.VNK"), "");
        WriteBytes(s.doc(".hidden.vnk"), "");
        WriteBytes(s.doc("note.txt"), "");
        WriteBytes(s.doc("general.ps"), "");
        // A directory whose name ends in the right extension must still be left out.
        QDir().mkdir(s.doc("folder.vnk"));
        s.list().refresh();
        // The extension matches in either case, so A.VNK counts as a document. The hidden file,
        // the other extensions and the directory do not.
        QCOMPARE(s.names(), (QStringList{"A.VNK", "b.vnk"}));
        QCOMPARE(s.list().fileName(), "");
        s.select("b.vnk");
        s.list().refresh();
        QCOMPARE(s.list().fileName(), ""); // nothing selected after a fill
        // The first arrow key picks the first name.
        s.list().setFocus();
        QTest::keyClick(&s.list(), Qt::Key_Down);
        QCOMPARE(s.list().fileName(), "A.VNK");
    }

    // Create adds .vnk unless the typed name already ends in it in small letters. "план.vnk" stays
    // as it is, but "план.VNK" becomes "план.VNK.vnk". Rename treats a capital extension
    // differently, see renameNames_data.
    void createNames_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "план"
                               << "план.vnk";
        QTest::newRow("with extension") << "план.vnk"
                                        << "план.vnk";
        QTest::newRow("capital extension kept, second added") << "план.VNK"
                                                              << "план.VNK.vnk";
        QTest::newRow("spaces") << "мой план"
                                << "мой план.vnk";
    }
    void createNames() {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        DocumentSession s;
        s.dialogs.answerInput(typed);
        Trigger(&s.start(), "mnuItemCreate");
        s.dialogs.take();
        QCOMPARE(s.names(), QStringList{file});
        QCOMPARE(s.editor().windowTitle(), "Vornak: " + file);
        // A fresh document counts as unchanged: closing it asks nothing.
        QVERIFY(!s.session->documentChanged());
        QVERIFY(s.editor().close());
        // Closing an unchanged document writes nothing: the file still holds the CR LF that Create
        // put there.
        QCOMPARE(ReadBytes(s.doc(file)), QByteArray("\r\n"));
    }

    // Ten bad names are tried with both actions, and one more with Rename alone, which makes 21
    // rows. The reason column holds a fragment of the explanation, so the test tells the refusals
    // apart without fixing their full wording.
    void refusedNames_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reason"); // a word the description must hold
        for (const char *action : {"mnuItemCreate", "mnuItemRename"}) {
            // A QByteArray lets + build the row's tag; two plain C strings cannot be added. With
            // the action in front, the tags of the two passes differ.
            const QByteArray a(action);
            QTest::newRow(a + " slash") << action << "../outside"
                                        << "каталога данных";
            QTest::newRow(a + " backslash") << action << "a\\b"
                                            << "каталога данных";
            QTest::newRow(a + " deeper") << action << "sub/x"
                                         << "каталога данных";
            QTest::newRow(a + " dot") << action << "."
                                      << "«.»";
            QTest::newRow(a + " dot dot") << action << ".."
                                          << "«..»";
            QTest::newRow(a + " extension only") << action << ".vnk"
                                                 << "пусто";
            QTest::newRow(a + " hidden") << action << ".скрытый"
                                         << "точки";
            QTest::newRow(a + " wildcard") << action << "o*"
                                           << "«*»";
            QTest::newRow(a + " line break") << action << "два\nслова"
                                             << "управляющие";
            QTest::newRow(a + " tab") << action << "a\tb"
                                      << "управляющие";
        }
        // Rename takes a capital .VNK as the extension, so no name is left and the reason is
        // "пусто". Create recognises the extension in small letters only, so this row has no
        // counterpart there.
        QTest::newRow("rename capital extension only") << "mnuItemRename"
                                                       << ".VNK"
                                                       << "пусто";
    }
    // A refused name must give an explanation and leave the disk untouched. The test looks at the
    // box first, then at the data directory, its subdirectory and the directory above.
    void refusedNames() {
        QFETCH(QString, action);
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        DocumentSession s;
        // With "sub" in place, "sub/x" names a spot that could be written. The refusal must then
        // come from the name itself and not from a missing directory.
        QDir().mkdir(s.doc("sub"));
        s.store("old.vnk", "старый");
        const bool rename = action == "mnuItemRename";
        // Rename needs a selected document, or it would stop at the message tested in
        // nothingSelected before asking for a name.
        if (rename)
            s.select("old.vnk");
        s.dialogs.answerInput(typed);
        Trigger(&s.start(), qPrintable(action));
        const QList<ShownBox> shown = s.dialogs.take();
        // The first box is the question for the name, the second the refusal.
        QCOMPARE(shown.size(), 2);
        const ShownBox &box = shown[1];
        // The same bad name is reported differently: Rename opens with a fixed paragraph and uses
        // the critical icon, while Create puts the reason right after its prefix and shows no
        // icon.
        if (rename) {
            QVERIFY(box.text.startsWith("Ошибка при попытке переименовать выбранный файл. "
                                        "Возможно, новое имя неверное.\r\n\r\n"));
            QCOMPARE(box.icon, Icon::Critical);
        } else {
            QVERIFY(box.text.startsWith("Ошибка при создании материала: "));
            QCOMPARE(box.icon, Icon::None);
            QCOMPARE(box.buttons, Buttons::Ok);
        }
        QVERIFY2(box.text.contains(reason), qPrintable(box.text));
        // Nothing written, moved or deleted, here or around the data directory.
        QCOMPARE(QDir(s.dir.dataPath())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"general.ps", "old.vnk", "sub"}));
        QVERIFY(QDir(s.doc("sub")).isEmpty());
        // "../outside" would land in this directory, one level above the data.
        QCOMPARE(
            QDir(s.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList{"data", "vornak.ini"}));
        QCOMPARE(s.storedText("old.vnk"), "старый");
        QVERIFY(!s.session->hasDocument());
    }

    void createOverAnExistingDocument_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("typed");
        const QString name = "план";
        QTest::newRow("yes replaces it by an empty one") << int(Answer::Yes) << name;
        QTest::newRow("no keeps it") << int(Answer::No) << name;
        // "й" typed as "и" and a combining breve is the same name: no second
        // document that looks like the first.
        QTest::newRow("decomposed, yes") << int(Answer::Yes) << "ёлка й";
        QTest::newRow("decomposed, no") << int(Answer::No) << "ёлка й";
    }
    // Create with a name that is taken must ask first. Yes leaves an empty document open under
    // that name; No leaves the old text in place and opens nothing.
    void createOverAnExistingDocument() {
        QFETCH(int, answer);
        QFETCH(QString, typed);
        DocumentSession s;
        // The stored name is the composed form as written in the row. The question and the list
        // must show this form, whatever form was typed.
        const QString stored = typed + ".vnk";
        s.store(stored, "важное");
        // Form D splits "ё" and "й" into a letter and a combining mark, so "ёлка й" grows from 6
        // to 8 code units. "план" has nothing to split and stays the same.
        s.dialogs.answerInput(typed.normalized(QString::NormalizationForm_D));
        s.dialogs.answer(Answer(answer));
        Trigger(&s.start(), "mnuItemCreate");
        const QList<ShownBox> shown = s.dialogs.take();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].text,
                 "Материал с именем \r\n" + stored + "\r\n уже существует. Перезаписать?");
        QCOMPARE(shown[1].icon, Icon::Information);
        QCOMPARE(shown[1].title, "Создание нового файла");
        QCOMPARE(shown[1].buttons, Buttons::YesNoDefaultNo);
        QCOMPARE(s.names(), QStringList{stored});
        if (Answer(answer) == Answer::Yes) {
            // Replacing empties the file at once: "важное" is gone before anything is typed or
            // saved.
            QCOMPARE(ReadBytes(s.doc(stored)), QByteArray("\r\n"));
            QVERIFY(s.session->hasDocument());
        } else {
            QCOMPARE(s.storedText(stored), "важное");
            QVERIFY(!s.session->hasDocument());
            QVERIFY(!s.editor().isVisible());
        }
    }

    // A link in the data directory, to a file or to nowhere, is never
    // written through: Create names it and writes nothing.
    void createOverALinkIsRefused_data() {
        QTest::addColumn<bool>("dangling");
        QTest::newRow("link to a file outside") << false;
        QTest::newRow("link to nowhere") << true;
    }
    void createOverALinkIsRefused() {
        QFETCH(bool, dangling);
        DocumentSession s;
        const QString outside = s.dir.file("outside.txt");
        // The target is written only for the first row. In the second the link points to a name
        // that does not exist.
        if (!dangling)
            WriteBytes(outside, "someone's file");
        // QFile::exists() follows links and returns false for a dangling one. A check for an
        // existing file alone would therefore take this name as free.
        QVERIFY(QFile::link(outside, s.doc("план.vnk")));
        s.dialogs.answerInput("план");
        Trigger(&s.start(), "mnuItemCreate");
        const QList<ShownBox> shown = s.dialogs.take();
        // The name question is followed directly by the refusal, without the offer to overwrite
        // that an ordinary file gets.
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown[1].text.startsWith("Ошибка при создании материала: «" + s.doc("план.vnk") +
                                          "» - символическая ссылка."),
                 qPrintable(shown[1].text));
        // In the dangling row this catches a write through the link, which would have brought the
        // outside file into being.
        QCOMPARE(QFile::exists(outside), !dangling);
        if (!dangling)
            QCOMPARE(ReadBytes(outside), QByteArray("someone's file"));
        // The link itself must also stay: it may not be replaced by an ordinary file.
        QVERIFY(QFileInfo(s.doc("план.vnk")).isSymLink());
        QVERIFY(!s.session->hasDocument());
    }

    void createOrOpenWhileADocumentIsOpen_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("create") << "mnuItemCreate";
        QTest::newRow("open") << "mnuItemOpen";
    }
    // With a.vnk open and changed, asking for another document must give one message and leave the
    // open one as it was, unsaved text included.
    void createOrOpenWhileADocumentIsOpen() {
        QFETCH(QString, action);
        DocumentSession s;
        s.store("a.vnk", "первый");
        s.store("b.vnk", "второй");
        s.select("a.vnk");
        Trigger(&s.start(), "mnuItemOpen");
        // After opening, the cursor stands at the start, so the typed mark goes in front and gives
        // "!первый".
        Type(s.editor().Text1, "!");
        // A minimized editor still holds its document, so the refusal must not depend on the
        // window being in view.
        s.editor().showMinimized();
        s.select("b.vnk");
        Trigger(&s.start(), qPrintable(action));
        const QList<ShownBox> shown = s.dialogs.take();
        // A single box means that Create refuses before it asks for a name. No name is queued for
        // it here.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, kOneAtATime);
        QCOMPARE(shown[0].icon, Icon::Information);
        QCOMPARE(s.session->document().name, QStringLiteral("a.vnk"));
        QCOMPARE(s.editor().Text(), "!первый");
        QCOMPARE(s.editor().windowTitle(), "Vornak: a.vnk");
        QCOMPARE(s.names(), (QStringList{"a.vnk", "b.vnk"}));
        // The text is still changed, so closing asks whether to save. No lets the editor close
        // without writing.
        s.dialogs.answer(Answer::No);
        QVERIFY(s.editor().close());
        s.dialogs.take();
    }

    // The rows cover stored files that are damaged, opened with the wrong key, tolerated in spite
    // of an odd character, or without any text. An empty file is a valid document, not a damaged
    // one.
    void openStoredForms_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("password"); // "" for the fixtures' own
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("text");
        QTest::newRow("damaged") << "damaged.vnk"
                                 << "" << false << "";
        QTest::newRow("wrong key") << "mixed.vnk"
                                   << "другой ключ" << false << "";
        QTest::newRow("letter counts as 0") << "letters.vnk"
                                            << "" << true << "Теист";
        QTest::newRow("one-letter key") << "short-key-z.vnk"
                                        << "z" << true << "Да";
        QTest::newRow("never saved opens empty") << "never-saved.vnk"
                                                 << "" << true << "";
        QTest::newRow("zero bytes") << "empty.vnk"
                                    << "" << true << "";
    }
    // Opens a stored file by mouse, the way a user would. A file that cannot be deciphered gives
    // one message and no editor; the others must show the expected text and count as unchanged.
    void openStoredForms() {
        QFETCH(QString, fixture);
        QFETCH(QString, password);
        QFETCH(bool, opens);
        QFETCH(QString, text);
        // The key belongs to the session, so it has to be chosen here, before the file is opened.
        // An empty column stands for the password the fixtures were made with.
        DocumentSession s(password.isEmpty() ? FixturePassword() : password);
        // copy() returns false when the fixture is missing or the target exists, so a broken setup
        // fails here and not later as a decoding error.
        QVERIFY(QFile::copy(FixturePath(fixture), s.doc(fixture)));
        s.list().refresh();
        s.select(fixture);
        // The fixture is the one document in the list, so it is item 0. visualItemRect() gives
        // viewport coordinates, hence the clicks go to the viewport and not to the list widget.
        const QPoint at = s.list().visualItemRect(s.list().item(0)).center();
        QTest::mouseClick(s.list().viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(s.list().viewport(), Qt::LeftButton, {}, at);
        if (!opens) {
            QCOMPARE(s.dialogs.takeTexts(), QStringList{kDecodeFailed});
            QVERIFY(!s.editor().isVisible());
            QVERIFY(!s.session->hasDocument());
            return;
        }
        QVERIFY(s.editor().isVisible());
        QCOMPARE(s.editor().Text(), text);
        QVERIFY(!s.session->documentChanged());
        QCOMPARE(s.list().cursor().shape(), Qt::ArrowCursor); // hourglass gone
    }

    // Opens and saves a document without editing it, then deciphers the file and compares it byte
    // by byte with the known plain text.
    void everyByteSurvivesOpenAndSave() {
        DocumentSession s;
        QVERIFY(QFile::copy(FixturePath("mixed.vnk"), s.doc("mixed.vnk")));
        // copy() takes over the permissions of the fixture. If that is read-only, the save below
        // could not write the file.
        QFile::setPermissions(s.doc("mixed.vnk"), QFile::ReadOwner | QFile::WriteOwner);
        s.list().refresh();
        s.select("mixed.vnk");
        Trigger(&s.start(), "mnuItemOpen");
        const QByteArray plain = ReadBytes(FixturePath("mixed.txt"));
        // Guards the fixture: without a 0x98 in it, the check for that byte after saving would
        // prove nothing.
        QVERIFY(plain.contains('\x98'));
        // The lone CR shows as a line end and is saved as CR LF; every other
        // byte, the bare LF and 0x98 among them, is as it was, and nothing is
        // added at the end.
        QByteArray expected = plain;
        // The order matters. Pairs are first reduced to a CR, then each CR becomes a pair:
        // "a\r\nb\rc\nd" turns into "a\rb\rc\nd" and then "a\r\nb\r\nc\nd". The second step alone
        // would make "\r\n\n" out of an existing pair.
        expected.replace("\r\n", "\r").replace("\r", "\r\n");
        QCOMPARE(s.editor().Text(), FromCodePage(expected));
        QVERIFY(s.editor().Save());
        const QByteArray saved = PlainOfDigitLines(ReadBytes(s.doc("mixed.vnk")), s.password);
        QCOMPARE(saved, expected);
        QVERIFY(saved.contains('\x98'));
        // LFs less CR LF pairs gives the number of bare LFs: "a\r\nb\nc" has 2 - 1 = 1. A lone CR
        // that becomes a pair raises both counts by one, so the difference must stay the same.
        QCOMPARE(saved.count("\n") - saved.count("\r\n"), plain.count("\n") - plain.count("\r\n"));
    }

    void renameOverAnotherDocument_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes replaces it") << int(Answer::Yes);
        QTest::newRow("no keeps both") << int(Answer::No);
    }
    // Renames a.vnk to a name that b.vnk already has. The question must come before either file is
    // touched.
    void renameOverAnotherDocument() {
        QFETCH(int, answer);
        DocumentSession s;
        s.store("a.vnk", "первый");
        s.store("b.vnk", "второй");
        s.select("a.vnk");
        // The extension is added to the typed "b", which makes it collide with b.vnk.
        s.dialogs.answerInput("b");
        s.dialogs.answer(Answer(answer));
        Trigger(&s.start(), "mnuItemRename");
        const QList<ShownBox> shown = s.dialogs.take();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].text, "Материал с таким именем уже существует. Перезаписать?");
        QCOMPARE(shown[1].icon, Icon::Information);
        QCOMPARE(shown[1].title, "V O R N A K");
        QCOMPARE(shown[1].buttons, Buttons::YesNoDefaultNo);
        if (Answer(answer) == Answer::Yes) {
            QCOMPARE(s.names(), QStringList{"b.vnk"});
            // b.vnk now holds the text of a.vnk: the file was moved over the other one, whose text
            // is gone.
            QCOMPARE(s.storedText("b.vnk"), "первый");
        } else {
            QCOMPARE(s.names(), (QStringList{"a.vnk", "b.vnk"}));
            QCOMPARE(s.storedText("b.vnk"), "второй");
        }
    }

    // Renaming a document to its own name, with or without the extension, counts as success and
    // not as a collision. A name ending in .VNK is kept as typed, where Create would add a second
    // extension.
    void renameNames_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file");
        QTest::newRow("itself, as offered") << "a.vnk"
                                            << "a.vnk";
        QTest::newRow("itself, without extension") << "a"
                                                   << "a.vnk";
        QTest::newRow("capital extension stays") << "Б.VNK"
                                                 << "Б.VNK";
        QTest::newRow("new name") << "новый"
                                  << "новый.vnk";
    }
    void renameNames() {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        DocumentSession s;
        s.store("a.vnk", "текст");
        s.select("a.vnk");
        s.dialogs.answerInput(typed);
        Trigger(&s.start(), "mnuItemRename");
        QCOMPARE(s.dialogs.take().size(), 1); // no question about the document itself
        QCOMPARE(s.names(), QStringList{file});
        QCOMPARE(s.storedText(file), "текст");
    }

    // The target name belongs to a directory. It is not offered for overwriting: the name question
    // is followed straight by the error, and the document keeps its old name and text.
    void renameOrDeleteFailures() {
        DocumentSession s;
        s.store("a.vnk", "текст");
        QDir().mkdir(s.doc("dir.vnk"));
        s.select("a.vnk");
        s.dialogs.answerInput("dir"); // a directory stands there
        Trigger(&s.start(), "mnuItemRename");
        QList<ShownBox> shown = s.dialogs.take();
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown[1].text.startsWith("Ошибка при попытке переименовать выбранный файл. "
                                         "Возможно, новое имя неверное.\r\n\r\n"));
        QVERIFY(shown[1].text.size() > 80); // with the system's description
        QCOMPARE(shown[1].icon, Icon::Critical);
        QCOMPARE(s.storedText("a.vnk"), "текст");
        // A failure leaves the list unread: the name stays selected for another try.
        QCOMPARE(s.list().fileName(), "a.vnk");
    }

    // A document another program deleted behind the list's back says so,
    // whatever the user asks of it, and leaves the list: not that it may be
    // damaged, nor a failure of the system.
    void aDocumentDeletedBehindTheListsBack_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("questions"); // asked before it is found gone
        // Open asks nothing and reports the loss at once, so one box appears. The other three put
        // their question first and report after the answer, which makes two.
        QTest::newRow("open") << "mnuItemOpen" << 0;
        QTest::newRow("delete") << "mnuItemDelete" << 1;
        QTest::newRow("rename") << "mnuItemRename" << 1;
        QTest::newRow("print") << "mnuItemPrint" << 1;
    }
    void aDocumentDeletedBehindTheListsBack() {
        QFETCH(QString, action);
        QFETCH(int, questions);
        DocumentSession s;
        s.store("a.vnk", "текст");
        s.store("b.vnk", "другой");
        s.select("a.vnk");
        // Removed after it was selected, so the list still shows the name and the action starts
        // from a stale entry.
        QFile::remove(s.doc("a.vnk"));
        // Rename asks for a name and needs typed input, while Delete and Print need a Yes. Open
        // gets no answer queued.
        if (action == "mnuItemRename")
            s.dialogs.answerInput("c");
        else if (questions)
            s.dialogs.answer(Answer::Yes);
        Trigger(&s.start(), qPrintable(action));
        const QList<ShownBox> shown = s.dialogs.take();
        QCOMPARE(shown.size(), questions + 1);
        QCOMPARE(shown.last().text, "Материал a.vnk больше не существует: его удалила другая "
                                    "программа или синхронизация.");
        QCOMPARE(shown.last().icon, Icon::Information);
        // The list is read again by the action itself; the test does not refresh it.
        QCOMPARE(s.names(), QStringList{"b.vnk"});
        QVERIFY(!s.editor().isVisible());
        QCOMPARE(s.printer.printed.size(), 0);
    }

    // The open document may be deleted or renamed; the editor keeps its path
    // and the next save writes the text under the old name again.
    void savingAfterTheOpenDocumentWasDeletedOrRenamed_data() {
        QTest::addColumn<bool>("rename");
        QTest::newRow("deleted") << false;
        QTest::newRow("renamed") << true;
    }
    // Opens a.vnk, deletes or renames it from the list while it is open, then types and saves. The
    // save must bring a.vnk back, and in the renamed case b.vnk stays beside it.
    void savingAfterTheOpenDocumentWasDeletedOrRenamed() {
        QFETCH(bool, rename);
        DocumentSession s;
        s.store("a.vnk", "текст");
        s.select("a.vnk");
        Trigger(&s.start(), "mnuItemOpen");
        s.select("a.vnk");
        if (rename) {
            s.dialogs.answerInput("b");
            Trigger(&s.start(), "mnuItemRename");
        } else {
            s.dialogs.answer(Answer::Yes);
            Trigger(&s.start(), "mnuItemDelete");
        }
        s.dialogs.take();
        QCOMPARE(s.names(), rename ? QStringList{"b.vnk"} : QStringList{});
        // Neither action changes the name the session holds for the open document, and that name
        // decides where the next save goes.
        QCOMPARE(s.session->document().name, QStringLiteral("a.vnk"));
        Type(s.editor().Text1, "новый ");
        QVERIFY(s.editor().Save());
        // The list is read again before the names are compared, so that they reflect what the save
        // left on disk.
        s.list().refresh();
        QCOMPARE(s.names(), rename ? (QStringList{"a.vnk", "b.vnk"}) : QStringList{"a.vnk"});
        QCOMPARE(s.storedText("a.vnk"), "новый текст");
    }

    void deleteAnsweredNo() {
        DocumentSession s;
        s.store("a.vnk", "текст");
        s.select("a.vnk");
        s.dialogs.answer(Answer::No);
        PressKey(s.start().File1, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(s.dialogs.take().size(), 1);
        QCOMPARE(s.names(), QStringList{"a.vnk"});
        // Answering No still clears the selection, unlike the failed rename above, which keeps it.
        QCOMPARE(s.list().fileName(), "");
    }

    void printPrintsTheStoredForm_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(Answer::Yes);
        QTest::newRow("no") << int(Answer::No);
    }
    // What goes to the printer is the stored file, still enciphered, and not the readable "Да".
    // Yes gives one print, No gives none.
    void printPrintsTheStoredForm() {
        QFETCH(int, answer);
        DocumentSession s;
        s.store("a.vnk", "Да");
        s.select("a.vnk");
        s.dialogs.answer(Answer(answer));
        Trigger(&s.start(), "mnuItemPrint");
        const QList<ShownBox> shown = s.dialogs.take();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, "Вы уверены, что хотите вывести на печать файл a.vnk?");
        QCOMPARE(shown[0].icon, Icon::Information);
        // This question has no preset No, unlike the ones before deleting or overwriting.
        QCOMPARE(shown[0].buttons, Buttons::YesNo);
        if (Answer(answer) == Answer::Yes) {
            QCOMPARE(s.printer.printed.size(), 1);
            // Lines of digits, as stored, then the printer's line break.
            QCOMPARE(s.printer.printed[0], FromCodePage(ReadBytes(s.doc("a.vnk"))) + "\r\n");
        } else {
            QVERIFY(s.printer.printed.isEmpty());
        }
    }

    // A stored form that cannot be read says so, and nothing goes to the
    // printer: no blank page after the message.
    void printStopsWhenTheDocumentCannotBeRead() {
        DocumentSession s;
        s.store("a.vnk", "Да");
        s.select("a.vnk");
        // The file is replaced by a directory of the same name after it was selected. The path
        // still exists, so this tests a failed reading and not the message for a deleted document.
        QVERIFY(QFile::remove(s.doc("a.vnk")));
        QVERIFY(QDir().mkdir(s.doc("a.vnk"))); // what cannot be read, even by root
        s.dialogs.answer(Answer::Yes);
        Trigger(&s.start(), "mnuItemPrint");
        const QList<ShownBox> shown = s.dialogs.take();
        // The print question comes first and the reading error after it, so the file is read only
        // once the user has agreed.
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown[1].text.startsWith("Ошибка при чтении файла. Возможно, он поврежден или "
                                          "слишком большой.\r\n\r\n"),
                 qPrintable(shown[1].text));
        QCOMPARE(shown[1].title, QStringLiteral("Чтение файла"));
        QVERIFY(s.printer.printed.isEmpty());
    }

    // The button and the menu item must both play the sound, which gives two entries. The rest
    // checks the About text and that the password item is disabled.
    void soundAndAbout() {
        DocumentSession s;
        QTest::mouseClick(s.start().cmdPlay, Qt::LeftButton);
        Trigger(&s.start(), "mnuItemSound");
        QCOMPARE(s.sound.played.size(), 2);
        // The file name is appended directly, so DataPath has to end in a separator.
        QCOMPARE(s.sound.played[0].path, s.state.DataPath + "vornak.wav");
        QVERIFY(s.sound.played[0].fallBack);
        Trigger(&s.start(), "mnuItemAbout");
        const ShownBox about = s.dialogs.take().first();
        // The product, its version and its revision, one line each, first.
        const QStringList lines = about.text.split("\r\n");
        // Checked before indexing: a text with too few lines fails here instead of reading past
        // the end of the list.
        QVERIFY(lines.size() > 3);
        QCOMPARE(lines[0], "Vornak");
        QCOMPARE(lines[1], QStringLiteral("Версия %1.%2")
                               .arg(VORNAK_PROJECT_VERSION_MAJOR)
                               .arg(VORNAK_PROJECT_VERSION_MINOR));
        QCOMPARE(lines[2], QStringLiteral("Ревизия %1").arg(VORNAK_PROJECT_VERSION_PATCH));
        QVERIFY(about.text.contains("© 2026, разработчики Vornak"));
        QVERIFY(about.text.contains("GNU General Public License версии 3"));
        QVERIFY(!about.text.contains("http") && !about.text.contains("www"));
        QVERIFY(!s.start().findChild<QAction *>("mnuItemPassword")->isEnabled());
    }

    // Pins down what the list window shows: sizes, texts, colours, tab order and shortcuts. A
    // change to the form that is meant to be visible has to be made here as well.
    void controls() {
        DocumentSession s;
        frmStart &w = s.start();
        QCOMPARE(w.windowTitle(), "Vornak");
        QCOMPARE(w.centralWidget()->size(), QSize(462, 332));
        QCOMPARE(w.findChild<QLabel *>("Метка1")->text(),
                 "Выберите из списка нужный материал и нажмите \"Открыть\".");
        QCOMPARE(w.cmdEdit->geometry(), QRect(344, 48, 113, 41));
        QCOMPARE(w.cmdHide->toolTip(), "Нажмите, чтобы скрыть Vornak.");
        QCOMPARE(w.File1->toolTip(), "Чтобы открыть файл, дважды кликните на нем");
        QCOMPARE(w.cmdDelete->palette().color(QPalette::Button), QColor("#FF8080"));
        QVERIFY(w.cmdPlay->font().bold() && w.cmdPlay->font().italic());
        // Tab order from the list through every button.
        QList<QWidget *> order{w.File1};
        // Eight steps from the list pass the seven buttons and arrive at File1 again. The ninth
        // entry thus proves that the tab order is a closed loop.
        for (int i = 0; i < 8; ++i)
            order << NextTabStop(order.last());
        const QStringList names{"File1",   "cmdEdit", "cmdDelete", "cmdCreate", "cmdRename",
                                "cmdExit", "cmdHide", "cmdPlay",   "File1"};
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(order[i]->objectName(), names[i]);
        // Ctrl+C creates a document and Ctrl+X leaves the program in this window; they are not the
        // usual copy and cut.
        const QList<std::pair<const char *, QString>> shortcuts{
            {"mnuItemExit", "Ctrl+X"},  {"mnuItemCreate", "Ctrl+C"}, {"mnuItemDelete", "Ctrl+D"},
            {"mnuItemOpen", "Ctrl+E"},  {"mnuItemRename", "Ctrl+R"}, {"mnuItemPrint", "Ctrl+P"},
            {"mnuItemSound", "Ctrl+L"}, {"mnuItemAbout", "Ctrl+A"}};
        // toString() gives the portable form by default, so the comparison does not depend on the
        // platform or the language of the system.
        for (const auto &[name, keys] : shortcuts)
            QCOMPARE(w.findChild<QAction *>(name)->shortcut().toString(), keys);
    }

    // F1 lists every key of the list, written as its menus' keys are in
    // the editor's help; Ctrl+Shift+L freezes as "Скрыть сейчас!" does.
    void helpAndFreezeKeys() {
        DocumentSession s;
        frmStart &w = s.start();
        PressKey(w.File1, Qt::Key_F1);
        const QList<ShownBox> shown = s.dialogs.take();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].icon, Icon::Information);
        QCOMPARE(shown[0].title, "V O R N A K");
        const QStringList keys = WindowKeys(&w);
        // These keys are checked by name first. Otherwise the loop below would pass with nothing
        // tested if WindowKeys() returned an empty list.
        for (const char *key : {"CTRL+C", "CTRL+D", "CTRL+E", "CTRL+R", "CTRL+P", "CTRL+L",
                                "CTRL+A", "CTRL+X", "CTRL+SHIFT+F", "CTRL+SHIFT+L", "F1"})
            QVERIFY2(keys.contains(key), key);
        // Runs over the keys found in the window, so a new shortcut that the help does not mention
        // fails here. Enter, which opens the selected name, is added by hand.
        for (const QString &key : keys + QStringList{"ENTER"})
            QVERIFY2(HelpNames(shown[0].text, key), qPrintable(key));
        PressKey(w.File1, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(s.session->frozen());
        QVERIFY(!w.isVisible());
    }

    void minimizingTheListUncoversTheDesktop() {
        DocumentSession s;
        // The main window has to be visible first, or its being hidden after the minimize would
        // prove nothing.
        s.session->main().show();
        s.start().setWindowState(Qt::WindowMinimized);
        QVERIFY(s.session->main().isHidden());
        s.start().setWindowState(Qt::WindowNoState);
        QVERIFY(s.session->main().isVisible());
        // The backdrop comes back behind the list, which keeps the keyboard.
        QVERIFY(QTest::qWaitForWindowActive(&s.start()));
    }

    void exitAnsweredNo() {
        DocumentSession s;
        s.dialogs.answer(Answer::No);
        QTest::mouseClick(s.start().cmdExit, Qt::LeftButton);
        const ShownBox box = s.dialogs.take().first();
        QCOMPARE(box.text, "Вы уверены, что хотите выйти из программы?");
        QCOMPARE(box.icon, Icon::Question);
        QCOMPARE(box.title, "Vornak");
        QVERIFY(s.start().isVisible());
        // ending.requests counts how often the program was asked to end, so the test can check an
        // exit without its own process stopping.
        QCOMPARE(s.ending.requests, 0);
    }

    // Yes to the exit question with unsaved text: the editor's answer decides.
    void exitWithUnsavedText_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveFails");
        QTest::addColumn<bool>("ends");
        QTest::newRow("yes saves and ends") << int(Answer::Yes) << false << true;
        QTest::newRow("no ends without saving") << int(Answer::No) << false << true;
        QTest::newRow("cancel stops the exit") << int(Answer::Cancel) << false << false;
        QTest::newRow("failed save stops the exit") << int(Answer::Yes) << true << false;
    }
    // Leaves the program with changed text in the editor. Two questions come in a fixed order,
    // whether to exit and whether to save. The exit goes through after No or a successful save;
    // Cancel or a failed save must leave both windows open and the text intact.
    void exitWithUnsavedText() {
        QFETCH(int, answer);
        QFETCH(bool, saveFails);
        QFETCH(bool, ends);
        DocumentSession s;
        s.store("a.vnk", "было");
        s.select("a.vnk");
        Trigger(&s.start(), "mnuItemOpen");
        Type(s.editor().Text1, "стало ");
        // Pointing the data path at a directory that does not exist makes the save fail without
        // touching a.vnk, whose text is checked later.
        if (saveFails)
            s.state.DataPath += "missing/";
        // The answers are used up in the order they are queued: this one is for the exit question,
        // the next for the question about saving.
        s.dialogs.answer(Answer::Yes);
        s.dialogs.answer(Answer(answer));
        if (saveFails)
            s.dialogs.answer(Answer::Yes); // make the "deleted" document anew
        Trigger(&s.start(), "mnuItemExit");
        // The real directory is put back before the stored text is read and the editor is closed.
        s.state.DataPath = s.dir.dataPath();
        QStringList texts = s.dialogs.takeTexts();
        // value(1) gives an empty string when there are fewer boxes, so a missing question fails
        // the comparison and does not crash.
        QCOMPARE(texts.value(1), "Текущая работа не сохранена. Сохранить сейчас?");
        if (saveFails) {
            // The five boxes are the exit question, the save question, the one about the vanished
            // document, the enciphering error and the saving error.
            QCOMPARE(texts.size(), 5);
            QVERIFY(texts[3].startsWith("Ошибка при шифровании файла!"));
            QCOMPARE(texts[4], "Ошибка при сохранении файла!");
        } else {
            QCOMPARE(texts.size(), 2);
        }
        QCOMPARE(s.ending.requests, ends ? 1 : 0);
        // A stopped exit must not leave the session marked as exiting. When the program does end,
        // either state passes.
        QVERIFY(!s.session->exiting() || ends);
        // The typed text went in front of the old one, so a successful save gives "стало было".
        // After No, Cancel or a failed save the file still holds "было".
        QCOMPARE(s.storedText("a.vnk"),
                 Answer(answer) == Answer::Yes && !saveFails ? "стало было" : "было");
        if (ends) {
            QVERIFY(!s.start().isVisible());
            QVERIFY(!s.editor().isVisible());
            QVERIFY(!s.session->hasDocument());
        } else {
            QVERIFY(s.start().isVisible());
            QVERIFY(s.editor().isVisible());
            QVERIFY(s.session->hasDocument());
            QCOMPARE(s.editor().Text(), "стало было");
            QVERIFY(s.session->documentChanged());
            // The change is still unsaved after the stopped exit, so closing the editor asks once
            // more and No drops the text.
            s.dialogs.answer(Answer::No);
            QVERIFY(s.editor().close());
            s.dialogs.take();
        }
    }

    // Closing the list window is a way to exit too and asks the same question. After Yes the
    // splash and main windows must also be gone, and the end may be requested just once although
    // several windows close.
    void exitClosesTheOtherWindows() {
        DocumentSession s;
        s.session->splash().show();
        s.dialogs.answer(Answer::Yes);
        QVERIFY(s.start().close());
        s.dialogs.take();
        QVERIFY(!s.session->splash().isVisible());
        QVERIFY(!s.start().isVisible());
        QVERIFY(!s.session->main().isVisible());
        QCOMPARE(s.ending.requests, 1);
    }

    // Once the session is ending, the list closes without a question, so no answer is queued. The
    // count stays at 1: closing the window must not request the end a second time.
    void closingWhileExitingAsksNothing() {
        DocumentSession s;
        s.session->endNow(); // ending, its windows still up
        QVERIFY(s.start().close());
        QCOMPARE(s.ending.requests, 1);
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its moc file is included below; without it
// the class would have no meta-object and the program would not link.
QTEST_MAIN(DocumentsTest)
#include "tst_documents.moc"
