// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vornak {

// The editor's text as the program keeps it separates lines with CR LF; the
// text widget keeps lines as paragraphs. A bare LF inside a line, as a text
// with Unix line ends brings, is shown as a break within its paragraph
// (U+2028), so the next save stores it as the bare LF it was.

// The program's text made ready for the widget: CR LF and a lone CR become
// paragraph breaks ("\n" for the widget), a bare LF becomes U+2028.
QString ToWidgetText(const QString &text);

// Plain code-page bytes made ready for the widget in one pass:
// ToWidgetText(FromCodePage(bytes)), nothing added at the end.
QString BytesToWidgetText(const QByteArray &bytes);

// The widget's raw text (paragraph breaks U+2029, line breaks U+2028) in the
// program's form: every paragraph break is CR LF, every line break a bare LF.
QString FromWidgetText(const QString &raw);

} // namespace vornak
