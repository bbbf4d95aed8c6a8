/*
 * Maintains the units overview of an apartment building: weighted areas, type ids and
 * coefficients, garage indexes, choice tables, comparable prices and the import of units from a
 * text file. The functions work directly on the records and lists of the overview and keep no
 * state of their own; the garage counter is stored in the overview too. An import passes from
 * bytes to lines, fields and finished unit records held apart from the overview. They move into
 * its lists only after the file and the list sizes have passed the checks, so a refused import
 * leaves the lists as they were.
 */
#include "UnitsOverview.h"

#include "Rounding.h"
#include "UnitsOverviewRecords.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXList.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Answers null for a missing list, an index past the end or an entry of another class, so the
// loops below need one check per row.
TVXDataObject* Row(TVXList* list, uint32_t i) {
    if (!list || i >= list->Count()) return nullptr;
    return dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(i)));
}

uint32_t Count(const TVXList* list) {
    return list ? list->Count() : 0;
}

// A value not given counts as 0 in the sums and products below. AverageComparablePrice tests for
// it directly instead, because there it must be left out of the count.
double Given(double v) {
    return is_NaN(v) ? 0.0 : v;
}

struct TCoefficients {
    const char* main;
    const char* cellar;
    const char* balcony;
};

// Garages have no coefficients, and UnitAdjustedArea answers for them before it gets here; the
// second set is meant for flats.
TCoefficients CoefficientsOf(TUnitKind kind) {
    if (kind == TUnitKind::NonResidential) return {"Koef nebyt", "Koef nebyt sklep", "Koef nebyt balkon"};
    return {"Koef byt", "Koef byt sklep", "Koef byt balkon"};
}

} // namespace

const char* UnitListName(TUnitKind kind) {
    switch (kind) {
    case TUnitKind::Flat:
        return "Byty";
    case TUnitKind::NonResidential:
        return "Nebyty";
    default:
        return "Garaze";
    }
}

const char* UnitTypeListName(TUnitKind kind) {
    switch (kind) {
    case TUnitKind::Flat:
        return "Typy bytu";
    case TUnitKind::NonResidential:
        return "Typy nebytu";
    default:
        return "Typy garazi";
    }
}

double UnitAdjustedArea(TVXDataObject& overview, TVXDataObject& unit, TUnitKind kind) {
    if (kind == TUnitKind::Garage) return Given(unit.GetDouble("Plocha"));
    const TCoefficients k = CoefficientsOf(kind);
    // The three parts are rounded separately and then added. With coefficients 1, 0.5 and 0.3,
    // areas of 62.35, 4.3 and 5.11 give 62.35 + 2.15 + 1.53 = 66.03.
    const double main = RoundTo2(Given(overview.GetDouble(k.main)) * Given(unit.GetDouble("Plocha")));
    const double cellar =
        RoundTo2(Given(overview.GetDouble(k.cellar)) * Given(unit.GetDouble("Plocha sklep")));
    const double balcony =
        RoundTo2(Given(overview.GetDouble(k.balcony)) * Given(unit.GetDouble("Plocha balkon")));
    return main + cellar + balcony;
}

double UpdateAdjustedArea(TVXDataObject& overview, TVXDataObject& unit, TUnitKind kind) {
    const double area = UnitAdjustedArea(overview, unit, kind);
    unit.SetDouble("Upravena plocha", area);
    return area;
}

// The adjusted area is stored in the unit, so a changed coefficient of the overview reaches the
// units only through this pass.
void RecomputeAdjustedAreas(TVXDataObject& overview, TUnitKind kind) {
    TVXList* units = overview.GetList(UnitListName(kind));
    for (uint32_t i = 0; i < Count(units); ++i)
        if (TVXDataObject* u = Row(units, i)) UpdateAdjustedArea(overview, *u, kind);
}

// newRow may already stand in the list; it is left out so that the id it holds does not count as
// used. Ids 1, 2 and 5 give 6, and an empty list gives 1.
uint16_t NextTypeId(TVXList* types, const TVXDataObject* newRow) {
    std::vector<bool> used(65536, false);
    uint16_t largest = 0;
    for (uint32_t i = 0; i < Count(types); ++i) {
        TVXDataObject* t = Row(types, i);
        if (!t || t == newRow) continue;
        const uint16_t id = t->GetWord("Id");
        used[id] = true;
        if (id > largest) largest = id;
    }
    // 65535 means "no type": the ids below it are handed out again rather than wrapping to it.
    if (largest < 65534) return static_cast<uint16_t>(largest + 1);
    // The search starts at 1, so 0 is not handed out. When every id is taken the answer is
    // NaN_Word.
    for (uint32_t id = 1; id < 65535; ++id)
        if (!used[id]) return static_cast<uint16_t>(id);
    return NaN_Word;
}

bool CopyTypeCoefficient(TVXList* types, TVXDataObject& flat) {
    const uint16_t id = flat.GetWord("Typ prostoru");
    bool found = false;
    for (uint32_t i = 0; i < Count(types); ++i) {
        TVXDataObject* t = Row(types, i);
        if (!t || t->GetWord("Id") != id) continue;
        // The loop goes on after a match, so with duplicate ids the last type decides. Without a
        // match the flat keeps its former coefficient and the answer is false.
        flat.SetDouble("Koef typu", t->GetDouble("Koeficient"));
        found = true;
    }
    return found;
}

// Units of the type stay in the list and lose only their type. The answer holds their positions in
// ascending order, so the caller knows which rows changed.
std::vector<int32_t> ClearUnitType(TVXList* units, uint16_t typeId) {
    std::vector<int32_t> rows;
    for (uint32_t i = 0; i < Count(units); ++i) {
        TVXDataObject* u = Row(units, i);
        if (!u || u->GetWord("Typ prostoru") != typeId) continue;
        u->SetWord("Typ prostoru", NaN_Word);
        rows.push_back(static_cast<int32_t>(i));
    }
    return rows;
}

// The counter is raised and stored before it is answered, and it does not depend on the garages in
// the list, so deleting a garage does not free its index. From a counter of 0 the first garage
// gets 1, which leaves 0 for the "none" entry of GarageChoiceTable.
uint32_t NextGarageIndex(TVXDataObject& overview) {
    const uint32_t next = overview.GetDword("Base index") + 1;
    overview.SetDword("Base index", next);
    return next;
}

// The array comes from new[] and passes to the caller, who has to release it with delete[].
SelItem* TypeChoiceTable(TVXList* types) {
    const uint32_t n = Count(types);
    auto* table = new SelItem[n + 1];
    uint32_t k = 0;
    for (uint32_t i = 0; i < n; ++i)
        if (TVXDataObject* t = Row(types, i))
            table[k++] = SelItem{t->GetWord("Id"), t->GetString("Nazev").c_str(), nullptr, SEL_NO_IMAGE};
    // The end mark follows the last entry filled, not the last one allocated, because entries
    // without a record are skipped.
    table[k] = SelItem{SEL_END, nullptr, nullptr, SEL_NO_IMAGE};
    return table;
}

SelItem* GarageChoiceTable(TVXList* garages) {
    // Static because the table keeps a bare pointer to this text, which must outlive the call.
    static const TVXString none = "žádná"_vx;
    const uint32_t n = Count(garages);
    // Two entries more than there are garages: the "none" choice in front and the end mark.
    auto* table = new SelItem[n + 2];
    uint32_t k = 0;
    table[k++] = SelItem{0, none.c_str(), nullptr, SEL_NO_IMAGE};
    for (uint32_t i = 0; i < n; ++i)
        if (TVXDataObject* g = Row(garages, i))
            table[k++] = SelItem{static_cast<int32_t>(g->GetDword("Idx garaz")),
                                 g->GetString("Cislo").c_str(), nullptr, SEL_NO_IMAGE};
    table[k] = SelItem{SEL_END, nullptr, nullptr, SEL_NO_IMAGE};
    return table;
}

// A space priced at 3000000 with 80 m2 has JC 37500; factors of 1.1 and 0.9, the others 1, give KC
// 0.99 and UJC 37125. For the other kinds JC is the whole price.
void RecomputeComparable(TVXDataObject& row, TUnitKind kind) {
    double kc = 1.0;
    for (const char* k : {"K1", "K2", "K3", "K4", "K5", "K6", "K7"})
        kc *= Given(row.GetDouble(k));
    kc = RoundTo2(kc);
    const double price = Given(row.GetDouble("Cena"));
    double jc = price;
    if (kind == TUnitKind::NonResidential) {
        const double area = Given(row.GetDouble("Plocha"));
        // An area of 0.01 or less gives 0 instead of a division by almost nothing.
        jc = area > 0.01 ? RoundTo2(price / area) : 0.0;
    }
    row.SetDouble("JC", jc);
    row.SetDouble("KC", kc);
    row.SetDouble("UJC", RoundTo2(jc * kc));
}

double AverageComparablePrice(TVXList* comparables) {
    double sum = 0.0;
    uint32_t given = 0;
    for (uint32_t i = 0; i < Count(comparables); ++i) {
        TVXDataObject* r = Row(comparables, i);
        if (!r) continue;
        const double v = r->GetDouble("UJC");
        // An offer whose price was never entered does not lower the type's price.
        if (is_NaN(v)) continue;
        sum += v;
        ++given;
    }
    // Prices of 37125 and 38000 average to 37562.5. The count covers the offers actually added,
    // and with none the answer is 0.
    return given ? RoundTo2(sum / given) : 0.0;
}

bool TransferCurrentState(TVXDataObject& reviewData) {
    TVXDataObject* current = reviewData.GetDataObject("Přehled jednotek"_vx.c_str());
    TVXDataObject* future = reviewData.GetDataObject("Přehled jednotek BS"_vx.c_str());
    if (!current || !future || current == future) return false;
    // The future overview is overwritten by the current one. The check above refuses a missing
    // overview and one assigned to itself.
    future->Assign(current);
    return true;
}

// ---- the units file

TUnitsFileRows::TUnitsFileRows() = default;
// These members are defaulted here, where TVXDataClassObject is a complete type, as destroying the
// unique_ptr elements of the rows requires.
TUnitsFileRows::~TUnitsFileRows() = default;
TUnitsFileRows::TUnitsFileRows(TUnitsFileRows&&) noexcept = default;
TUnitsFileRows& TUnitsFileRows::operator=(TUnitsFileRows&&) noexcept = default;

namespace {

constexpr int kFieldsRead = 15;
constexpr int kHeaderLines = 3;
constexpr size_t kErrorsShown = 20;

// CR, LF and CR LF each end one line. Empty lines are kept, because the line numbers in the error
// messages are counted from the positions here. A break at the very end of the file adds no
// further line.
std::vector<QByteArray> SplitLines(const QByteArray& bytes) {
    std::vector<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') continue;
        lines.push_back(bytes.mid(start, i - start));
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < n) lines.push_back(bytes.mid(start));
    return lines;
}

// Fields 1 to 15: each runs up to its semicolon; one without a semicolon after it is empty, and so
// is every one after it.
std::vector<QByteArray> SplitFields(const QByteArray& line) {
    // The result has 15 entries however short the line is, so callers can index them without a
    // check.
    std::vector<QByteArray> fields(kFieldsRead);
    qsizetype start = 0;
    for (int f = 0; f < kFieldsRead; ++f) {
        const qsizetype semicolon = line.indexOf(';', start);
        if (semicolon < 0) break;
        fields[f] = line.mid(start, semicolon - start);
        start = semicolon + 1;
    }
    return fields;
}

// The bytes are taken over unchanged, with their length given explicitly because a field is not a
// terminated string of its own.
TVXString Text(const QByteArray& field) {
    return TVXString(std::string(field.constData(), static_cast<size_t>(field.size())));
}

// Empty gives 0; false when the text is not a number in the locale.
bool ReadNumber(const QByteArray& field, const QLocale& locale, double& value) {
    value = 0.0;
    if (field.isEmpty()) return true;
    bool ok = false;
    const double v = locale.toDouble(QString::fromStdString(VXToUtf8(Text(field))), &ok);
    if (!ok || !std::isfinite(v)) return false;
    value = v;
    return true;
}

// The first character and the digits right after it; a leading part that is no number gives 0.
// False when the number lies outside a signed byte.
bool ReadFloor(const QByteArray& field, int8_t& floor) {
    floor = 0;
    if (field.isEmpty()) return true;
    // The first character is taken whatever it is, so that a sign can lead. "3.NP" gives 3, "-1"
    // gives -1, "PP" and a lone "-" give 0, and "200" fails because it exceeds 127.
    qsizetype end = 1;
    while (end < field.size() && field[end] >= '0' && field[end] <= '9')
        ++end;
    const QByteArray lead = field.left(end);
    const char first = lead[0];
    const bool digits =
        std::all_of(lead.begin() + 1, lead.end(), [](char c) { return c >= '0' && c <= '9'; });
    const bool signedLead = (first == '-' || first == '+') && lead.size() > 1;
    if (!digits || (!signedLead && (first < '0' || first > '9'))) return true;
    bool ok = false;
    const qlonglong v = lead.toLongLong(&ok);
    if (!ok || v < std::numeric_limits<int8_t>::min() || v > std::numeric_limits<int8_t>::max()) return false;
    floor = static_cast<int8_t>(v);
    return true;
}

} // namespace

// The overview is only read here, for the coefficients of the adjusted area. The result holds
// either errors or units, not both.
TUnitsFileRows ReadUnitsFile(const QByteArray& bytes, TVXDataObject& overview, const QLocale& locale) {
    TUnitsFileRows rows;
    const std::vector<QByteArray> lines = SplitLines(bytes);
    // Reading starts at the fourth line. A line whose fourth field is not exactly B, N or G is
    // passed over without an error, whatever its other fields hold.
    for (size_t l = kHeaderLines; l < lines.size(); ++l) {
        const std::vector<QByteArray> f = SplitFields(lines[l]);
        const QByteArray& kindField = f[3];
        TUnitKind kind;
        if (kindField == "B")
            kind = TUnitKind::Flat;
        else if (kindField == "N")
            kind = TUnitKind::NonResidential;
        else if (kindField == "G")
            kind = TUnitKind::Garage;
        else
            continue;
        const int32_t lineNo = static_cast<int32_t>(l + 1);
        bool bad = false;
        // One error more than the message names, so that it still says there were more.
        auto fail = [&](int field) {
            if (rows.errors.size() <= kErrorsShown)
                rows.errors.push_back({lineNo, field, Text(f[field - 1])});
            bad = true;
        };
        int8_t floor = 0;
        if (!ReadFloor(f[1], floor)) fail(2);
        // Indexed by the field number counted from 1, as in the error messages, while f counts
        // from 0; hence the extra element.
        double numbers[kFieldsRead + 1] = {};
        for (int field : {8, 9, 10, 11, 15})
            if (!ReadNumber(f[field - 1], locale, numbers[field])) fail(field);
        // After the first error no more units are built, but the remaining lines are still checked
        // so that one message can name several errors.
        if (bad || !rows.errors.empty()) continue;
        auto& target = kind == TUnitKind::Flat             ? rows.flats
                       : kind == TUnitKind::NonResidential ? rows.spaces
                                                           : rows.garages;
        // A list holds at most 65535 rows: a file of more units of a kind cannot be imported, and
        // what it holds beyond one more is not built.
        if (target.size() > kUnitsListMaxRows) {
            rows.tooMany = true;
            continue;
        }

        auto unit = std::make_unique<TVXDataClassObject>(DC_PREHLED_JEDNOTEK_ITEM());
        unit->SetInt8("Podlazi", floor);
        unit->SetString("Objekt", Text(f[2]));
        unit->SetString("Cislo", Text(f[4]));
        unit->SetDouble("Plocha", numbers[8]);
        unit->SetDouble("Plocha balkon", numbers[9] + numbers[10]);
        unit->SetDouble("Plocha sklep", numbers[11]);
        unit->SetDouble("Plocha zahrada", numbers[15]);
        // Must come after the areas above are set, since it reads them from the unit.
        UpdateAdjustedArea(overview, *unit, kind);
        target.push_back(std::move(unit));
    }
    if (!rows.errors.empty()) {
        // Units built before the first error are dropped, so that a faulty file is not imported in
        // part.
        rows.flats.clear();
        rows.spaces.clear();
        rows.garages.clear();
    }
    return rows;
}

TVXString UnitsFileErrorText(const std::vector<TUnitsFileError>& errors) {
    TVXString text = "Tabulky nebyly načteny, soubor obsahuje chybné řádky:"_vx;
    // The first 20 errors are named; a stored 21st is not shown and only brings the closing
    // ellipsis.
    for (size_t i = 0; i < errors.size() && i < kErrorsShown; ++i) {
        TVXString place;
        place.PrintF("\n%s %d, %s %d: ", "řádek"_vx.c_str(), errors[i].line, "pole", errors[i].field);
        text += place;
        text += "„"_vx;
        text += errors[i].text;
        text += "“"_vx;
    }
    if (errors.size() > kErrorsShown) text += "\n…"_vx;
    return text;
}

namespace {

TVXString CannotRead(const QString& reason) {
    return "Soubor nelze načíst: "_vx + Utf8ToVX(reason.toUtf8().constData());
}

} // namespace

// The message is filled on each refusal and emptied on success. Every refusal comes before the
// first insertion.
bool ImportUnitsFile(const QString& path, TVXDataObject& overview, const QLocale& locale,
                     TVXString& message) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        message = CannotRead(file.errorString());
        return false;
    }
    // Refused before anything is read: the whole file is held in memory.
    if (file.size() > kUnitsFileMaxBytes) {
        message = CannotRead(QString::fromUtf8("soubor je větší než 16 MB"));
        return false;
    }
    // As much as the file holds and one byte more, which shows a file grown past the limit since.
    const QByteArray bytes = file.read(std::min<qint64>(file.size(), kUnitsFileMaxBytes) + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kUnitsFileMaxBytes) {
        message =
            CannotRead(bytes.size() > kUnitsFileMaxBytes ? QString::fromUtf8("soubor je větší než 16 MB")
                                                         : file.errorString());
        return false;
    }
    TUnitsFileRows rows = ReadUnitsFile(bytes, overview, locale);
    if (!rows.errors.empty()) {
        message = UnitsFileErrorText(rows.errors);
        return false;
    }
    struct TTarget {
        TUnitKind kind;
        std::vector<std::unique_ptr<TVXDataClassObject>>* rows;
    };
    // The targets point into rows, which must live until the insertion loop has finished.
    const TTarget targets[] = {{TUnitKind::Flat, &rows.flats},
                               {TUnitKind::NonResidential, &rows.spaces},
                               {TUnitKind::Garage, &rows.garages}};
    // A list holds at most 65535 rows (its index is 16 bits).
    for (const TTarget& t : targets)
        if (rows.tooMany ||
            Count(overview.GetList(UnitListName(t.kind))) + t.rows->size() > kUnitsListMaxRows) {
            message = "Tabulky nebyly načteny, seznam jednotek by měl více než 65535 řádků."_vx;
            return false;
        }
    for (const TTarget& t : targets) {
        TVXList* list = overview.GetList(UnitListName(t.kind));
        if (!list) continue;
        for (auto& unit : *t.rows) {
            // The index is drawn only now, so a refused file does not use up any numbers of the
            // overview's counter.
            if (t.kind == TUnitKind::Garage) unit->SetDword("Idx garaz", NextGarageIndex(overview));
            // release gives up the unique_ptr's hold, and the row passes to the list. Rows of a
            // kind without a list stay in rows and are destroyed with it.
            list->Insert(unit.release());
        }
    }
    message = TVXString();
    return true;
}
