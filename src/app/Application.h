#pragma once

#include "desktop/OwnEnvironment.h"

#include <QApplication>
#include <QByteArrayList>
#include <QProcessEnvironment>
#include <memory>
#include <vector>

namespace app {

// The application as the program needs it, made once per process, before
// any window, by main and by the tests alike: the session bus kept from
// starting where the environment names none, the program's own page
// scheme and the engine's dictionaries registered, the engine's switches
// (web::engineArguments()) after Qt's arguments, no shader cache on disk,
// and the way the site's views draw on this display (web::EngineDrawing),
// chosen around the QApplication's making.
//
// What the program sets in its own environment for itself and its web
// engine's processes (the address that reaches no session bus, OpenGL kept
// out of Qt's X11 platform, the folder of the engine's dictionaries) is set
// here alone, through ownEnvironment(), and no program it starts inherits
// it.
class Application {
public:
    // ARGC arguments of ARGV are Qt's own: main passes the program's name
    // only, the tests what GoogleTest left. PREFERS_DARK tells whether the
    // desktop prefers dark colours; it is asked only where there is a
    // session bus, before the engine starts (it takes its colours once).
    Application(int argc, char **argv, bool (*prefersDark)());
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    // Whether the environment named a session bus before the application
    // was made.
    bool hasSessionBus() const { return sessionBus_; }

    // The variables the application set for this process; their
    // forChildren() is the environment of every program it starts.
    const desktop::OwnEnvironment &ownEnvironment() const { return ownEnvironment_; }

    // The environment to start the program again in: its children's, with
    // the engine's switches from QTWEBENGINE_CHROMIUM_FLAGS that passed at
    // this start (the variable is taken out of the environment once read).
    QProcessEnvironment forRestart() const;

private:
    desktop::OwnEnvironment ownEnvironment_;
    QByteArrayList engineSwitchesPassed_;
    bool sessionBus_ = false;
    // QApplication keeps the count and the vector's arguments for its life.
    std::vector<char *> arguments_;
    int count_ = 0;
    std::unique_ptr<QApplication> application_;
};

} // namespace app
