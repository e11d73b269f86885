// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessible_roles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QVariant>

namespace vornak {
namespace {

// Gives chosen widgets an accessible role other than Qt's own. Presenting a widget stores the role
// as a dynamic property on it; the installed factory reads that property when Qt asks for the
// widget's interface. Announcing a label tells the watcher first, then raises an alert event.
const char *const kRoleProperty = "vornakAccessibleRole";

// A widget in the role it was given; a label's name is its text.
class RoleInterface final : public QAccessibleWidget {
public:
    RoleInterface(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
    QString text(QAccessible::Text kind) const override {
        // An accessible name set on the widget wins over the label's text.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            if (const auto *label = qobject_cast<const QLabel *>(widget()))
                return label->text();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface *RoleFactory(const QString &, QObject *object) {
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    const QVariant role = widget->property(kRoleProperty);
    // A widget never presented has no such property; null leaves it to Qt's other factories.
    if (!role.isValid())
        return nullptr;
    return new RoleInterface(widget, QAccessible::Role(role.toInt()));
}

AnnouncementWatcher g_watcher = nullptr;

void Present(QWidget *widget, QAccessible::Role role) {
    // The static initializer installs the factory once, at the first call.
    static const bool installed = [] {
        QAccessible::installFactory(RoleFactory);
        return true;
    }();
    Q_UNUSED(installed)
    widget->setProperty(kRoleProperty, int(role));
    // An interface made before, in Qt's role, is made again in this one.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(widget);
        made && made->role() != role)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

void PresentAsWindow(QWidget *window) {
    Present(window, QAccessible::Window);
}

void PresentAsAlert(QLabel *label) {
    Present(label, QAccessible::AlertMessage);
}

void Announce(QLabel *label) {
    // A label inside a hidden parent counts as hidden too: neither the watcher nor the screen
    // reader hears of it.
    if (!label->isVisible())
        return;
    if (g_watcher)
        g_watcher(label);
    // Qt does not take ownership of the event, so it can live on the stack.
    QAccessibleEvent event(label, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

void SetAnnouncementWatcher(AnnouncementWatcher watcher) {
    g_watcher = watcher;
}

} // namespace vornak
