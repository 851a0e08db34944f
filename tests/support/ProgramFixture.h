#pragma once

#include "core/ResourceBundle.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

namespace app {
class Program;
}
namespace windows {
class MainWindow;
}

namespace testsupport {

// The four content resources of a test executable; a missing one is left
// out of the bundle.
struct Content {
    std::optional<QByteArray> photo, letter, email, recording;
    static Content sample();  // the sample distributor's four files
};

// A bundle of the content's resources (those it has), then EXTRA entries.
QByteArray contentBundle(const Content &content, const std::vector<core::ResourceBundle::Entry> &extra = {});

// Writes a file that looks like a branded executable: some bytes, then a
// bundle with the given content.
void writeExecutable(const QString &path, const Content &content);

// The texts of the error boxes shown so far, in order.
QStringList errorTexts();

// The whole program as it starts, on Qt's offscreen platform with an outside
// world of its own (app::OutsideWorld): web views record the addresses they
// are asked to load and load nothing, the shell hand-off records what it
// gets, the connection check gives a fixed answer, the content comes from
// executable(), the current directory is a fresh temporary
// folder (the start directory) and the user's data folder (where the web
// profile is kept) another.
class ProgramFixture {
public:
    // prepare runs on the start directory before the program starts in it.
    explicit ProgramFixture(const Content &content = Content::sample(), bool connected = true,
                            const std::function<void(const QString &)> &prepare = {});
    ~ProgramFixture();
    ProgramFixture(const ProgramFixture &) = delete;
    ProgramFixture &operator=(const ProgramFixture &) = delete;

    QString startDirectory() const { return dir_.path(); }
    QString soundFile() const { return dir_.path() + QStringLiteral("/mp3temp.mp3"); }
    // The file standing in for the program's executable.
    QString executable() const { return dir_.path() + QStringLiteral("/.executable"); }
    app::Program &program() { return *program_; }
    windows::MainWindow &mainWindow();

    QStringList navigated;    // every web view's Navigate, in order
    QStringList shellOpened;  // every hand-off to the desktop, in order

private:
    QTemporaryDir dir_;
    QTemporaryDir dataHome_;
    QString previousDirectory_;
    std::optional<QByteArray> previousDataHome_;
    class World;
    std::unique_ptr<World> world_;  // outlives the program
    std::unique_ptr<app::Program> program_;
};

} // namespace testsupport
