/*
 * Works on the element rows kept in data records: it gives the text and the read-only state of
 * grid cells, splits and rejoins the rows of one element, and derives completion percentages. A
 * split halves a row's part between the row and a copy, and a join hands the part of a removed row
 * to another row of its element. Both change only the rows; the completion stored in a building or
 * protocol is brought up to date by separate calls. The rest prepares a protocol for its document,
 * with flags on the attachment files and the template's name.
 */
#include "ProtocolElements.h"

#include "ConstructionShares.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXList.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// Item names in the records' code page.
struct TElementItems {
    TVXString Share = "Podíl"_vx;
    TVXString Name = "Název"_vx;
    TVXString Completion = "Rozestavěnost"_vx;
    TVXString Mode = "Rozestavěnost typ"_vx;
    TVXString Kind = "Druh podkladu"_vx;
};

// The names are converted once, at the first call, and live until the program ends, so the c_str()
// pointers taken from them stay valid.
const TElementItems& Items() {
    static const TElementItems items;
    return items;
}

double Completion(TVXDataObject* r) {
    return r->GetDouble(Items().Completion.c_str());
}

uint8_t Element(TVXDataObject* r) {
    return r->GetByte("Konstrukce");
}

// A value not given shows as an empty cell instead of "nan".
QString Fixed2(double v) {
    return std::isnan(v) ? QString() : QLocale().toString(v, 'f', 2);
}

QString Text(const TVXString& s) {
    return QString::fromUtf8(VXToUtf8(s).c_str());
}

// Σ part × weight × completion / 10000; exactly 100 when every row is complete.
double CompletionSum(TVXList* rows, const char* weight) {
    double sum = 0;
    bool allComplete = true;
    for (uint16_t i = 0; i < ListCount(rows); ++i) {
        TVXDataObject* r = ListRecord(rows, i);
        if (!r) continue;
        // A completion not given counts as 0 and so also rules out the fixed 100 below.
        const double done = ValueOr0(Completion(r));
        if (std::fabs(done - 100.0) > 0.001) allComplete = false;
        // A row with part 50, weight 20 and completion 80 adds 50 × 20 × 0.01 × 80 × 0.01 = 8.
        sum += ShareOr0(r->GetByte("Podil100")) * ValueOr0(r->GetDouble(weight)) * 0.01 * done * 0.01;
    }
    // Shares that do not add up to exactly 100 would otherwise leave a finished building slightly
    // off 100. A list without rows gives 100 too, since nothing clears the flag.
    return allComplete ? 100.0 : sum;
}

} // namespace

bool IsSharelessElementRow(TVXDataObject* row) {
    if (!row) return true;
    const double share = row->GetDouble(Items().Share.c_str());
    // Below this limit a share would be shown as 0.00 with two decimals.
    return std::isnan(share) || std::fabs(share) < 0.005;
}

bool ElementCellSkipped(TVXDataObject* row, int32_t col, bool computedMode) {
    // Comes before the columns, so in a row without share even the description cannot be edited.
    if (IsSharelessElementRow(row)) return true;
    switch (col) {
    case kElementColDescription:
    case kElementColPart:
    case kElementColSplit:
        return false;
    case kElementColCompletion:
        return !computedMode;
    default:
        return true;
    }
}

QString ElementCellText(TVXDataObject* row, int32_t col) {
    if (!row) return QString();
    const bool shareless = IsSharelessElementRow(row);
    // This first switch also answers for rows without share; the columns of the second one need a
    // share.
    switch (col) {
    case kElementColName:
        return Text(row->GetString(Items().Name.c_str()));
    case 3:
    case 6:
        return QStringLiteral("%");
    case 8:
    case 10:
        return shareless ? QString() : QStringLiteral("%");
    default:
        break;
    }
    if (shareless) return QString();
    switch (col) {
    case kElementColShare:
        return Fixed2(row->GetDouble(Items().Share.c_str()));
    case kElementColDescription:
        return Text(row->GetString("Popis"));
    case kElementColPart: {
        const uint8_t part = row->GetByte("Podil100");
        return part == NaN_Byte ? QString() : QString::number(part);
    }
    case kElementColAdjusted:
        return Fixed2(row->GetDouble("UP"));
    case kElementColCompletion:
        return Fixed2(Completion(row));
    default:
        return QString();
    }
}

TVXDataObject* SplitElementRow(TVXList* rows, int32_t row, const char* partItem) {
    if (row < 0 || row >= ListCount(rows)) return nullptr;
    auto* r = dynamic_cast<TVXDataClassObject*>(ListRecord(rows, static_cast<uint16_t>(row)));
    if (!r) return nullptr;
    const uint8_t part = r->GetByte(partItem);
    // A part of 1 cannot be halved: the copy would get 0.
    if (part == NaN_Byte || part < 2) return nullptr;
    // Looks for the highest index among all rows of the element, not just the split one: with 0, 1
    // and 2 present the copy gets 3.
    int32_t highest = -1;
    for (uint16_t i = 0; i < ListCount(rows); ++i) {
        TVXDataObject* other = ListRecord(rows, i);
        if (other && Element(other) == Element(r))
            highest = std::max<int32_t>(highest, other->GetByte("Index"));
    }
    auto* copy = new TVXDataClassObject(r);
    copy->SetByte("Index", static_cast<uint8_t>(highest + 1));
    // Integer division rounds the copy's half down and the row keeps the rest, so nothing is lost:
    // 75 becomes 37 and 38. The share is the same in both rows.
    copy->SetByte(partItem, static_cast<uint8_t>(part / 2));
    r->SetByte(partItem, static_cast<uint8_t>(part - part / 2));
    return copy;
}

int32_t SplitCopyPosition(int32_t row, int32_t count) {
    // The count is the one before the insertion. With 5 rows, row 2 puts its copy at 3, while row
    // 4 puts it at 4 and moves down itself.
    return row + 1 < count ? row + 1 : row;
}

int32_t InsertElementSplit(TVXList* rows, int32_t row, const char* partItem) {
    TVXDataObject* copy = SplitElementRow(rows, row, partItem);
    if (!copy) return -1;
    const int32_t position = SplitCopyPosition(row, ListCount(rows));
    // From here on the list owns the copy.
    rows->Insert(copy, static_cast<uint16_t>(position));
    return position;
}

bool CanDeleteElementRow(TVXList* rows, TVXDataObject* row) {
    if (!row) return false;
    for (uint16_t i = 0; i < ListCount(rows); ++i) {
        TVXDataObject* other = ListRecord(rows, i);
        // A row with the same element and the same index does not count as another part.
        if (other && other != row && Element(other) == Element(row) &&
            other->GetByte("Index") != row->GetByte("Index"))
            return true;
    }
    return false;
}

// The removed record must still exist during this call, as its element, index and part are read
// from it.
int32_t JoinDeletedElementRow(TVXList* rows, TVXDataObject* removed, const char* partItem) {
    if (!removed) return -1;
    const uint8_t element = Element(removed);
    const uint8_t index = removed->GetByte("Index");
    const uint8_t part = removed->GetByte(partItem);
    int32_t heir = -1;
    for (uint16_t i = 0; i < ListCount(rows); ++i) {
        TVXDataObject* r = ListRecord(rows, i);
        if (!r || r == removed || Element(r) != element) continue;
        // The heir is the first row of the element in list order, not necessarily the one that the
        // removed row was split from.
        if (heir < 0) {
            heir = i;
            const int sum = static_cast<int>(ShareOr0(r->GetByte(partItem))) + (part == NaN_Byte ? 0 : part);
            // The cap keeps the sum within a byte: 200 + 100 gives 254 instead of wrapping round
            // to 44.
            r->SetByte(partItem, static_cast<uint8_t>(std::min(sum, 254)));
        }
        // Closes the gap: after index 1 is removed from 0, 1, 2 and 3, the rows left with 2 and 3
        // become 1 and 2. An index not given stays so.
        const uint8_t own = r->GetByte("Index");
        if (own != NaN_Byte && own > index) r->SetByte("Index", static_cast<uint8_t>(own - 1));
    }
    return heir;
}

double BuildingCompletion(TVXList* rows) {
    return CompletionSum(rows, Items().Share.c_str());
}

double ProtocolCompletion(TVXList* rows) {
    return CompletionSum(rows, "UP");
}

double RecomputeBuildingCompletion(TVXDataObject* building) {
    if (!building) return 0;
    const double value = BuildingCompletion(building->GetList("Konstrukce"));
    building->SetDouble(Items().Completion.c_str(), value);
    return value;
}

double RecomputeProtocolCompletion(TVXDataObject* protocol) {
    if (!protocol) return 0;
    const double value = ProtocolCompletion(protocol->GetList("Konstrukce"));
    protocol->SetDouble(Items().Completion.c_str(), value);
    return value;
}

double FoldBuildingCompletions(TVXDataObject* protocol) {
    if (!protocol) return 0;
    TVXList* buildings = protocol->GetList("Stavby");
    const uint16_t n = ListCount(buildings);
    double sum = 0;
    for (uint16_t i = 0; i < n; ++i)
        if (TVXDataObject* b = ListRecord(buildings, i)) sum += ValueOr0(Completion(b));
    // A plain mean, without regard to the size or price of the buildings. One with no completion
    // given counts as 0: 100, 50 and none give 50.
    const double value = n > 0 ? sum / n : 0.0;
    protocol->SetDouble(Items().Completion.c_str(), value);
    return value;
}

void SetAttachmentKindFlags(TVXDataObject* protocol) {
    struct Flag {
        const char* item;
        uint8_t kind, other;
    };
    // Each flag stands for up to two kinds. Where there is only one, it is entered twice so that
    // the same test below fits all rows.
    static const Flag flags[] = {{"IsDruhFoto1", 1, 30}, {"IsDruhFoto2", 2, 2}, {"IsDruhFoto3", 3, 3},
                                 {"IsDruhFoto33", 5, 5}, {"IsDruhFoto4", 6, 6}, {"IsDruhFoto5", 7, 7},
                                 {"IsDruhFoto6", 8, 8},  {"IsDruhFoto8", 9, 9}};
    TVXList* sources = protocol ? protocol->GetList("Prilohy.Podklady") : nullptr;
    for (uint16_t i = 0; i < ListCount(sources); ++i) {
        TVXDataObject* source = ListRecord(sources, i);
        TVXList* files = source ? source->GetList("Soubory") : nullptr;
        for (uint16_t j = 0; j < ListCount(files); ++j) {
            TVXDataObject* file = ListRecord(files, j);
            if (!file) continue;
            const uint8_t kind = file->GetByte(Items().Kind.c_str());
            // Every flag is written, true or false, so the flags of a file's former kind are
            // cleared as well.
            for (const Flag& f : flags)
                file->SetBool(f.item, kind == f.kind || kind == f.other);
        }
    }
}

const char* ProtocolTemplateName(uint8_t reportType) {
    return reportType == 0 || reportType == 2 ? "BUZ Protokol" : "BUZ Protokol SAO";
}
