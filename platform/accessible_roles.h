// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLabel;
class QWidget;

namespace vornak {

// What a screen reader is told a widget is, where Qt's own guess is wrong:
// a plain top-level widget is "filler" to it, not a window.
void PresentAsWindow(QWidget *window);

// A label whose text is news when it appears or changes ("Не найдено"): an
// alert to a screen reader, which reads it out when Announce() is called.
void PresentAsAlert(QLabel *label);
void Announce(QLabel *label);

// Sees every announcement, also where no screen reader listens (tests).
using AnnouncementWatcher = void (*)(QLabel *label);
void SetAnnouncementWatcher(AnnouncementWatcher watcher);

} // namespace vornak
