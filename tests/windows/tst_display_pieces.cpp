// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Long lines shown in pieces: the text the program keeps is the same after
// loading, after any edit at the joints of the pieces, after copying and
// pasting, and after undo and redo.
#include "core/files/storage.h"
#include "core/text/codepage.h"
#include "windows/display_pieces.h"
#include "windows/editor_text.h"
#include "windows/editor_text_box.h"

#include <QApplication>
#include <QClipboard>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QTextBlock>

using namespace vornak;

namespace {

// The joined text uses these two characters, one for each break the user made: a paragraph
// separator is stored as CR LF, a line separator as a bare LF. Each counts as a single position.
const QChar kParagraph = QChar::ParagraphSeparator;
const QChar kLine = QChar::LineSeparator;

// Each UTF-16 unit goes as a key event that carries its own text, with no key code behind it, so
// Cyrillic needs no keyboard layout.
void TypeText(QWidget *box, const QString &text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A block's length counts its closing separator, hence the one taken off: "abc" has length 4 and
// is reported as 3. An empty document gives 0.
int LongestBlock(const QTextDocument &document) {
    int longest = 0;
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next())
        longest = std::max(longest, block.length() - 1);
    return longest;
}

// Only the soft breaks themselves carry the mark.
bool MarkOnlyOnSoftBreaks(const QTextDocument &document) {
    // The iterator visits the characters of a block and not the break that ends it. A mark found
    // here has therefore leaked onto ordinary text, and breaks typed there could pass for soft
    // ones and vanish from the stored text.
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (HasSoftBreakMark(it.fragment().charFormat()))
                return false;
    return true;
}

// The text box's cursor at text position `at` (as the user reads the text);
// at a joint of pieces `atJointEnd` picks the end of the earlier piece
// rather than the start of the later one.
void PlaceCursor(EditorTextBox &box, qsizetype at, bool atJointEnd, qsizetype anchor = -1,
                 bool anchorAtJointEnd = false) {
    // Taken afresh at each call, since any edit may move the soft breaks and with them the mapping
    // from text positions to document positions.
    const JoinedText joined = JoinSoftBreaks(*box.document());
    // A soft break takes a place in the document but none in the text. With "aaaa bbbb " as the
    // first piece, text position 10 maps to document position 11. As the break at 10 is in the
    // sorted list, `jointEnd` steps back to 10. The loop goes on over several breaks in a row, as
    // an emptied piece leaves them.
    auto toDocument = [&](qsizetype position, bool jointEnd) {
        int document = joined.toDocument(position);
        while (jointEnd && document > 0 &&
               std::binary_search(joined.softBreaks.begin(), joined.softBreaks.end(), document - 1))
            --document;
        return document;
    };
    // The anchor is set first and the cursor then moved with KeepAnchor, which makes the
    // selection. A negative anchor means no selection. The anchor may lie after the cursor.
    QTextCursor cursor(box.document());
    if (anchor >= 0)
        cursor.setPosition(toDocument(anchor, anchorAtJointEnd));
    cursor.setPosition(toDocument(at, atJointEnd),
                       anchor >= 0 ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    // The cursor above is separate from the box's own, so it has no effect on keys, copy or paste
    // until it is handed over.
    box.setTextCursor(cursor);
}

// The text with soft breaks left out but the user's breaks still as separators, so its positions
// are those PlaceCursor takes.
QString Joined(const EditorTextBox &box) {
    return JoinSoftBreaks(*box.document()).text;
}

// A line of words about `length` characters long.
QString Words(int length) {
    static const QStringList words{"съешь", "же", "ещё",   "этих", "мягких",    "французских",
                                   "булок", "да", "выпей", "чаю",  "0123456789"};
    // Words are added until the line is long enough and then cut, so the result has exactly
    // `length` characters and may end inside a word. The same length gives the same text each
    // time.
    QString line;
    for (int i = 0; line.size() < length; ++i)
        line += words[i % words.size()] + QLatin1Char(' ');
    return line.left(length);
}

} // namespace

// Each test builds its own text boxes, but the clipboard is shared by the whole application, so a
// test that pastes sets it first.
class DisplayPiecesTest : public QObject {
    Q_OBJECT
private slots:
    void loadAndKeepTheBytes_data() {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<int>("pieceLength");
        const QByteArray line = ToCodePage(Words(1000));
        QTest::newRow("one long line") << line << 64;
        QTest::newRow("one long line ending with CR LF") << line + "\r\n" << 64;
        QTest::newRow("long and short lines") << "a\r\n" + line + "\r\n\r\nb\r\n" + line << 64;
        QTest::newRow("bare LF within a long line")
            << ToCodePage(Words(300)) + "\n" + ToCodePage(Words(300)) << 64;
        QTest::newRow("no spaces: cut anywhere") << QByteArray(1000, 'x') << 64;
        // Bytes 1 to 255, four times over, without the zero byte. In this order 13 is followed by
        // 14, so the row also brings in a CR with no LF after it, and a bare LF.
        QTest::newRow("every byte") << [] {
            QByteArray all;
            for (int i = 0; i < 4; ++i)
                for (int b = 1; b < 256; ++b)
                    all += char(b);
            return all;
        }() << 50;
        // Five full lengths and 17 characters over, so the last piece is a short one. The cast is
        // needed because QFETCH asks for exactly the column's type.
        QTest::newRow("pieces of the program's length")
            << ToCodePage(Words(5 * kDisplayPieceLength + 17)) << int(kDisplayPieceLength);
    }
    void loadAndKeepTheBytes() {
        QFETCH(QByteArray, plain);
        QFETCH(int, pieceLength);
        EditorTextBox box;
        box.setPieceLength(pieceLength);
        box.loadPlainBytes(plain);
        // On loading the piece length is a strict limit, also where there is no space to cut
        // after.
        QVERIFY(LongestBlock(*box.document()) <= pieceLength);
        QByteArray lines = plain; // a lone CR ends its line as CR LF does
        // CR LF is folded to CR first, so that the second step doesn't turn it into CR LF LF.
        // "a\r\nb\rc" becomes "a\rb\rc" and then "a\r\nb\r\nc". A bare LF stays as it is.
        lines.replace("\r\n", "\r").replace("\r", "\r\n");
        QCOMPARE(ToCodePage(box.storedText()), lines);
        // Loading must not be a step to undo, or the user could undo back to an empty box, nor may
        // it count as a change.
        QVERIFY(!box.document()->isUndoAvailable());
        QVERIFY(!box.document()->isModified());
        QCOMPARE(box.textCursor().position(), 0);
    }

    void piecesEndAfterASpaceAndKeepSurrogatePairsWhole() {
        EditorTextBox box;
        box.setPieceLength(16);
        // The 14 letters and the space make 15 characters. A 16th would fit, but the piece ends
        // after the space instead.
        box.setStoredText(QStringLiteral("abcdefghijklmn opqrstuvwxyz 0123456789"));
        QCOMPARE(box.document()->firstBlock().text(), "abcdefghijklmn ");
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        // The emoji is two UTF-16 units, here at 15 and 16. A cut at 16 would fall between them,
        // so the first piece stops one short, at 15.
        box.setStoredText(QString(15, 'x') + emoji + QString(15, 'y'));
        QCOMPARE(box.document()->firstBlock().text(), QString(15, 'x'));
        QCOMPARE(box.storedText(), QString(15, 'x') + emoji + QString(15, 'y'));
    }

    // Edits at a joint, each from the cursor at either side of it.
    void editsAtAJoint_data() {
        QTest::addColumn<bool>("atJointEnd");
        QTest::newRow("cursor at the end of the first piece") << true;
        QTest::newRow("cursor at the start of the second piece") << false;
    }
    void editsAtAJoint() {
        QFETCH(bool, atJointEnd);
        const QString text = QStringLiteral("aaaa bbbb cccc dddd");
        // The piece length is set before the text, which is then cut at text position 10. Each
        // block below starts from this same state with a new box.
        auto fresh = [&](EditorTextBox &box) {
            box.setPieceLength(10);
            box.setStoredText(text);
            QCOMPARE(box.document()->blockCount(), 2); // "aaaa bbbb " and "cccc dddd"
            PlaceCursor(box, 10, atJointEnd);
        };
        {
            EditorTextBox box;
            fresh(box);
            // Both sides of the joint are the same place in the text, so the letter lands between
            // the space and the first "c" either way.
            TypeText(&box, "X");
            QCOMPARE(box.storedText(), "aaaa bbbb Xcccc dddd");
        }
        {
            EditorTextBox box;
            fresh(box);
            // The user's break takes effect at the joint, and is stored once as CR LF.
            QTest::keyClick(&box, Qt::Key_Return);
            QCOMPARE(box.storedText(), "aaaa bbbb \r\ncccc dddd");
        }
        {
            EditorTextBox box;
            fresh(box);
            // One press must take a character the user can see. From the start of the second
            // piece, removing just the soft break would leave the text unchanged, as if the key
            // had done nothing.
            QTest::keyClick(&box, Qt::Key_Backspace);
            QCOMPARE(box.storedText(), "aaaa bbbbcccc dddd");
            QTest::keyClick(&box, Qt::Key_Backspace);
            QCOMPARE(box.storedText(), "aaaa bbbcccc dddd");
        }
        {
            EditorTextBox box;
            fresh(box);
            // The mirror case: from the end of the first piece, Delete reaches past the soft break
            // and takes the first "c".
            QTest::keyClick(&box, Qt::Key_Delete);
            QCOMPARE(box.storedText(), "aaaa bbbb ccc dddd");
        }
        {
            EditorTextBox box;
            fresh(box);
            QTest::keyClick(&box, Qt::Key_Return, Qt::ShiftModifier); // a break within the line
            QCOMPARE(box.storedText(), "aaaa bbbb \ncccc dddd");
        }
    }

    // The second piece emptied, then typed into: what is typed there, breaks
    // included, is the user's own.
    void typingIntoAnEmptiedPiece() {
        EditorTextBox box;
        box.setPieceLength(10);
        box.setStoredText(QStringLiteral("aaaa bbbb cccc dddd eeee"));
        QCOMPARE(box.document()->blockCount(), 3);
        PlaceCursor(box, 10, false);
        // Ten presses remove "cccc dddd ", the whole second piece, so the cursor stands next to
        // soft breaks with no text of its own around it to take a format from.
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(&box, Qt::Key_Delete);
        QCOMPARE(box.storedText(), "aaaa bbbb eeee");
        TypeText(&box, "x");
        QVERIFY(MarkOnlyOnSoftBreaks(*box.document()));
        box.undo(); // the letter typed, in one step
        QCOMPARE(box.storedText(), "aaaa bbbb eeee");
        TypeText(&box, "x");
        // This break must come out as CR LF, while the soft break before "eeee" stays out of the
        // stored text, giving "yeeee".
        QTest::keyClick(&box, Qt::Key_Return);
        TypeText(&box, "y");
        QCOMPARE(box.storedText(), "aaaa bbbb x\r\nyeeee");
        QVERIFY(MarkOnlyOnSoftBreaks(*box.document()));
        // The same through a cursor of the program's own (as a key the
        // window handles itself inserts its break), not through the keys.
        box.setStoredText(QStringLiteral("aaaa bbbb cccc dddd eeee"));
        // From the start of the second piece to its end: the text goes, but the soft breaks on
        // both sides stay.
        PlaceCursor(box, 20, true, 10, false);
        box.textCursor().removeSelectedText();
        QTextCursor own = box.textCursor();
        own.insertBlock();
        own.insertText(QStringLiteral("z"));
        own.insertBlock();
        QCOMPARE(box.storedText(), "aaaa bbbb \r\nz\r\neeee");
        QVERIFY(MarkOnlyOnSoftBreaks(*box.document()));
        // Only the last inserted break is undone, so "z" and "eeee" are again parted by no more
        // than a soft break and read as one line.
        box.undo();
        QCOMPARE(box.storedText(), "aaaa bbbb \r\nzeeee");
        // Selected whole and replaced by a paste of lines.
        box.setStoredText(QStringLiteral("aaaa bbbb cccc dddd eeee"));
        PlaceCursor(box, 20, true, 10, false); // "cccc dddd " exactly, piece and all
        // Both kinds of line end in the pasted text become the user's own breaks, stored as CR LF.
        QApplication::clipboard()->setText(QStringLiteral("1\n2\r\n3"));
        box.paste();
        QCOMPARE(box.storedText(), "aaaa bbbb 1\r\n2\r\n3eeee");
        QVERIFY(MarkOnlyOnSoftBreaks(*box.document()));
    }

    void copyingAcrossAJointGivesTheLineWhole() {
        EditorTextBox box;
        box.setPieceLength(10);
        box.setStoredText(QStringLiteral("aaaa bbbb cccc\r\ndddd\n\u00a0e"));
        // CR LF counts as one position, so 22 is the end of the text and 5 the first "b". The
        // selection runs over the soft break at 10, which must not show up as a new line in the
        // copy.
        PlaceCursor(box, 22, false, 5, false);
        box.copy();
        QCOMPARE(QApplication::clipboard()->text(), "bbbb cccc\ndddd\n e");
    }

    void pastingALongLineCutsItIntoPieces() {
        EditorTextBox box;
        box.setPieceLength(64);
        box.setStoredText(QStringLiteral("начало конец"));
        PlaceCursor(box, 7, false);
        const QString pasted = Words(1000);
        QApplication::clipboard()->setText(pasted);
        box.paste();
        // A paste is held to a looser limit than a load: a block may reach twice the piece length.
        QVERIFY(LongestBlock(*box.document()) <= 2 * 64);
        QCOMPARE(box.storedText(), "начало " + pasted + "конец");
        // A single undo takes back the paste together with the cutting into pieces.
        box.undo();
        QCOMPARE(box.storedText(), "начало конец");
    }

    void deletingAJointAndUndoingKeepsTheLine() {
        EditorTextBox box;
        box.setPieceLength(10);
        box.setStoredText(QStringLiteral("aaaa bbbb cccc dddd"));
        // Positions 8 to 12 hold "b cc", with the joint at 10 in the middle.
        PlaceCursor(box, 12, false, 8, false);
        QTest::keyClick(&box, Qt::Key_Delete); // "b cc" and the joint in it
        QCOMPARE(box.storedText(), "aaaa bbbcc dddd");
        box.undo();
        QCOMPARE(box.storedText(), "aaaa bbbb cccc dddd");
        // The break must come back as a soft one: two blocks again, yet no CR LF in the stored
        // text.
        QCOMPARE(box.document()->blockCount(), 2);
        box.redo();
        QCOMPARE(box.storedText(), "aaaa bbbcc dddd");
    }

    void insertedStoredTextIsOneStepToUndo() {
        EditorTextBox box;
        box.setPieceLength(32);
        box.setStoredText(QStringLiteral("первая\r\n"));
        QTextCursor end(box.document());
        end.movePosition(QTextCursor::End);
        // Starts with a break right after the one already there, so an empty line results, and
        // mixes CR LF with a bare LF and a line long enough to be cut.
        const QString added = "\r\n" + Words(200) + "\r\nпоследняя\nстрока\r\n";
        box.insertStoredText(end, added);
        QCOMPARE(box.storedText(), "первая\r\n" + added);
        QVERIFY(LongestBlock(*box.document()) <= 32);
        box.undo();
        QCOMPARE(box.storedText(), "первая\r\n");
    }

    // Random edits by key and clipboard at random places, joints above all,
    // against the same edits made to the text as a string. Then undo all the
    // way back, every step a text seen before, and redo all the way forward.
    void randomEditsAgreeWithTheText() {
        // The fixed seed repeats the same edits on each run, so the round and step in a failure
        // message lead back to the same case.
        QRandomGenerator random(14);
        const QString letters = QStringLiteral("аб x");
        for (int round = 0; round < 40; ++round) {
            EditorTextBox box;
            // Pieces of 4 to 9 characters, so that lines of up to 39 have many joints and random
            // positions often hit one.
            box.setPieceLength(4 + random.bounded(6));
            QString stored;
            for (int line = random.bounded(1, 4); line > 0; --line) {
                for (int i = random.bounded(40); i > 0; --i)
                    stored += letters[random.bounded(letters.size())];
                stored += QStringLiteral("\r\n");
            }
            box.setStoredText(stored);
            // The model holds one character for each break, as Joined gives it, so one index
            // serves for both the model and PlaceCursor.
            QString model = ToWidgetText(stored).replace(QLatin1Char('\n'), kParagraph);
            QCOMPARE(Joined(box), model);
            QSet<QString> seen{model};
            const QString first = model;

            for (int step = 0; step < 60; ++step) {
                const qsizetype size = model.size();
                // The bound is exclusive, so size + 1 lets the cursor also stand at the very end.
                qsizetype at = random.bounded(int(size + 1));
                const bool jointEnd = random.bounded(2) == 0;
                // Of the nine values, 0 to 2 type a letter, 3 to 5 press Enter, Backspace or
                // Delete, and 6 to 8 work on a selection.
                const int kind = random.bounded(9);
                QString what;
                if (kind <= 2) { // type a letter
                    PlaceCursor(box, at, jointEnd);
                    const QChar c = letters[random.bounded(letters.size())];
                    TypeText(&box, QString(c));
                    model.insert(at, c);
                    what = "type";
                } else if (kind == 3) {
                    PlaceCursor(box, at, jointEnd);
                    const bool shift = random.bounded(3) == 0;
                    QTest::keyClick(&box, Qt::Key_Return,
                                    shift ? Qt::ShiftModifier : Qt::NoModifier);
                    model.insert(at, shift ? kLine : kParagraph);
                    what = "enter";
                } else if (kind == 4) {
                    PlaceCursor(box, at, jointEnd);
                    QTest::keyClick(&box, Qt::Key_Backspace);
                    // At the start of the text Backspace has nothing to take, and the model stays
                    // as it was.
                    if (at > 0)
                        model.remove(at - 1, 1);
                    what = "backspace";
                } else if (kind == 5) {
                    PlaceCursor(box, at, jointEnd);
                    QTest::keyClick(&box, Qt::Key_Delete);
                    if (at < size)
                        model.remove(at, 1);
                    what = "delete";
                } else { // a selection: deleted, copied, or pasted over
                    const qsizetype other = random.bounded(int(size + 1));
                    PlaceCursor(box, at, jointEnd, other, random.bounded(2) == 0);
                    const qsizetype from = std::min(at, other), to = std::max(at, other);
                    // Both ends at one joint may still select the soft break.
                    const bool selected = box.textCursor().hasSelection();
                    // With only a soft break selected, `from` equals `to` and the model loses
                    // nothing. With no selection at all, the key is a plain Backspace and takes
                    // the character before.
                    if (kind == 6) {
                        QTest::keyClick(&box, Qt::Key_Backspace);
                        if (selected)
                            model.remove(from, to - from);
                        else if (from > 0)
                            model.remove(from - 1, 1);
                        what = "delete selection";
                    } else if (kind == 7) {
                        box.copy();
                        QString expected = model.mid(from, to - from);
                        // Both kinds of break reach the clipboard as a plain newline. With nothing
                        // selected, copying leaves the older contents there, so the comparison is
                        // skipped.
                        expected.replace(kParagraph, QLatin1Char('\n'));
                        expected.replace(kLine, QLatin1Char('\n'));
                        if (selected)
                            QCOMPARE(QApplication::clipboard()->text(), expected);
                        what = "copy";
                    } else {
                        QString pasted;
                        for (int i = random.bounded(1, 12); i > 0; --i)
                            pasted +=
                                random.bounded(5) == 0 ? QChar('\n') : letters[random.bounded(4)];
                        QApplication::clipboard()->setText(pasted);
                        box.paste();
                        // With an empty selection this is a plain insertion at `from`. Every
                        // pasted newline becomes a paragraph break, none a line separator.
                        model.replace(from, to - from,
                                      QString(pasted).replace(QLatin1Char('\n'), kParagraph));
                        what = "paste";
                    }
                }
                QVERIFY2(
                    Joined(box) == model,
                    qPrintable(
                        QStringLiteral("round %1 step %2 (%3)").arg(round).arg(step).arg(what)));
                QVERIFY(MarkOnlyOnSoftBreaks(*box.document()));
                // Kept after each step, so that the undo loop below can tell a real earlier state
                // from a half-undone one.
                seen.insert(model);
            }
            QCOMPARE(box.storedText(), FromWidgetText(model));

            const QString last = model;
            // One undo may take back several edits, such as letters typed in a row, so each stop
            // is checked against all texts seen rather than against the step before.
            while (box.document()->isUndoAvailable()) {
                box.undo();
                QVERIFY2(seen.contains(Joined(box)), qPrintable(QString::number(round)));
            }
            // As setting the text can't be undone, the way back ends at the first text and not at
            // an empty box.
            QCOMPARE(Joined(box), first);
            while (box.document()->isRedoAvailable())
                box.redo();
            QCOMPARE(Joined(box), last);
        }
    }
};

// Supplies a main with a QApplication, which the text boxes and the clipboard need.
QTEST_MAIN(DisplayPiecesTest)
#include "tst_display_pieces.moc"
