#pragma once

#include "core/ContentNames.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace copywindow {

// The four inputs kept between runs, as files the distributor can find:
// photo.jpg, letter.txt, email.txt and recording.mp3 in a folder of their
// own (the user's data folder, $XDG_DATA_HOME/zentravo-brand), and for the
// framing to start again where it was, the photograph as it was chosen
// (photo-original.jpg or .png) and the frame's place (photo-frame.txt). Each is
// written whole through a temporary file and a rename, never through a
// link; only regular files are read back.
class KeptInputs {
public:
    // The four inputs under the names the tool reads and extracts them by.
    static constexpr const char *kPhotograph = core::kPhotograph.fileName.data();
    static constexpr const char *kLetter = core::kLetter.fileName.data();
    static constexpr const char *kEmail = core::kEmailAddress.fileName.data();
    static constexpr const char *kRecording = core::kRecording.fileName.data();
    static constexpr const char *kOriginalJpeg = "photo-original.jpg";
    static constexpr const char *kOriginalPng = "photo-original.png";
    static constexpr const char *kFrame = "photo-frame.txt";
    // The address the update folder is published at, and the folder, which
    // zentravo-brand keeps up to date.
    static constexpr const char *kUpdatesAddress = "updates-address.txt";
    static constexpr const char *kUpdatesFolder = "updates";

    explicit KeptInputs(QString folder);

    QString folder() const { return folder_; }
    QString path(const char *name) const;
    // The kept file's bytes; nothing when there is none, it is not a
    // regular file, or it is larger than largestSize() (told before it is
    // read).
    std::optional<QByteArray> read(const char *name) const;
    // The most bytes a kept file of that name can hold and be used.
    static qint64 largestSize(const char *name);
    // Keeps `bytes` as the file; the folder is made when missing. An empty
    // string, or what went wrong.
    QString write(const char *name, const QByteArray &bytes) const;
    bool has(const char *name) const;
    // Removes the kept file, if there is one.
    void remove(const char *name) const;

private:
    QString folder_;
};

} // namespace copywindow
