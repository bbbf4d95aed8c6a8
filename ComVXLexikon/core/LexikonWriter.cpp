/*
 * Turns rows held in memory into the bytes of one lexicon file. LexWriteFile fills separate
 * buffers for the head, directory, tables, name pool, area names and history, then joins them in
 * that order. Table rows hold offsets into regions that follow them, so the tables are laid out
 * twice: the first pass fills the pool and fixes the sizes, the second puts in the final history
 * offsets. The positions found on the way are handed out through the optional layout.
 */
#include "LexikonWriter.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <numeric>

namespace {

// Grows a string of bytes, low byte first whatever the host's own order: U32(0x11223344) appends
// 44 33 22 11.
class TBytes {
public:
    std::string b;
    void U8(uint32_t v) { b += static_cast<char>(v & 0xFF); }
    void U16(uint32_t v) {
        U8(v);
        U8(v >> 8);
    }
    void U32(uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void F64(double d) {
        // Copying the bit pattern into an integer lets the shifts below pick the bytes without
        // reading a double through a pointer of another type.
        uint64_t v;
        std::memcpy(&v, &d, sizeof v);
        for (int i = 0; i < 8; ++i)
            U8(static_cast<uint32_t>(v >> (8 * i)));
    }
    // Length (counting the terminating zero), bytes, zero.
    void Text8(const std::string& s) {
        // 254 characters and the zero make 255, the largest length one byte can hold.
        const std::string t = s.substr(0, 254);
        U8(static_cast<uint32_t>(t.size() + 1));
        b += t;
        b += '\0';
    }
    void Text16(const std::string& s) {
        const std::string t = s.substr(0, 65534);
        U16(static_cast<uint32_t>(t.size() + 1));
        b += t;
        b += '\0';
    }
    uint32_t Pos() const { return static_cast<uint32_t>(b.size()); }
};

// The pool keeps one copy of each text.
class TPool {
public:
    TBytes bytes;
    // Returns the text's offset from the start of the pool. Adding a known text changes nothing,
    // which lets the tables be written twice over the same pool.
    uint32_t Add(const std::string& s) {
        auto it = offsets_.find(s);
        if (it != offsets_.end()) return it->second;
        const uint32_t off = bytes.Pos();
        bytes.b += s;
        bytes.b += '\0';
        offsets_.emplace(s, off);
        return off;
    }

private:
    std::map<std::string, uint32_t> offsets_;
};

} // namespace

std::string LexWriteFile(const TLexSource& src, uint16_t version, bool sortParts, TLexLayout* layout) {
    TLexLayout lay;
    // Row numbers are sorted instead of rows, because the source is const. The stable sort keeps
    // parts of equal name in source order.
    std::vector<size_t> partOrder(src.Parts.size());
    std::iota(partOrder.begin(), partOrder.end(), size_t(0));
    if (sortParts)
        std::stable_sort(partOrder.begin(), partOrder.end(), [&src](size_t a, size_t b) {
            return LexStrCmp(src.Parts[a].Nazev.c_str(), src.Parts[b].Nazev.c_str()) < 0;
        });

    TBytes head;
    head.U16(version);
    head.Text16(src.Header);
    if (version >= 4) head.Text16(src.DataVersion);
    // Taken after the optional data version, so the directory starts earlier in formats below 4.
    lay.DirectoryPos = head.Pos();
    // Seven entries of a 2-byte count and a 4-byte offset, two more with a 4-byte size added: 62
    // bytes. The positions below rely on this sum before the directory exists, so it must match
    // the entry calls further down.
    const uint32_t dirSize = 7 * 6 + 2 * 10;

    // History rows and area names, at offsets relative to their regions.
    TBytes history, names;
    std::vector<uint32_t> obecHistory, areaHistory, areaNames;
    for (const auto& o : src.Obce) {
        // The start is noted before the count goes out. A block is a 16-bit count and then rows of
        // 30 bytes; an empty history still gets its count of 0.
        obecHistory.push_back(history.Pos());
        history.U16(static_cast<uint32_t>(o.History.size()));
        for (const TLexObecHistory& h : o.History) {
            history.U8(h.Statut);
            history.U8(h.PocetCasti);
            history.U8(h.PocetKU);
            history.U32(h.Vymera);
            history.U32(h.PocetObyvatel);
            history.U32(h.PocetPracujicich);
            history.U8(h.Vybaveni);
            history.U8(h.IsOkres);
            history.U8(h.KodCenySP);
            history.U32(h.PSC);
            history.U32(h.PlatnostOd);
            history.U32(h.PlatnostDo);
        }
    }
    for (const auto& a : src.Areas) {
        // Area blocks follow the municipalities' in the same buffer, with rows of 18 bytes.
        areaHistory.push_back(history.Pos());
        history.U16(static_cast<uint32_t>(a.History.size()));
        for (const TLexKUHistory& h : a.History) {
            history.F64(h.PrumCenaZem);
            history.U8(h.KodPrirazkyZP);
            history.U8(h.IsSatelit);
            history.U32(h.PlatnostOd);
            history.U32(h.PlatnostDo);
        }
        // Unlike pool texts, area names are not shared: two areas of one name take two entries.
        areaNames.push_back(names.Pos());
        names.Text8(a.Nazev);
    }

    // Tables twice: once to learn their size, then with the real offsets of what follows them.
    TPool pool;
    TBytes tables;
    auto writeTables = [&](uint32_t historyBase) {
        // Without clearing, the second pass would append to the first and shift every position.
        tables.b.clear();
        const uint32_t base = lay.DirectoryPos + dirSize;
        lay.RegionsPos = base + tables.Pos();
        for (const auto& r : src.Regions) {
            tables.U8(r.KodKraje);
            tables.U8(0);
            tables.U32(pool.Add(r.Nazev));
            tables.U32(r.PlatnostOd);
            tables.U32(r.PlatnostDo);
        }
        lay.DistrictsPos = base + tables.Pos();
        for (const auto& r : src.Districts) {
            tables.U8(r.KodKraje);
            tables.U8(r.KodOkresu);
            tables.U32(pool.Add(r.Nazev));
            tables.U32(r.PlatnostOd);
            tables.U32(r.PlatnostDo);
        }
        lay.PartsPos = base + tables.Pos();
        for (size_t i : partOrder) {
            const auto& r = src.Parts[i];
            tables.U8(0);
            tables.U8(0);
            tables.U32(r.KodObce);
            // A part row takes 22 bytes below format 3 and 26 from there on.
            if (version >= 3) tables.U32(r.KodCasti);
            tables.U32(pool.Add(r.Nazev));
            tables.U32(r.PSC);
            tables.U32(r.PlatnostOd);
            tables.U32(r.PlatnostDo);
        }
        lay.ObcePos = base + tables.Pos();
        for (size_t i = 0; i < src.Obce.size(); ++i) {
            const auto& r = src.Obce[i];
            tables.U8(r.KodKraje);
            tables.U8(r.KodOkresu);
            tables.U32(r.KodObce);
            tables.U32(pool.Add(r.Nazev));
            // History offsets count from the start of the file, pool offsets from the start of the
            // pool.
            tables.U32(historyBase + obecHistory[i]);
            tables.U32(r.PlatnostOd);
            tables.U32(r.PlatnostDo);
        }
        lay.AreasPos = base + tables.Pos();
        for (size_t i = 0; i < src.Areas.size(); ++i) {
            const auto& r = src.Areas[i];
            tables.U8(r.KodKraje);
            tables.U8(r.KodOkresu);
            tables.U32(r.KodObce);
            tables.U32(areaNames[i]);
            tables.U32(historyBase + areaHistory[i]);
            tables.U32(r.KodKU);
            tables.U8(r.KodUradu);
            // The seat flag widens an area row from 27 bytes to 28.
            if (version >= 5) tables.U8(r.Sidlo);
            tables.U32(r.PlatnostOd);
            tables.U32(r.PlatnostDo);
        }
        lay.OfficesPos = base + tables.Pos();
        for (const auto& r : src.Offices) {
            tables.U16(r.Cislo);
            // Office texts stand in the row itself, so these rows vary in length and can be found
            // only by walking from the first.
            tables.Text8(r.Nazev);
            tables.Text8(r.Adresa);
            tables.Text8(r.Telefon);
            tables.Text8(r.Fax);
            tables.Text8(r.Email);
        }
        lay.PriceMapsPos = base + tables.Pos();
        for (const auto& r : src.PriceMaps) {
            tables.U32(r.KodObce);
            tables.U8(r.Cast);
            tables.Text8(r.Nazev);
            tables.Text8(r.CisloVyhlasky);
            tables.Text8(r.DatumVyhlasky);
            tables.Text8(r.CastkaVestniku);
            tables.Text8(r.DatumVestniku);
            tables.U32(r.PlatnostOd);
            tables.U32(r.PlatnostDo);
            tables.Text8(r.Www);
        }
    };
    // The base of 0 is provisional; an offset takes four bytes whatever its value, so the table
    // size found here is final.
    writeTables(0);
    lay.PoolPos = lay.DirectoryPos + dirSize + tables.Pos();
    lay.PoolSize = pool.bytes.Pos();
    lay.AreaNamesPos = lay.PoolPos + lay.PoolSize;
    lay.AreaNamesSize = names.Pos();
    lay.HistoryPos = lay.AreaNamesPos + lay.AreaNamesSize;
    // Each name is already in the pool, so this pass leaves the pool and its size as they were.
    writeTables(lay.HistoryPos);

    TBytes dir;
    auto entry = [&dir](size_t count, uint32_t offset) {
        dir.U16(static_cast<uint32_t>(count));
        dir.U32(offset);
    };
    entry(src.Regions.size(), lay.RegionsPos);
    entry(src.Districts.size(), lay.DistrictsPos);
    entry(src.Parts.size(), lay.PartsPos);
    entry(src.Obce.size(), lay.ObcePos);
    entry(src.Areas.size(), lay.AreasPos);
    entry(src.Areas.size(), lay.AreaNamesPos);
    dir.U32(lay.AreaNamesSize);
    // The pool has no rows to count, so its entry carries 0 and then the size in bytes.
    entry(0, lay.PoolPos);
    dir.U32(lay.PoolSize);
    entry(src.Offices.size(), lay.OfficesPos);
    entry(src.PriceMaps.size(), lay.PriceMapsPos);

    // The order must be the one in which the positions above were added up.
    std::string out = head.b + dir.b + tables.b + pool.bytes.b + names.b + history.b;
    lay.Size = static_cast<uint32_t>(out.size());
    if (layout) *layout = lay;
    return out;
}
