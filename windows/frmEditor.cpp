// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmEditor.h"

#include "editor_export.h"
#include "editor_font.h"
#include "editor_text.h"
#include "find_bar.h"
#include "formkit.h"
#include "session.h"

#include "core/digit/reference_cipher.h"
#include "core/files/file_io.h"
#include "core/files/storage.h"
#include "core/report/message_box.h"
#include "core/report/messages.h"
#include "core/report/reports.h"
#include "core/system/secret.h"
#include "core/text/codepage.h"
#include "core/text/import.h"
#include "core/vault/document_names.h"
#include "core/vault/editor_settings.h"
#include "core/vault/state.h"
#include "core/vault/vault_service.h"
#include "platform/comdlg.h"
#include "platform/printing.h"
#include "platform/theme_colours.h"
#include "platform/toolkit.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMenuBar>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>

namespace vornak {
namespace {

const QString &kEditorTitle = text::kEditorTitle;
const QString &kHideCaption = text::kConcealNow;
const QString &kHideChangedCaption = text::kConcealNowChanged;
constexpr std::array<int, 3> kFontSizes = {8, 10, 12};

// The layout rules were made for a classic window frame, whose borders,
// caption and menu bar add 120 twips to the width and 725 twips to the height
// of the inner area. Using those figures rather than whatever frame the
// desktop draws keeps the button flush with the bottom edge everywhere.
constexpr int kFrameWidthTwips = 120;
constexpr int kFrameHeightTwips = 725;

// Room kept above the window for a title bar the desktop adds, and below it
// for the frame's lower edge: a window manager that keeps the frame where the
// window was asked to stand moves the window itself down by its title bar.
constexpr int kTitleAllowance = 32;
constexpr int kLowerFrameAllowance = 8;

int PixelsToTwips(int pixels) {
    return pixels * 15;
}

// "HH:mm:ss t" and the like without the time zone: a desktop clock's time.
QString TimeWithSecondsFormat(const QLocale &locale) {
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        out += c;
    }
    return out.simplified();
}

QString HelpText() {
    return text::kEditorHelpLines.join(CRLF);
}

QList<FileFilter> AllFiles() {
    return {{text::kAllFiles, QStringLiteral("*.*")}};
}

} // namespace

frmEditor::frmEditor(Session &session) : m_session(session) {
    setObjectName(QStringLiteral("frmEditor"));
    setWindowTitle(QStringLiteral("Vornak: "));
    setWindowIcon(ProgramIcon());
    setFont(DefaultControlFont());

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    setCentralWidget(central);

    Text1 = new EditorTextBox(central);
    Text1->setObjectName(QStringLiteral("Text1"));
    PlaceInTwips(Text1, 0, 0, 7455, 4335);
    Text1->setFont(MakeFont(Face::Tahoma, 9.75));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Text1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Text1->setTabChangesFocus(true);
    // The text's own colour goes with the pale background, whatever the theme.
    SetBackgroundAndText(Text1, QColor(0xFF, 0xE0, 0xC0));
    Text1->setAccessibleName(text::kDocumentTextName);
    findBar = new FindBar(Text1);
    m_findActions = InstallFindShortcuts(this, findBar);
    m_font = new EditorFont(this, Text1, m_session.vault().settingsFile());
    connect(m_font, &EditorFont::pointsChanged, this, &frmEditor::CheckFontItem);
    Text1->installEventFilter(this);
    connect(Text1, &QPlainTextEdit::textChanged, this, &frmEditor::Text1_Change);

    cmdHide = new QPushButton(kHideCaption, central);
    cmdHide->setObjectName(QStringLiteral("cmdHide"));
    PlaceInTwips(cmdHide, 0, 4440, 7695, 375);
    cmdHide->setToolTip(text::kConcealTextTip);
    cmdHide->setAutoDefault(true);
    connect(cmdHide, &QPushButton::clicked, this, &frmEditor::freezeRequested);
    auto *freeze = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), this);
    connect(freeze, &QShortcut::activated, this, &frmEditor::freezeRequested);

    setTabOrder(Text1, cmdHide);
    BuildMenus();
    Form_Load();
}

frmEditor::~frmEditor() = default;

void frmEditor::BuildMenus() {
    auto item = [this](QMenu *menu, const char *name, const QString &text,
                       const QKeySequence &shortcut, auto handler) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenu *file = menuBar()->addMenu(text::kFileMenu);
    file->setObjectName(QStringLiteral("mnuFile"));
    item(file, "mnuItemSave", text::kSaveItem, QKeySequence(Qt::CTRL | Qt::Key_S),
         [this] { Save(); });
    file->addSeparator();
    item(file, "mnuItemPrint", text::kPrintEllipsis, QKeySequence(Qt::CTRL | Qt::Key_P),
         [this] { Print(); });
    item(file, "mnuItemPrintChoose", text::kPrintOnChosenPrinterItem, QKeySequence(),
         [this] { PrintOnChosenPrinter(); });
    item(file, "mnuItemPrintPdf", text::kPrintToPdfItem, QKeySequence(), [this] { PrintToPdf(); });
    item(file, "mnuItemExport", text::kExportDocumentItem, QKeySequence(Qt::CTRL | Qt::Key_E),
         [this] { Export(); });
    item(file, "mnuItemImport", text::kImportFileItem, QKeySequence(Qt::CTRL | Qt::Key_I),
         [this] { Import(); });
    file->addSeparator();
    item(file, "mnuItemClose", text::kClose, QKeySequence(), [this] { close(); });

    QMenu *insert = menuBar()->addMenu(text::kInsertMenu);
    insert->setObjectName(QStringLiteral("mnuInsert"));
    item(insert, "mnuItemDate", text::kDateAndTimeItem, QKeySequence(Qt::CTRL | Qt::Key_D),
         [this] { InsertDateTime(); });

    QMenu *find = menuBar()->addMenu(text::kFindMenu);
    find->setObjectName(QStringLiteral("mnuFind"));
    find->addActions({m_findActions.find, m_findActions.findNext, m_findActions.replace});
    find->addSeparator();
    item(find, "mnuItemSearchAll", text::kSearchAllItem,
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), [this] { emit searchRequested(); });

    QMenu *settings = menuBar()->addMenu(text::kSettingsMenu);
    settings->setObjectName(QStringLiteral("mnuSettings"));
    const std::array<QString, 3> fontCaptions = {text::FontItem(text::kSmallFont, kFontSizes[0]),
                                                 text::FontItem(text::kStandardFont, kFontSizes[1]),
                                                 text::FontItem(text::kLargeFont, kFontSizes[2])};
    for (int i = 0; i < 3; ++i) {
        const QByteArray name = "mnuItemFont" + QByteArray::number(i);
        mnuItemFont[i] = item(settings, name.constData(), fontCaptions[i], QKeySequence(),
                              [this, i] { mnuItemFont_Click(i); });
        mnuItemFont[i]->setCheckable(true);
    }
    settings->addSeparator();
    mnuItemHistory = item(settings, "mnuItemHistory", text::kRememberExportFolderItem,
                          QKeySequence(), [this](bool on) { AllowHistory(on); });
    mnuItemHistory->setCheckable(true);
    // The file is the setting: what it holds now is what is checked.
    connect(settings, &QMenu::aboutToShow, this, [this] {
        mnuItemHistory->setChecked(ReadHistoryAllowed(m_session.vault().settingsFile()));
    });

    QMenu *help = menuBar()->addMenu(text::kEditorHelpMenu);
    help->setObjectName(QStringLiteral("mnuHelp"));
    item(help, "mnuItemHelp", text::kShortHelpItem, QKeySequence(Qt::Key_F1), [this] { Help(); });
}

// The state of a freshly loaded window: first size and place, font size 10,
// no font item checked, the design caption.
void frmEditor::Form_Load() {
    Text1->setFont(MakeFont(Face::Tahoma, 10));
    // The size the user chose last, 10 until there is one.
    m_font->applyStored();
    for (QAction *action : mnuItemFont)
        action->setChecked(false);
    setWindowTitle(QStringLiteral("Vornak: "));
    setWindowState(Qt::WindowNoState);
    const int menuHeight = menuBar()->sizeHint().height();
    QRect inner = TwipsRect(1605, 2715, 7755, 4845);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        inner.translate(screen->geometry().topLeft());
        // On a small or scaled screen the window is moved up, and made
        // smaller if need be, so that its lower edge stays on the screen.
        const QRect free = screen->availableGeometry().adjusted(
            0, menuHeight + kTitleAllowance, 0, -(kTitleAllowance + kLowerFrameAllowance));
        inner.setSize(inner.size().boundedTo(free.size()));
        if (inner.bottom() > free.bottom())
            inner.moveBottom(free.bottom());
        if (inner.right() > free.right())
            inner.moveRight(free.right());
    }
    setGeometry(inner.adjusted(0, -menuHeight, 0, 0));
}

void frmEditor::LoadDocument(const QString &name, const QString &text) {
    Form_Load();
    setWindowTitle(windowTitle() + name);
    findBar->closeBar();
    m_replacingText = true;
    Text1->setStoredText(text);
    m_replacingText = false;
    ShowChanged(false);
    show();
    raise();
    activateWindow();
    Text1->setFocus();
}

void frmEditor::ShowFound(qsizetype line, qsizetype column, const QString &needle,
                          SearchOptions options) {
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
    Text1->setFocus();
    findBar->showFound(line, column, needle, options);
}

QString frmEditor::Text() const {
    return m_concealed ? StoredText(*m_concealed) : Text1->storedText();
}

void frmEditor::Conceal() {
    if (m_concealed)
        return;
    findBar->conceal();
    const QTextCursor cursor = Text1->textCursor();
    m_concealedAnchor = cursor.anchor();
    m_concealedPosition = cursor.position();
    m_concealedScroll = Text1->verticalScrollBar()->value();
    m_concealed = Text1->document();
    // The text box would delete a document of its own when it takes another.
    m_concealedOwner = m_concealed->parent();
    m_concealed->setParent(this);
    auto *empty = new QTextDocument(Text1);
    empty->setDocumentLayout(new QPlainTextDocumentLayout(empty));
    m_replacingText = true;
    Text1->setDocument(empty);
    m_replacingText = false;
}

void frmEditor::Reveal() {
    if (!m_concealed)
        return;
    QTextDocument *empty = Text1->document();
    m_concealed->setParent(m_concealedOwner);
    m_replacingText = true;
    Text1->setDocument(m_concealed);
    m_replacingText = false;
    m_concealed = nullptr;
    delete empty;
    QTextCursor cursor(Text1->document());
    cursor.setPosition(m_concealedAnchor);
    cursor.setPosition(m_concealedPosition, QTextCursor::KeepAnchor);
    Text1->setTextCursor(cursor);
    Text1->verticalScrollBar()->setValue(m_concealedScroll);
    findBar->reveal();
}

void frmEditor::ReleaseConcealed() {
    if (!m_concealed)
        return;
    m_concealed->clear();
    m_concealed->clearUndoRedoStacks();
    m_concealedAnchor = m_concealedPosition = m_concealedScroll = 0;
    Reveal();
}

void frmEditor::SetText(const QString &text) {
    Text1->setStoredText(text);
}

void frmEditor::ShowChanged(bool changed) {
    cmdHide->setText(changed ? kHideChangedCaption : kHideCaption);
}

void frmEditor::Text1_Change() {
    if (!m_replacingText)
        m_session.documentEdited();
}

bool frmEditor::eventFilter(QObject *watched, QEvent *event) {
    // Shift+Enter would make a break within the paragraph, which is stored
    // as a bare LF; every break the user types is a line end (CR LF).
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & Qt::ShiftModifier)) {
            Text1->textCursor().insertBlock();
            Text1->ensureCursorVisible();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool frmEditor::ConfirmRepresentable(const QString &text) {
    const QString lost = m_session.vault().unsavable(text);
    if (lost.isEmpty())
        return true;
    // "Да" loses the characters: Enter keeps them ("Нет").
    return MsgBox(text::UnsavableQuestion(VaultService::unsavableShown(lost)),
                  Buttons::YesNoDefaultNo, Icon::Exclamation, kEditorTitle) == Answer::Yes;
}

QString frmEditor::SaveTarget() {
    const QString &name = m_session.document().name;
    const FileStamp &onDisk = m_session.document().onDisk;
    // Deleted since it was opened, by another program or a sync engine
    // (perhaps on purpose, on another computer): written back only when
    // the user says so; "Да", the default, keeps the text.
    if (onDisk.exists && !m_session.vault().stamp(name).exists)
        return MsgBox(text::kDeletedOnDiskQuestion, Buttons::YesNo, Icon::Question, kEditorTitle) ==
                       Answer::Yes
                   ? name
                   : QString();
    if (!m_session.vault().changedOnDisk(name, onDisk))
        return name;
    // "Да" replaces the other program's version: Enter keeps both ("Нет").
    const Answer answer = MsgBox(text::ChangedOnDiskQuestion(name), Buttons::YesNoCancelDefaultNo,
                                 Icon::Exclamation, kEditorTitle);
    if (answer == Answer::Yes)
        return name;
    if (answer == Answer::No)
        return AskNewName();
    return QString();
}

QString frmEditor::AskNewName() {
    QString base = m_session.document().name;
    base.chop(text::kDocumentExtension.size());
    const QString typed = InputBox(text::kSaveAsPrompt, kEditorTitle, text::CopyName(base));
    if (typed.isEmpty())
        return QString();
    const Result<QString> name = m_session.vault().newName(typed);
    QString refused = name.why;
    if (name.ok() && m_session.vault().exists(name.value).value)
        refused = text::NameTakenChooseAnother(name.value);
    if (!refused.isEmpty()) {
        MsgBox(text::kCreateFailed + refused);
        return QString();
    }
    return name.value;
}

bool frmEditor::Save() {
    if (!m_session.hasDocument())
        return false;
    // Before any question about the document: no question helps then.
    if (m_session.vault().writable().fault == Fault::VaultChanged)
        return VaultChanged();
    // The plain text out of the widget is ours: it is wiped once saved.
    const SecretText text(Text());
    if (!ConfirmRepresentable(text.get()))
        return false;
    const QString target = SaveTarget();
    if (target.isEmpty())
        return false;
    const bool recreated = !m_session.vault().stamp(target).exists;
    SetHourglass(this, true);
    const Outcome saved = m_session.vault().save(target, text.get());
    SetHourglass(this, false);
    if (saved.fault == Fault::VaultChanged)
        return VaultChanged();
    if (!saved.ok()) {
        // Saving never shows partial success: the cipher's message, then the save's.
        ShowEncipherFailure(saved);
        MsgBox(text::kSaveFailed, Buttons::Ok, Icon::Critical);
        return false;
    }
    const bool beside = target != m_session.document().name;
    if (beside) {
        // Saved beside the changed document: the editor goes on with its own.
        setWindowTitle(QStringLiteral("Vornak: ") + target);
    }
    // What is on screen is what is on disk: the characters the form could
    // not keep show as the "?" they were stored as.
    if (const QString lost = m_session.vault().unsavable(text.get()); !lost.isEmpty())
        Text1->replaceCharacters(lost, QLatin1Char('?'));
    m_session.documentSaved(target, m_session.vault().stamp(target));
    // Beside it, or the document had been deleted or renamed: the list shows it.
    if (beside || recreated)
        emit documentFileMade();
    emit textSaved();
    return true;
}

bool frmEditor::VaultChanged() {
    MsgBox(text::kVaultChangedNotSaved, Buttons::Ok, Icon::Exclamation, kEditorTitle);
    emit vaultChangedElsewhere();
    return false;
}

void frmEditor::Print() {
    if (MsgBox(text::kPrinterReady, Buttons::OkCancel, Icon::None, text::kEditorPrintTitle) ==
        Answer::Ok) {
        SetHourglass(this, true);
        PrintText(SecretText(Text()).get());
        SetHourglass(this, false);
    }
}

void frmEditor::Export() {
    const SecretText text(Text());
    ExportText(this, m_session.vault(), {m_session.document().name, m_session.document().kind},
               text.get());
}

void frmEditor::PrintOnChosenPrinter() {
    const std::unique_ptr<PrintBackend> printer = ChoosePrinter(this);
    if (!printer)
        return;
    SetHourglass(this, true);
    PrintTextOn(*printer, SecretText(Text()).get());
    SetHourglass(this, false);
}

void frmEditor::PrintToPdf() {
    SaveRequest request;
    request.filters = {{text::kPdfFiles, QStringLiteral("*.pdf")}};
    request.title = text::kPrintToPdfTitle;
    request.defaultExtension = QStringLiteral("pdf");
    request.suggestedName =
        QFileInfo(m_session.document().name).completeBaseName() + QStringLiteral(".pdf");
    request.folder = ExportFolder(m_session.vault().settingsFile());
    const QString path = SaveDialog(this, request).path;
    if (path.isEmpty())
        return;
    if (QFileInfo(path).isFile() &&
        MsgBox(text::ExportReplaceQuestion(QFileInfo(path).fileName()), Buttons::YesNoDefaultNo,
               Icon::Question, text::kPrintToPdfTitle) != Answer::Yes)
        return;
    SetHourglass(this, true);
    PrintTextOn(*PdfPrinter(path), SecretText(Text()).get());
    SetHourglass(this, false);
}

void frmEditor::AllowHistory(bool allowed) {
    const Outcome written = WriteHistoryAllowed(m_session.vault().settingsFile(), allowed);
    if (!written.ok())
        MsgBox(text::kIdleWriteFailed + CRLF2 + written.why, Buttons::Ok, Icon::Exclamation);
}

void frmEditor::Import() {
    const QString path = OpenDialog(this, AllFiles(), text::kImportTitle, QStringLiteral("*.*"));
    if (path.isEmpty())
        return;
    // UTF-8, UTF-16 or the documents' own code page, told apart by the bytes;
    // characters the document cannot keep are asked about at the next save.
    const Result<ImportedText> read = ReadImportFile(path);
    ShowReadFailure(read);
    const SecretText added(CRLF + read.value.text);
    // Appending in place equals setting the whole text anew, without
    // rebuilding a large document.
    QTextCursor cursor(Text1->document());
    cursor.movePosition(QTextCursor::End);
    Text1->insertStoredText(cursor, added.get());
}

void frmEditor::InsertDateTime() {
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    const QString stamp = locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral("  ") +
                          locale.toString(now.time(), TimeWithSecondsFormat(locale)) + CRLF;
    QTextCursor cursor(Text1->document());
    cursor.movePosition(QTextCursor::Start);
    Text1->insertStoredText(cursor, stamp);
}

void frmEditor::mnuItemFont_Click(int index) {
    if (index < 0 || index >= int(kFontSizes.size()))
        return;
    m_font->setPoints(kFontSizes[index]);
}

// The item of the size shown is checked, none for a size of the keys' own.
void frmEditor::CheckFontItem(int points) {
    for (size_t i = 0; i < kFontSizes.size(); ++i)
        mnuItemFont[i]->setChecked(kFontSizes[i] == points);
}

void frmEditor::Help() {
    MsgBox(HelpText(), Buttons::Ok, Icon::Information);
}

void frmEditor::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    ApplyResizeRules();
}

void frmEditor::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    raise(); // over the list, also when shown again after freeze mode
    ApplyResizeRules();
}

void frmEditor::ApplyResizeRules() {
    const QWidget *inner = centralWidget();
    const int outerWidth = PixelsToTwips(inner->width()) + kFrameWidthTwips;
    const int outerHeight = PixelsToTwips(inner->height()) + kFrameHeightTwips;
    // Each assignment is skipped when its value would be negative; the
    // others still apply.
    const int textHeight = outerHeight - PixelsToTwips(cmdHide->height()) - 1000;
    if (textHeight >= 0)
        Text1->resize(Text1->width(), TwipsToPixels(textHeight));
    const int textWidth = outerWidth - 400;
    if (textWidth >= 0)
        Text1->resize(TwipsToPixels(textWidth), Text1->height());
    const int buttonTop = outerHeight - 1100;
    if (buttonTop >= 0)
        cmdHide->move(cmdHide->x(), TwipsToPixels(buttonTop));
}

bool frmEditor::SaveRefusedWhileFrozen() {
    if (!m_session.frozen())
        return false;
    MsgBox(text::kFrozenNotSaved, Buttons::Ok, Icon::Information, text::kUnsavedTitle);
    return true;
}

void frmEditor::closeEvent(QCloseEvent *event) {
    // Without a document the window is closed already: nothing to ask.
    if (m_session.documentChanged()) {
        const Answer answer = MsgBox(text::kUnsavedQuestion, Buttons::YesNoCancel, Icon::Question,
                                     text::kUnsavedTitle);
        if (answer == Answer::Cancel) {
            event->ignore();
            return;
        }
        // A failed (or declined) save keeps the window and its text.
        if (answer == Answer::Yes && (SaveRefusedWhileFrozen() || !Save())) {
            event->ignore();
            return;
        }
        if (answer == Answer::No)
            emit discarded();
    }
    m_session.closeDocument();
    // The closed window keeps no plain text.
    ReleaseConcealed();
    m_replacingText = true;
    Text1->clear();
    m_replacingText = false;
    event->accept();
}

} // namespace vornak
