#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace brand {

class Interruption;
class SigningKey;

// The distributor's update folder: a flat apt repository ("Suites: ./") that
// a static web server publishes at the address the copies' source names.
// It holds the copies (zentravo_VERSION_ARCH.deb), Packages and
// Packages.gz made by apt-ftparchive, Release with their hashes made by
// apt-ftparchive, and Release signed by the distributor's key as InRelease
// and Release.gpg. It never holds a secret key.
class AptRepository {
public:
    // How many copies stay: the newest. Members who are behind take the
    // newest too; the older ones are there for a member who goes back one.
    static constexpr int kKeptCopies = 3;

    // Whether a copy of this version and architecture gets a plain file
    // name in the folder (no "/", nothing apt would not take).
    static bool takesNames(const QString &version, const QString &architecture);

    // `folder` is made (mode 0755) when missing.
    AptRepository(Interruption &interruption, const QString &folder);

    // Adds the copy at `package` as zentravo_VERSION_ARCH.deb, takes out the
    // oldest copies beyond kKeptCopies, and makes the indexes and the
    // signatures anew. Each file is written whole under a temporary name
    // and renamed into place, the copy first and the signatures last, so
    // that the folder is a valid repository before and after. Returns
    // whether the folder had been signed by another key (its members'
    // copies then refuse the new one until they install it by hand).
    bool publish(const QString &package, const QString &version, const QString &architecture, SigningKey &key,
                 const QString &label);

private:
    // What the program said when it failed; nothing when it succeeded.
    std::optional<QString> run(const QString &program, const QStringList &arguments, const QString &output,
                const QString &folder);

    Interruption &interruption_;
    QString folder_;
};

} // namespace brand
