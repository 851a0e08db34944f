#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace copywindow {

// The copy window's small parts, made alike in each of its sections.

// A push button named `name` for tests and `accessibleName` for screen readers.
QPushButton *button(const QString &text, const QString &accessibleName, QWidget *parent, const char *name);

// A label for a status or a problem: plain text, wrapped, selectable so
// that a message can be copied.
QLabel *statusLabel(QWidget *parent, const char *name);

} // namespace copywindow
