#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <stdexcept>
#include <string>

namespace testsupport {

// Reads a whole file; an empty array when it cannot be read.
QByteArray readFile(const QString &path);
void writeFile(const QString &path, const QByteArray &bytes);

// Path of a fixture under tests/data, or of a sample content file.
QString testData(const QString &name);
QString distributorFile(const QString &name);

// A window's part found by its object name; a part that is missing, or of
// another type, fails the test that asked for it.
template <class Part>
Part *part(const QObject *window, const char *name)
{
    Part *found = window->findChild<Part *>(QLatin1String(name));
    if (!found)
        throw std::runtime_error(std::string("no part named ") + name);
    return found;
}

} // namespace testsupport
