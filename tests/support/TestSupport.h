#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace testsupport {

// Reads a whole file; an empty array when it cannot be read.
QByteArray readFile(const QString &path);
void writeFile(const QString &path, const QByteArray &bytes);

// Path of a fixture under tests/data, or of a sample content file.
QString testData(const QString &name);
QString distributorFile(const QString &name);

// Waits, processing events, until the condition holds or the deadline passes.
bool waitFor(const std::function<bool()> &condition, int timeoutMs = 5000);

} // namespace testsupport
