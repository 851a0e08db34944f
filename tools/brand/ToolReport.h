#pragma once

#include <QByteArray>
#include <QStringList>

namespace brand {

// How zentravo-brand tells how it went, to a person at a terminal and to a
// program that runs it (the copy window) alike.
//
// Its exit status: 0 when the copy is made, kMadeWithoutUpdateFolder when
// the copy is made but its update folder is not up to date, 128 and the
// signal's number when a signal ended it, any other when nothing was made.
// Its standard error: each message begins a line of its own with
// kMessagePrefix; a message of several lines goes on in lines without it.
// Standard output carries only what was asked for (--help, --list) and what
// to do with a made update folder.
constexpr int kMadeWithoutUpdateFolder = 3;
inline constexpr char kMessagePrefix[] = "zentravo-brand: ";

// The text of the messages in ERROR_OUTPUT, the tool's standard error:
// each line without the prefix, empty lines left out.
QStringList messagesOf(const QByteArray &errorOutput);

} // namespace brand
