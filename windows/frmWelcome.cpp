#include "frmWelcome.h"

#include "core/messagebox.h"
#include "core/password_rules.h"
#include "core/privacy.h"
#include "core/secret.h"
#include "core/storage.h"
#include "core/vault.h"
#include "core/vault_lock.h"
#include "formkit.h"
#include "forms.h"
#include "frmMain.h"
#include "frmSplash.h"
#include "platform/data_location.h"
#include "platform/toolkit.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vornak {
namespace {

// Only spaces count, as the password may well hold other blanks.
QString TrimSpaces(const QString &text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

// Why the one directory `path` could not be made, in the user's words.
QString WhyNoDirectory(const QString &path) {
    if (path.contains(QChar(0)))
        return QStringLiteral("Недопустимое имя каталога.");
    const QFileInfo info(QDir::cleanPath(path));
    if (info.exists())
        return QStringLiteral("Под этим именем уже есть файл: %1").arg(info.filePath());
    const QFileInfo parent(info.absolutePath());
    if (!parent.exists())
        return QStringLiteral("Путь не найден: %1").arg(parent.filePath());
    if (!parent.isDir())
        return QStringLiteral("%1 не является каталогом.").arg(parent.filePath());
    if (!parent.isWritable())
        return QStringLiteral("Нет доступа на запись в каталог %1.").arg(parent.filePath());
    return QStringLiteral("Не удалось создать каталог %1.").arg(info.filePath());
}

void ShowNoDirectory(const QString &reason) {
    MsgBox(QStringLiteral("Ошибка при создании директории!") + CRLF2 + reason, Buttons::Ok,
           Icon::Critical);
}

} // namespace

frmWelcome::frmWelcome(Forms &forms)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_forms(forms) {
    setObjectName(QStringLiteral("frmWelcome"));
    setWindowTitle(QStringLiteral("Welcome!"));
    setWindowIcon(ProgramIcon());
    SetBackground(this, QColor(0x80, 0x80, 0xFF));
    SetInnerSizeInTwips(this, 7170, 5160);

    const QColor white(Qt::white);
    const QColor maroon(0x80, 0x00, 0x00);
    const QColor black(Qt::black);
    const QFont bold975 = MakeFont(Face::MsSansSerif, 9.75, true);
    MakeLabel(this, QStringLiteral("Label2"), QStringLiteral("Vornak Service"), {240, 0, 3255, 375},
              MakeFont(Face::MsSansSerif, 13.5, true), white);
    MakeLabel(this, QStringLiteral("Label1"),
              QStringLiteral("Добро пожаловать в службу Vornak!") + QString(19, u' ') +
                  QStringLiteral("Она позволит Вам хранить секретные данные, которые вы не "
                                 "хотите показывать другим людям."),
              {1080, 480, 5895, 615}, MakeFont(Face::MsSansSerif, 8.25, true), white);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::NoFrame);
    SetBackground(Frame1, QColor(0xC0, 0xC0, 0xFF));
    PlaceInTwips(Frame1, 1080, 1080, 6135, 4095);

    MakeLabel(Frame1, QStringLiteral("Label3"),
              QStringLiteral("Для обеспечения начального уровня безопасности требуется указать "
                             "пароль, при вводе которого вы будете получать доступ к вашим "
                             "данным."),
              {120, 240, 5655, 495}, DefaultControlFont(), black);
    QLabel *Label4 = MakeLabel(Frame1, QStringLiteral("Label4"), QStringLiteral("Пароль:"),
                               {960, 840, 1215, 255}, bold975, maroon, true);
    txtPassword = MakeTextBox(Frame1, QStringLiteral("txtPassword"), {2160, 840, 3615, 285},
                              DefaultControlFont());
    MaskWithStars(txtPassword);
    QLabel *Label5 = MakeLabel(Frame1, QStringLiteral("Label5"), QStringLiteral("Подтверждение:"),
                               {240, 1200, 1935, 375}, bold975, maroon, true);
    txtConfirm = MakeTextBox(Frame1, QStringLiteral("txtConfirm"), {2160, 1200, 3615, 285},
                             DefaultControlFont());
    MaskWithStars(txtConfirm);
    MakeLabel(Frame1, QStringLiteral("Label8"),
              QStringLiteral("Внимание! Изменить пароль позже будет нельзя!"),
              {240, 1560, 5775, 255}, bold975, QColor(0xFF, 0x00, 0x00));
    QLabel *Label6 = MakeLabel(
        Frame1, QStringLiteral("Label6"), QStringLiteral("Расположение будущих данных:"),
        {240, 1920, 4335, 255}, MakeFont(Face::MsSansSerif, 12, true), QColor(0xC0, 0x40, 0x00));
    txtPath = MakeTextBox(Frame1, QStringLiteral("txtPath"), {360, 2280, 5415, 285},
                          DefaultControlFont());
    MakeLabel(Frame1, QStringLiteral("Label7"),
              QStringLiteral("Если вы хотите, чтобы при каждом запуке программы проигрывался "
                             "какой-то wav-файл, скопируйте его в эту директорию под именем "
                             "vornak.wav"),
              {240, 2760, 5535, 615}, DefaultControlFont(), black);
    const QColor green(0x00, 0xC0, 0x00);
    cmdReady = MakeButton(Frame1, QStringLiteral("cmdReady"), QStringLiteral("Готово"),
                          {3120, 3480, 1215, 375}, DefaultControlFont(), green);
    cmdCancel = MakeButton(Frame1, QStringLiteral("cmdCancel"), QStringLiteral("&Отмена"),
                           {4560, 3480, 1215, 375}, DefaultControlFont(), green);

    // A screen reader names each box by the label beside it.
    Label4->setBuddy(txtPassword);
    Label5->setBuddy(txtConfirm);
    Label6->setBuddy(txtPath);

    setTabOrder(txtPassword, txtConfirm);
    setTabOrder(txtConfirm, txtPath);
    setTabOrder(txtPath, cmdCancel);
    setTabOrder(cmdCancel, cmdReady);
    SetDefaultButton(this, cmdReady);
    connect(cmdReady, &QPushButton::clicked, this, &frmWelcome::cmdReady_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmWelcome::cmdCancel_Click);

    CentreOnScreen(this);
    Form_Load();
}

frmWelcome::~frmWelcome() = default;

void frmWelcome::Form_Load() {
    if (m_forms.hasSplash())
        m_forms.splash().close();
    txtPath->setText(DefaultDataPath());
}

void frmWelcome::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Loading closes the splash only once; a later start-up that comes back
    // here must not leave it standing over the window.
    if (m_forms.hasSplash())
        m_forms.splash().close();
    activateWindow();
    txtPassword->setFocus();
}

void frmWelcome::cmdReady_Click() {
    const QString password = txtPassword->text();
    if (TrimSpaces(password).isEmpty()) {
        MsgBox(QStringLiteral("Надо указать пароль."), Buttons::Ok, Icon::Information);
        return;
    }
    if (password != txtConfirm->text()) {
        MsgBox(QStringLiteral("Вы ошиблись при наборе подтверждения пароля. Повторите ввод"),
               Buttons::Ok, Icon::Information);
        return;
    }
    if (password.size() <= 3) {
        MsgBox(QStringLiteral("Вы ввели слишком короткий пароль. Для повышения безопасности "
                              "всегда используйте достаточно длинный пароль."),
               Buttons::Ok, Icon::Exclamation);
        return;
    }
    if (const QString refused = PasswordCharacterRefusal(password); !refused.isEmpty()) {
        MsgBox(refused, Buttons::Ok, Icon::Exclamation);
        return;
    }
    if (txtPath->text().size() <= 2) {
        MsgBox(QStringLiteral("Требуется указать путь для хранения ваших данных."), Buttons::Ok,
               Icon::Information);
        return;
    }
    if (!EndsWithSeparator(txtPath->text()))
        txtPath->setText(txtPath->text() + Separator());
    const QString path = txtPath->text();
    // Every rule for the new vault passes before anything is made, the
    // directory included.
    if (const QString refused = NewVaultRefusal(path, password); !refused.isEmpty()) {
        ShowWriteFailure(refused);
        return;
    }
    if (const LockHolder holder = VaultLockHolder(path); holder.held) {
        MsgBox(VaultInUseText(path, holder), Buttons::Ok, Icon::Critical);
        return;
    }

    // A path whose test cannot even be made counts as missing: creating it
    // then says what is wrong with it.
    if (!PathExists(path)) {
        if (path == UserDataPath()) {
            if (!MakeUserDataDirectory(path))
                return;
        } else {
            if (MsgBox(QStringLiteral("Указанный путь отсутствует. Попытаться его создать?"),
                       Buttons::YesNo, Icon::Exclamation) != Answer::Yes)
                return;
            if (!MakeDataDirectory(path))
                return;
        }
    }

    const CreateVaultResult created = CreateVault(m_forms.state(), path, password);
    switch (created.outcome) {
    case CreateVaultOutcome::Ok:
        // The window lives for the run: it keeps no password, not even in
        // freed memory, and setting the text anew (unlike clear()) drops the
        // undo history as well.
        for (QLineEdit *box : {txtPassword, txtConfirm}) {
            QString typed = box->text();
            WipeString(typed);
            box->setText(QString());
        }
        hide();
        m_forms.main().Form_Initialize();
        break;
    case CreateVaultOutcome::CipherFailed:
        MsgBox(QStringLiteral("Не удалось сохранить конфигурацию!"), Buttons::Ok, Icon::None);
        break;
    case CreateVaultOutcome::WriteFailed:
        ShowWriteFailure(created.description);
        break;
    }
}

void frmWelcome::ShowWriteFailure(const QString &description) {
    MsgBox(QStringLiteral("Ошибка при записи необходимых данных.") + CRLF2 + description,
           Buttons::Ok, Icon::Critical);
}

// Creates the one directory `path`; its parent must already be there.
bool frmWelcome::MakeDataDirectory(const QString &path) {
    if (CreatePrivateDirectory(path).ok || QFileInfo(path).isDir())
        return true;
    ShowNoDirectory(WhyNoDirectory(path));
    return false;
}

// The user's own data directory is the program's standard place, not a path
// typed by chance: it is made without a question, with any missing directory
// above it, readable by the user alone.
bool frmWelcome::MakeUserDataDirectory(const QString &path) {
    const QString failure = MakePrivateDirectories(path);
    if (failure.isEmpty())
        return true;
    ShowNoDirectory(failure);
    return false;
}

void frmWelcome::cmdCancel_Click() {
    EndRun();
}

// A setup begun at a login may stand over a document with unsaved text in the
// hidden editor: the program then ends the way closing the backdrop does, which
// asks about it first. False when that question stopped the end.
bool frmWelcome::EndRun() {
    if (m_forms.state().DocOpen)
        return m_forms.main().close();
    EndProgram();
    return true;
}

// Only the user can close the window while it is up: that ends the program.
// The exit sequences close it hidden, or with Exiting set, and then it is
// only discarded.
void frmWelcome::closeEvent(QCloseEvent *event) {
    if (isVisible() && !m_forms.state().Exiting && !EndRun()) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace vornak
