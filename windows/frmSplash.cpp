#include "frmSplash.h"

#include "formkit.h"
#include "maker.h"
#include "platform/toolkit.h"

#include <QLabel>

namespace vornak {

frmSplash::frmSplash(Forms &) : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Vornak"));
    setWindowIcon(ProgramIcon());
    SetBackground(this, QColor(0xC0, 0xC0, 0xFF));
    SetInnerSizeInTwips(this, 5280, 2730);

    const QFont bold975 = MakeFont(Face::MsSansSerif, 9.75, true);
    MakeLabel(this, QStringLiteral("Label1"), QStringLiteral("V O R N A K          S E R V I C E"),
              {480, 720, 4215, 975}, MakeFont(Face::MsSansSerif, 18, true),
              QColor(0x00, 0x00, 0xFF));
    MakeLabel(this, QStringLiteral("Label2"), QStringLiteral("Brelmont®"), {120, 360, 1215, 255},
              bold975);
    lblVersion = MakeLabel(this, QStringLiteral("lblVersion"), QStringLiteral("Версия "),
                           {2160, 1680, 2895, 255}, DefaultControlFont(), std::nullopt, true);
    MakeLabel(this, QStringLiteral("Label4"), QStringLiteral("Надёжно и тихо..."),
              {360, 1800, 2655, 255}, bold975, QColor(0x00, 0x00, 0x40));
    MakeLabel(this, QStringLiteral("Label3"), kMakerNotice, {120, 2400, 4815, 255},
              DefaultControlFont());

    Form_Load();
    CentreOnScreen(this);
}

frmSplash::~frmSplash() = default;

void frmSplash::Form_Load() {
    lblVersion->setText(QStringLiteral("Версия %1.%2").arg(kVersion.major).arg(kVersion.minor));
}

} // namespace vornak
