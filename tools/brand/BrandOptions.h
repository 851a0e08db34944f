#pragma once

#include "BrandFailure.h"

#include <QString>
#include <QStringList>

namespace brand {

struct BrandOptions {
    enum class Mode { Brand, Package, List, Extract, Help };
    Mode mode = Mode::Help;
    QString photo, letter, email, recording;
    QString output;
    QString package;  // --deb
    QString updates;  // --updates: the address the copies are published at
    QString publish;  // --publish: the update folder
    QString extractDir;
    QString input;  // the executable, or the package with --deb
    bool init = false;  // the input may have no bundle yet (the build's own first copy)

    static BrandOptions parse(const QStringList &arguments);
    static QString usage();
};

} // namespace brand
