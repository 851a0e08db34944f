#pragma once

#include <QByteArray>
#include <QString>

namespace brand {

class Interruption;

// The distributor's key that signs their update folder, kept by gpg in a
// home of its own, $XDG_DATA_HOME/zentravo-brand/gnupg (mode 0700, every
// file in it 0600), and made there without a passphrase the first time it is
// needed. It never leaves that folder: packages carry its public part only.
// gpg never sees the user's own ~/.gnupg. While the object lives, the gpg
// agent it starts is no child of the tool (it would keep a waiting tool
// waiting); it is ended when the object goes.
class SigningKey {
public:
    // Opens the key, making the folder and the key (for `userId`) when there
    // is none. Throws BrandFailure when gpg cannot.
    SigningKey(Interruption &interruption, const QString &userId);
    ~SigningKey();
    SigningKey(const SigningKey &) = delete;
    SigningKey &operator=(const SigningKey &) = delete;

    // The folder gpg keeps the key in, from the environment.
    static QString home();

    bool isNew() const { return made_; }
    // The public key, armoured.
    QByteArray publicKey();
    // `file` signed in clear text (InRelease) or detached and armoured
    // (Release.gpg), written to `signature`.
    void clearSign(const QString &file, const QString &signature);
    void detachSign(const QString &file, const QString &signature);
    // Whether `file`, signed in clear text, carries a good signature of this key.
    bool hasSigned(const QString &file);

private:
    struct Result {
        int exitCode;
        QByteArray output, errors;
    };
    Result gpg(const QStringList &arguments);
    QByteArray gpgOrFail(const QStringList &arguments, const QString &doing);
    QString fingerprint();
    void keepPrivate() const;
    // Finds or makes the key (the constructor's work).
    void open(const QString &userId);
    // Ends the agent and gives the process its subreaper back.
    void end();

    Interruption &interruption_;
    QString home_;
    QString fingerprint_;
    bool made_ = false;
    int subreaper_ = 0;
};

} // namespace brand
