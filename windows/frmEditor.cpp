#include "frmEditor.h"

namespace vornak {

frmEditor::frmEditor(Forms &forms) : m_forms(forms) { setObjectName(QStringLiteral("frmEditor")); }
frmEditor::~frmEditor() = default;

} // namespace vornak
