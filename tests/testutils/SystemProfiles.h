#pragma once
// The profile "Standardní" (1) with one variant "Základní" of each template (templates 1, 2, ...,
// variants 101, 102, ...), written to the system profile files of a fresh folder and read back
// by the given generator; the print options then choose the profile.

#include "Options.h"
#include "SouborProfilu.h"
#include "TestUtils.h"
#include "VXReporter.h"
#include "VXStream.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

inline void InstallSystemProfiles(TVXReporter& r,
                                  const std::vector<std::pair<TVXString, std::string>>& templates) {
    auto set = std::make_unique<TSouborProfilu>();
    auto profile = std::make_unique<TProfil>();
    profile->Id = 1;
    profile->Name = "Standardní"_vx;
    int32_t id = 0;
    for (const auto& [name, rtf] : templates) {
        ++id;
        auto t = std::make_unique<TSablona>();
        t->Name = name;
        t->Id = id;
        set->Sablony.Insert(std::move(t));
        auto v = std::make_unique<TVariantaSablony>();
        v->Name = "Základní"_vx;
        v->Id = 100 + id;
        v->TemplateId = id;
        v->Text = std::make_unique<TMemoryStream>();
        v->Text->WriteBuffer(rtf.data(), static_cast<int64_t>(rtf.size()));
        set->Varianty.Insert(std::move(v));
        profile->Choices[id] = 100 + id;
    }
    set->Profily.Insert(std::move(profile));
    set->TemplateCount = static_cast<uint32_t>(set->Sablony.Count());
    set->SystemVariantCount = static_cast<uint32_t>(set->Varianty.Count());
    set->SystemProfileCount = 1;
    const std::string files = testutils::MakeTempDir("profiles");
    TVXReporter writer;
    writer.ProfileFileName = TVXString((files + "/sysprof.dat").c_str());
    writer.VariantFileName = TVXString((files + "/sysvar.rtf").c_str());
    writer.SetSouborProfilu(std::move(set));
    ASSERT_TRUE(writer.SaveProfiles(true));
    r.ProfileFileName = writer.ProfileFileName;
    r.VariantFileName = writer.VariantFileName;
    r.InitProfiles(true, false);
    GetOptions(OPT_PRINT)->SetInt32("Profil", 1);
}

// The templates of the program's sample profile, as data/templates/templates.txt lists them
// (<name>=<file>, names in UTF-8), read from the folder the build writes them from.
inline void InstallBankSampleTemplates(TVXReporter& r, const std::string& folder) {
    std::vector<std::pair<TVXString, std::string>> set;
    std::istringstream list(testutils::ReadBytes(folder + "/templates.txt"));
    std::string line;
    while (std::getline(list, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        set.emplace_back(Utf8ToVX(line.substr(0, eq).c_str()),
                         testutils::ReadBytes(folder + "/" + line.substr(eq + 1)));
    }
    ASSERT_FALSE(set.empty());
    InstallSystemProfiles(r, set);
}
