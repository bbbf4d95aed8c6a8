#pragma once
// The price databases' folders of the tests: the fixtures built beside the tests, or copies of
// them that a test may change.

#include "Options.h"
#include "TestUtils.h"
#include "VXDataObject.h"

#include <filesystem>
#include <string>

// The folders of the ÚRS and RTS databases in the options; stored folder options end with a
// backslash.
inline void SetFolders(const std::string& urs, const std::string& rts) {
    TVXDataObject* folders = GetOptions(OPT_ADRESAR);
    folders->SetString("Adresar URS", TVXString((urs + "\\").c_str()));
    folders->SetString("Adresar RTS", TVXString((rts + "\\").c_str()));
}

// A copy of the folder in a fresh folder of that name below the sandbox.
inline std::string CopyFolder(const std::string& from, const std::string& name) {
    const std::string to = testutils::MakeTempDir(name);
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
    return to;
}
