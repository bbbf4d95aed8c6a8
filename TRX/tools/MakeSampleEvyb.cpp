// Writes the sample maker's equipment file from its list (see data/vybaveni/evyb_own.txt):
//     trx_make_sample_evyb <output> <list>
// through the store's own writer, so the file has the layout that the program reads.

#include "EditorVybaveni.h"
#include "VXDataClassObject.h"
#include "VXStream.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// An empty field between two bars is kept, but a bar that ends the line adds no field: "a|b|"
// gives two, "a||b" three.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '|'))
        fields.push_back(field);
    return fields;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <output> <list>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[2]);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    TEditorVybaveni store;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto f = Split(line);
        // The order is kind, construction, decree mask in hex, one class letter, text. A text with
        // a bar in it would be cut into a sixth field, so the whole line is refused.
        if (f.size() != 5 || f[3].size() != 1 || std::string("PSNC").find(f[3][0]) == std::string::npos) {
            std::fprintf(stderr, "bad line: %s\n", line.c_str());
            return 1;
        }
        auto* r = new TVXDataClassObject(DC_EDITOR_ITEM());
        r->SetString("Nazev", Utf8ToVX(f[4].c_str()));
        r->SetByte("Typ", 0);
        r->SetByte("Konstrukce", static_cast<uint8_t>(std::atoi(f[1].c_str())));
        r->SetDword("Vyhlaska", static_cast<uint32_t>(std::strtoul(f[2].c_str(), nullptr, 16)));
        r->SetDword("Datum", 0);
        // The letter's place in "PSNC" becomes one bit, so P gives 1, S 2, N 4 and C 8; the same
        // byte then goes to all 26 uses.
        const uint8_t stav = static_cast<uint8_t>(1u << std::string("PSNC").find(f[3][0]));
        for (uint16_t i = 0; i < 26; ++i)
            r->SetByte("Stav.%", stav, i);
        // The store owns the record from here on, so nothing in this loop frees it.
        store.AddItem(r, static_cast<uint8_t>(std::atoi(f[0].c_str())));
    }
    TMemoryStream out;
    // True picks the maker's records, which is why each record above gets "Typ" 0.
    store.WriteFile(out, true);
    SaveBytesReplacing(argv[1], out.Memory(), out.Bytes().size());
    return 0;
}
