#pragma once
// LibreOffice headless as the outside judge of our RTF. Each test program has its own profile in
// its sandbox, so test programs running side by side never share one.

#include "TestUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace rtftest {

// Fails the test (never skips it) when a tool that the set-up script installs is missing.
inline bool HaveTool(const std::string& tool) {
    const bool found = std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
    if (!found) ADD_FAILURE() << tool << " is missing: run scripts/setup.sh";
    return found;
}

// Converts every file to format into outDir with one soffice call; false when it failed.
inline bool Convert(const std::string& format, const std::vector<std::string>& files,
                    const std::string& outDir) {
    const std::string profile = testutils::SandboxDir() + "/libreoffice-profile";
    std::string command = "timeout 240 soffice -env:UserInstallation=file://" + profile +
                          " --headless --norestore --nologo --convert-to '" + format + "' --outdir '" +
                          outDir + "'";
    for (const std::string& f : files)
        command += " '" + f + "'";
    command += " > '" + outDir + "/soffice.log' 2>&1";
    const int status = std::system(command.c_str());
    if (status != 0) ADD_FAILURE() << command << "\n" << testutils::ReadBytes(outDir + "/soffice.log");
    return status == 0;
}

} // namespace rtftest
