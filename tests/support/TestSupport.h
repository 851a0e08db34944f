#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <stdexcept>
#include <string>

namespace testsupport {

// Reads a whole file; an empty array when it cannot be read.
QByteArray readFile(const QString &path);
void writeFile(const QString &path, const QByteArray &bytes);

// Path of a fixture under tests/data, or of a sample content file.
QString testData(const QString &name);
QString distributorFile(const QString &name);

// Runs the event loop until the condition holds, looking at it every 10 ms,
// or until the deadline passes; returns whether it holds. For tests with a
// live web page: QTest::qWaitFor (Qt 6.4) hands processEvents its whole
// remaining time and looks at the condition only once the events at hand are
// done, which a page's steady stream of events can put off to the deadline.
bool waitInEventLoop(const std::function<bool()> &condition, int timeoutMs = 5000);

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
