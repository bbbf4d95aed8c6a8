// Writes the sample output profile "Standardní" (identifier 1) into "sysprof.dat" and "sysvar.rtf"
// of a folder, with the templates read from their RTF sources:
//   trx_make_profiles <out folder> <name>=<rtf file> ... | @<list file> ...
// A list file holds a "<name>=<rtf file>" line for each template, the file named from the list's
// folder; empty lines and lines starting with '#' say nothing. The template text is kept as read.

#include "SouborProfilu.h"
#include "VXReporter.h"
#include "VXStream.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// The "<name>=<file>" pairs of the arguments, those of list files in their order; false when an
// argument or a list line has no '=' or a list cannot be read.
bool Pairs(int argc, char** argv, std::vector<std::pair<std::string, std::string>>& pairs) {
    const auto add = [&](const std::string& line, const std::filesystem::path& base) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) {
            std::fprintf(stderr, "%s: no '='\n", line.c_str());
            return false;
        }
        pairs.emplace_back(line.substr(0, eq), (base / line.substr(eq + 1)).string());
        return true;
    };
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.empty() || arg[0] != '@') {
            if (!add(arg, {})) return false;
            continue;
        }
        const std::filesystem::path list = arg.substr(1);
        std::ifstream in(list);
        if (!in) {
            std::fprintf(stderr, "%s: cannot be read\n", list.string().c_str());
            return false;
        }
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            if (!add(line, list.parent_path())) return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <out folder> <name>=<rtf file> ... | @<list file> ...\n", argv[0]);
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    const std::string out = argv[1];
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!Pairs(argc, argv, pairs)) return 2;
    auto set = std::make_unique<TSouborProfilu>();
    auto profile = std::make_unique<TProfil>();
    profile->Id = 1;
    profile->Name = Utf8ToVX("Standardní");
    int32_t id = 0;
    for (const auto& [name, file] : pairs) {
        std::ifstream in(file, std::ios::binary);
        const std::string rtf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) return 1;
        if (rtf.empty()) {
            std::fprintf(stderr, "%s=%s: empty or missing\n", name.c_str(), file.c_str());
            return 1;
        }
        ++id;
        auto t = std::make_unique<TSablona>();
        // Names come in UTF-8; the profile keeps cp1250, as the variants name their templates.
        t->Name = Utf8ToVX(name.c_str());
        t->Id = id;
        set->Sablony.Insert(std::move(t));
        auto v = std::make_unique<TVariantaSablony>();
        v->Name = Utf8ToVX("Základní");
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
    TVXReporter reporter;
    reporter.ProfileFileName = (out + "/sysprof.dat").c_str();
    reporter.VariantFileName = (out + "/sysvar.rtf").c_str();
    reporter.SetSouborProfilu(std::move(set));
    TVXString reason;
    if (!reporter.SaveProfiles(true, &reason)) {
        std::fprintf(stderr, "%s\n", reason.c_str());
        return 1;
    }
    return 0;
}
