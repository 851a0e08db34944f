// The apt source and pins a copy carries for its distributor's update
// folder, and the release its metainfo names.
#include "brand/AppStreamRelease.h"
#include "brand/BrandOptions.h"
#include "brand/UpdateChannel.h"

#include <gtest/gtest.h>

namespace {

using brand::UpdateChannel;

TEST(UpdateChannel, AnAddressThatCouldAddLinesOrReachElsewhereIsRefused)
{
    // Each of these would put another field or source into the member's
    // apt configuration, or is no plain web folder.
    for (const char *address :
         {"https://example.org/updates/\nTrusted: yes", "https://example.org/a b/", "https://example.org/\r",
          "https://example.org/\u2028Trusted: yes", "ftp://example.org/updates/", "file:///srv/updates/",
          "https://user:secret@example.org/updates/", "https://example.org/updates/?x=1", "https://example.org/#top",
          "https://exa\"mple.org/", "https:///updates/", "example.org/updates/", "https://[::1]/updates/", ""}) {
        SCOPED_TRACE(address);
        EXPECT_THROW(UpdateChannel::checkedAddress(QString::fromUtf8(address)), brand::BrandFailure);
    }
    EXPECT_EQ(UpdateChannel::checkedAddress(QStringLiteral("https://www.example.org/zentravo")).toString(),
              QStringLiteral("https://www.example.org/zentravo/"));
    EXPECT_EQ(UpdateChannel::checkedAddress(QStringLiteral("http://127.0.0.1:8080/u/")).host(),
              QStringLiteral("127.0.0.1"));
    EXPECT_EQ(UpdateChannel::checkedAddress(QStringLiteral("https://bücher.example/")).host(QUrl::FullyEncoded),
              QStringLiteral("xn--bcher-kva.example"));
}

TEST(UpdateChannel, TheSourceCarriesTheKeyAsDeb822ContinuationLines)
{
    const QByteArray key = "-----BEGIN PGP PUBLIC KEY BLOCK-----\n\nmDMEZ\n=abcd\n-----END PGP PUBLIC KEY BLOCK-----\n";
    const QByteArray source =
        UpdateChannel::sourceFile(UpdateChannel::checkedAddress(QStringLiteral("https://example.org/u/")), key);
    EXPECT_TRUE(source.contains("\nTypes: deb\nURIs: https://example.org/u/\nSuites: ./\nSigned-By:\n"
                                " -----BEGIN PGP PUBLIC KEY BLOCK-----\n .\n mDMEZ\n =abcd\n"
                                " -----END PGP PUBLIC KEY BLOCK-----\n"))
        << source.constData();
    EXPECT_FALSE(source.contains("\n\n")) << "an empty line would end the source's stanza";

    const QByteArray pins =
        UpdateChannel::preferencesFile(UpdateChannel::checkedAddress(QStringLiteral("https://example.org:8443/u/")));
    EXPECT_TRUE(pins.contains("Package: zentravo\nPin: origin \"example.org\"\nPin-Priority: 500\n")) << pins.constData();
    EXPECT_TRUE(pins.contains("Package: *\nPin: origin \"example.org\"\nPin-Priority: -1\n")) << pins.constData();
}

TEST(AppStreamRelease, TheCopysReleaseComesFirstAndOnce)
{
    const QByteArray metainfo = "<component>\n  <releases>\n    <release version=\"1.0.0\" date=\"2026-12-15\"/>\n"
                                "  </releases>\n</component>\n";
    const QByteArray once = brand::withCopyRelease(metainfo, QStringLiteral("1.0.0+anna.20270104T021500.000001"),
                                                   QStringLiteral("2027-01-04"));
    const qsizetype copy = once.indexOf("<release version=\"1.0.0+anna.20270104T021500.000001\" date=\"2027-01-04\">");
    ASSERT_GE(copy, 0) << once.constData();
    EXPECT_LT(copy, once.indexOf("<release version=\"1.0.0\""));
    EXPECT_EQ(brand::withCopyRelease(once, QStringLiteral("1.0.0+anna.20270104T021500.000001"),
                                     QStringLiteral("2027-01-04")),
              once);
    EXPECT_EQ(brand::withCopyRelease("<component/>", QStringLiteral("1"), QStringLiteral("2027-01-04")), "<component/>");
}

} // namespace
