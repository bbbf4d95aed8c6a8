#pragma once
// A profile set for the report generator's tests and benchmarks: one profile (identifier 1)
// choosing one variant of each named template, the texts given as RTF.

#include "SouborProfilu.h"
#include "VXStream.h"

#include <map>
#include <memory>
#include <string>

namespace rpt {

inline std::unique_ptr<TSouborProfilu> ProfileSet(const std::map<std::string, std::string>& templates,
                                                  const char* profileName = "Test") {
    auto set = std::make_unique<TSouborProfilu>();
    auto profile = std::make_unique<TProfil>();
    profile->Id = 1;
    profile->Name = profileName;
    int32_t id = 1;
    for (const auto& [name, rtf] : templates) {
        auto t = std::make_unique<TSablona>();
        t->Name = name.c_str();
        t->Id = id;
        set->Sablony.Insert(std::move(t));
        auto v = std::make_unique<TVariantaSablony>();
        v->Name = "zakladni";
        v->Id = 100 + id;
        v->TemplateId = id;
        v->Text = std::make_unique<TMemoryStream>();
        v->Text->WriteBuffer(rtf.data(), static_cast<int64_t>(rtf.size()));
        set->Varianty.Insert(std::move(v));
        profile->Choices[id] = 100 + id;
        ++id;
    }
    set->Profily.Insert(std::move(profile));
    return set;
}

} // namespace rpt
