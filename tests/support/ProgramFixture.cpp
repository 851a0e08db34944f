#include "ProgramFixture.h"

#include "MinimalElf.h"
#include "TestSupport.h"
#include "app/BuiltInSettings.h"
#include "app/Program.h"
#include "core/Bytes.h"
#include "core/ContentNames.h"
#include "core/ResourceBundle.h"
#include "app/OutsideWorld.h"
#include "desktop/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QUrl>

using core::bytesOf;

namespace testsupport {

Content Content::sample()
{
    return {readFile(distributorFile(QStringLiteral("photo.jpg"))),
            readFile(distributorFile(QStringLiteral("letter.txt"))),
            readFile(distributorFile(QStringLiteral("email.txt"))),
            readFile(distributorFile(QStringLiteral("recording.mp3")))};
}

QByteArray contentBundle(const Content &content, const std::vector<core::ResourceBundle::Entry> &extra)
{
    using core::ResourceBundle::Entry;
    std::vector<Entry> entries;
    // An absent optional adds no entry, while a present but empty array adds an entry without
    // data.
    const auto add = [&](const core::ContentResource &resource, const std::optional<QByteArray> &bytes) {
        if (bytes)
            entries.push_back({std::string(resource.type), std::string(resource.name), core::ResourceBundle::kLanguage,
                               bytesOf(*bytes)});
    };
    add(core::kPhotograph, content.photo);
    add(core::kLetter, content.letter);
    add(core::kEmailAddress, content.email);
    add(core::kRecording, content.recording);
    // With all four contents present, the first extra entry is therefore at index 4.
    entries.insert(entries.end(), extra.begin(), extra.end());
    return core::ResourceBundle::build(entries);
}

void writeExecutable(const QString &path, const Content &content)
{
    writeFile(path, minimalElf("stand-in for a test executable", contentBundle(content)));
}

QStringList errorTexts()
{
    QStringList texts;
    for (const auto &shown : desktop::MessageBox::shown())
        if (shown.kind == desktop::MessageBox::Kind::Error)
            texts << shown.text;
    return texts;
}

// The test's outside world: hand-offs recorded in shellOpened, a fixed
// answer to the connection check, the content in executable().
class ProgramFixture::World final : public app::OutsideWorld {
public:
    World(ProgramFixture &fixture, bool connected) : fixture_(fixture), connected_(connected) {}
    void handOff(const QString &address) override { fixture_.shellOpened << address; }
    bool isConnected() override { return connected_; }
    QString contentExecutable() const override { return fixture_.executable(); }

private:
    ProgramFixture &fixture_;
    bool connected_;
};

ProgramFixture::ProgramFixture(const Content &content, bool connected,
                               const std::function<void(const QString &)> &prepare)
{
    if (prepare)
        prepare(dir_.path());
    writeExecutable(executable(), content);
    world_ = std::make_unique<World>(*this, connected);
    desktop::MessageBox::shown().clear();
    desktop::MessageBox::setScripted(true);

    // The program's web profile is kept in the user's data folder: the
    // test's own, inside the start directory's folder.
    if (qEnvironmentVariableIsSet("XDG_DATA_HOME"))
        previousDataHome_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome_.path()));
    previousDirectory_ = QDir::currentPath();
    QDir::setCurrent(dir_.path());
    program_ = std::make_unique<app::Program>(*world_);
    program_->start(app::builtInSettings(), [this](QWebEngineView &, const QUrl &address) {
        navigated << QString::fromUtf8(address.toEncoded());
    });
}

windows::MainWindow &ProgramFixture::mainWindow() { return *program_->mainWindow(); }

ProgramFixture::~ProgramFixture()
{
    program_.reset();
    QDir::setCurrent(previousDirectory_);
    if (previousDataHome_)
        qputenv("XDG_DATA_HOME", *previousDataHome_);
    else
        qunsetenv("XDG_DATA_HOME");
    desktop::MessageBox::clearNextAnswer();
    desktop::MessageBox::setScripted(false);
}

} // namespace testsupport
