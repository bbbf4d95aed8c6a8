#pragma once
// Where a test puts the pictures of its windows for a person to look at: $TRX_GRAB_DIR (set by
// the build for every test), else "grabs" in the test's sandbox.

#include "TestUtils.h"

#include <QDir>
#include <QString>

namespace testutils {

inline QString GrabPath(const QString& file) {
    QString dir = qEnvironmentVariable("TRX_GRAB_DIR");
    if (dir.isEmpty()) dir = QString::fromStdString(SandboxDir()) + "/grabs";
    QDir().mkpath(dir);
    return dir + "/" + file;
}

} // namespace testutils
