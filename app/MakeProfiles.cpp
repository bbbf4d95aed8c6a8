// Writes the sample output profile "Standardní" (identifier 1) into "sysprof.dat" and "sysvar.rtf"
// of a folder, with the templates read from their RTF sources:
//   trx_make_profiles <out folder> <name>=<rtf file> ...
// The template text is kept as read.

#include "SouborProfilu.h"
#include "VXReporter.h"
#include "VXStream.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <out folder> <name>=<rtf file> ...\n", argv[0]);
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    const std::string out = argv[1];
    auto set = std::make_unique<TSouborProfilu>();
    auto profile = std::make_unique<TProfil>();
    profile->Id = 1;
    profile->Name = Utf8ToVX("Standardní");
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const size_t eq = arg.find('=');
        if (eq == std::string::npos) return 2;
        std::ifstream in(arg.substr(eq + 1), std::ios::binary);
        const std::string rtf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) return 1;
        if (rtf.empty()) {
            std::fprintf(stderr, "%s: empty or missing\n", arg.c_str());
            return 1;
        }
        const int32_t id = i - 1;
        auto t = std::make_unique<TSablona>();
        // Names come in UTF-8; the profile keeps cp1250, as the variants name their templates.
        t->Name = Utf8ToVX(arg.substr(0, eq).c_str());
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
