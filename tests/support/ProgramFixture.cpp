#include "ProgramFixture.h"

#include "MinimalElf.h"
#include "TestSupport.h"
#include "dialogs/about/Tabout_form.h"
#include "dialogs/db/Tdistributor_form.h"
#include "dialogs/howto/Thowto_form.h"
#include "main_window/TForm1.h"
#include "platform/Application.h"
#include "desktop/ConnectionProbe.h"
#include "platform/MessageBox.h"
#include "core/ResourceBundle.h"
#include "core/Resources.h"
#include "desktop/DesktopHandOff.h"
#include "web/SiteView.h"

#include <QDir>

namespace testsupport {
namespace {

std::span<const std::byte> bytesOf(const QByteArray &a)
{
    return std::as_bytes(std::span(a.constData(), static_cast<std::size_t>(a.size())));
}

} // namespace

Content Content::sample()
{
    return {readFile(distributorFile(QStringLiteral("photo.jpg"))),
            readFile(distributorFile(QStringLiteral("letter.txt"))),
            readFile(distributorFile(QStringLiteral("email.txt"))),
            readFile(distributorFile(QStringLiteral("recording.mp3")))};
}

void writeExecutable(const QString &path, const Content &content)
{
    using core::ResourceBundle::Entry;
    std::vector<Entry> entries;
    const auto add = [&](const char *type, const char *name, const std::optional<QByteArray> &bytes) {
        if (bytes)
            entries.push_back({type, name, core::ResourceBundle::kLanguage, bytesOf(*bytes)});
    };
    add("JPEG", "MYJPEG", content.photo);
    add("TEXT", "MYTEXT", content.letter);
    add("TEXT", "MYEMAIL", content.email);
    add("MP3", "MYMP3", content.recording);
    writeFile(path, minimalElf("stand-in for a test executable", core::ResourceBundle::build(entries)));
}

ProgramFixture::ProgramFixture(const Content &content, bool connected, bool createDialogs,
                               const std::function<void(const QString &)> &prepare)
{
    if (prepare)
        prepare(dir_.path());
    const QString executable = dir_.path() + QStringLiteral("/.executable");
    writeExecutable(executable, content);
    core::Resources::setModulePath(executable);
    web::SiteView::setStandIn(
        [this](web::SiteView *, const std::u16string &address) { navigated << QString::fromStdU16String(address); });
    desktop::setHandOffStandIn([this](const QString &address) { shellOpened << address; });
    desktop::ConnectionProbe::setFixedAnswer(connected);
    platform::MessageBox::shown().clear();
    platform::MessageBox::setScripted(true);

    previousDirectory_ = QDir::currentPath();
    QDir::setCurrent(dir_.path());
    static int argc = 1;
    static char name[] = "zentravo";
    static char *argv[] = {name, nullptr};
    application_ = std::make_unique<platform::Application>(argc, argv);
    application_->createForm(Form1);
    if (createDialogs) {
        application_->createForm(distributor_form);
        application_->createForm(about_form);
        application_->createForm(howto_form);
    }
}

ProgramFixture::~ProgramFixture()
{
    application_.reset();
    QDir::setCurrent(previousDirectory_);
    web::SiteView::setStandIn({});
    desktop::setHandOffStandIn({});
    desktop::ConnectionProbe::setFixedAnswer(std::nullopt);
    platform::MessageBox::clearNextAnswer();
    platform::MessageBox::setScripted(false);
    core::Resources::setModulePath(QStringLiteral("/proc/self/exe"));
}

} // namespace testsupport
