#pragma once

#include "core/Error.h"
#include "Form.h"

#include <QApplication>
#include <QString>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

namespace platform {

// A window whose construction failed outside its creation handler: start-up
// cannot go on.
class StartupFailure : public core::Error {
public:
    using core::Error::Error;
};

// The application object: title, icon, hints, the windows in their creation
// order, the event loop and the end sequence.
class Application {
public:
    Application(int &argc, char **argv);
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    static Application *instance();
    static QString title();

    // Stores the window under its program-wide name before its creation
    // handler runs, so that the handler can reach it. The first window
    // created becomes the main window.
    template <class T>
    void createForm(T *&name)
    {
        T *form = nullptr;
        try {
            form = new T();
        } catch (const std::exception &e) {
            name = nullptr;
            throw StartupFailure(QStringLiteral("%1: %2").arg(QString::fromUtf8(typeid(T).name()),
                                                             QString::fromUtf8(e.what())));
        }
        name = form;
        adopt(form, [&name] { name = nullptr; });
        form->runCreationHandler();
    }

    Form *mainForm() const;

    // Brings the main window to the front and gives it the focus, restored
    // if it was minimized; nothing before it is first shown.
    void activateMainForm();

    // Shows the main window and runs the event loop; then destroys the
    // windows newest first. Returns the exit code.
    int run();

    // Destroys every window, newest first, resetting its name.
    void destroyForms();

    // The default handler: the error box, titled with the application title,
    // the message with a "." added when its last character sorts after ".".
    static void handleException(const QString &message);
    static QString withFinalStop(const QString &message);

    // Ends the event loop without closing the main window (the session
    // ends, SIGTERM, SIGINT): no close handler runs.
    static void terminate();

private:
    struct Slot {
        std::unique_ptr<Form> form;
        std::function<void()> resetName;
    };
    void adopt(Form *form, std::function<void()> resetName);
    void watchTerminationSignals();

    std::unique_ptr<QApplication> app_;
    std::vector<Slot> forms_;
    QString title_;
};

} // namespace platform
