#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace copywindow {

// The letter as the distributor types it (lines ending in "\n", as a Qt text
// box gives them) and as a copy carries it.

// The letter's file: UTF-8 with every line ending in CR LF, the line ends
// the program's letters are stored with.
QByteArray letterFile(const QString &typed);

// What the letter typed so far leaves of the program's text box capacity,
// counted as the program counts it (every line end as CR LF); below zero
// when it is too long.
qsizetype charactersLeft(const QString &typed);

// What the branding tool would say is wrong with the letter; nothing when
// it takes it.
std::optional<QString> letterProblem(const QString &typed);

// Whether the letter holds a run of more than `length` characters with no
// space or line end in it (pasted data, or letters heaped with combining
// marks): the text box's layout seeks a word boundary in it at every key.
bool hasLongUnbrokenRun(const QString &typed, qsizetype length);

// The letter a copy's file holds, as the text box shows it.
QString typedLetter(const QByteArray &file);

} // namespace copywindow
