#include "frmMain.h"

#include "forms.h"

namespace vornak {

frmMain::frmMain(Forms &forms) : m_forms(forms) { setObjectName(QStringLiteral("frmMain")); }
frmMain::~frmMain() = default;

void frmMain::Form_Initialize() {}
void frmMain::Start() {}
void frmMain::HideNow() {}

} // namespace vornak
