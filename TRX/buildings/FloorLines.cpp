/*
 * Keeps the line lists of a record consistent while floors, volumes and extensions are edited.
 * Lines with the same Idx form a group, and the rules for inserting, deleting and copying rest on
 * that number. The functions for inserted lines, deleted lines and deleted extensions expect the
 * list to have been changed already. Volume lines are derived from floor lines and take over their
 * group and extension numbers.
 */
#include "FloorLines.h"

#include "ConstructionShares.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXExpression.h"
#include "VXList.h"
#include "VXNumberText.h"
#include "VXString.h"

#include <string>

namespace {

TVXString HeightText(double v, char decimalPoint) {
    std::string s = VXFixedText(v, 2);
    for (char& c : s)
        if (c == '.') c = decimalPoint;
    return TVXString(s.c_str());
}

void RemapPristavba(TVXList* list, uint8_t n) {
    const uint16_t count = ListCount(list);
    for (uint16_t i = 0; i < count; ++i) {
        TVXDataObject* row = ListRecord(list, i);
        if (!row) continue;
        const uint8_t p = row->GetByte("Pristavba");
        // The main part's 255 is above any extension number, so without this test it would be
        // lowered to 254.
        if (p == kPuvodniCast) continue;
        if (p == n)
            row->SetByte("Pristavba", kPuvodniCast);
        else if (p > n)
            row->SetByte("Pristavba", static_cast<uint8_t>(p - 1));
    }
}

} // namespace

void BuildVolumeLines(TVXDataObject& record, char decimalPoint) {
    TVXList* volumes = record.GetList("OP");
    TVXList* floors = record.GetList("Podlazi");
    if (!volumes) return;
    // The old lines go before the floors are read, so volume lines entered by hand are lost even
    // when there is no floor.
    volumes->Clear(true);
    const uint16_t n = ListCount(floors);
    for (uint16_t i = 0; i < n; ++i) {
        TVXDataObject* floor = ListRecord(floors, i);
        if (!floor) continue;
        auto* line = new TVXDataClassObject(record.GetListClass("OP"));
        line->SetByte("Typ", floor->GetByte("Typ"));
        line->SetByte("Idx", floor->GetByte("Idx"));
        line->SetString("Nazev", floor->GetString("Nazev"));
        line->SetByte("Pristavba", floor->GetByte("Pristavba"));
        // The parentheses keep a sum together: area 10+5 and height 2.8 with a decimal comma give
        // (10+5)*(2,80).
        TVXString text("(");
        text += floor->GetExpression("Plocha");
        text += ")*(";
        text += HeightText(floor->GetDouble("Vyska"), decimalPoint);
        text += ")";
        line->SetExpression("OP", TVXExpression(text));
        volumes->Insert(line);
    }
}

void NumberInsertedLine(TVXList* list, TVXDataObject* line, uint16_t pos, const TVXDataObject* copiedFrom) {
    if (!line) return;
    if (copiedFrom && pos >= 2) {
        // The new line is at pos and the copied one at pos - 1, so pos - 2 is the line above the
        // copied one. With Idx 1, 2, 2 and the last line copied to position 3, position 1 also has
        // 2 and the copy stays in that group.
        TVXDataObject* above = ListRecord(list, static_cast<uint16_t>(pos - 2));
        if (above && above->GetByte("Idx") == line->GetByte("Idx")) return;
    }
    line->SetByte("Idx", static_cast<uint8_t>(ListCount(list)));
}

void RenumberAfterDelete(TVXList* list, uint8_t idx) {
    const uint16_t n = ListCount(list);
    for (uint16_t i = 0; i < n; ++i) {
        TVXDataObject* row = ListRecord(list, i);
        // A remaining line keeps the number in use; lowering group 3 to 2 would then merge it with
        // group 2.
        if (row && row->GetByte("Idx") == idx) return;
    }
    for (uint16_t i = 0; i < n; ++i) {
        TVXDataObject* row = ListRecord(list, i);
        if (!row) continue;
        const uint8_t v = row->GetByte("Idx");
        if (v > idx) row->SetByte("Idx", static_cast<uint8_t>(v - 1));
    }
}

bool IsContinuationLine(TVXList* list, uint16_t row) {
    if (row == 0 || row >= ListCount(list)) return false;
    TVXDataObject* line = ListRecord(list, row);
    TVXDataObject* above = ListRecord(list, static_cast<uint16_t>(row - 1));
    return line && above && line->GetByte("Idx") == above->GetByte("Idx");
}

uint16_t CarryToGroup(TVXList* list, uint16_t row, const char* item) {
    const uint16_t n = ListCount(list);
    TVXDataObject* line = row < n ? ListRecord(list, row) : nullptr;
    if (!line) return 0;
    const uint8_t idx = line->GetByte("Idx");
    const bool name = std::string(item) == "Nazev";
    uint16_t changed = 0;
    // Only lines below are reached, up to the first with another Idx; a start in the middle of a
    // group leaves its upper lines as they are.
    for (uint16_t i = static_cast<uint16_t>(row + 1); i < n; ++i) {
        TVXDataObject* next = ListRecord(list, i);
        if (!next || next->GetByte("Idx") != idx) break;
        if (name)
            next->SetString(item, line->GetString(item));
        else
            next->SetByte(item, line->GetByte(item));
        ++changed;
    }
    return changed;
}

uint8_t NextLineType(uint8_t type) {
    return type >= 2 ? 0 : static_cast<uint8_t>(type + 1);
}

// Extensions count from 0: when three became two, n = 2 still applies and n = 3 does not.
bool ExtensionDeleted(TVXDataObject& record, uint8_t n) {
    // The notification comes after the deletion: the list holds one extension less.
    if (n == kPuvodniCast || n > ListCount(record.GetList("Pristavba"))) return false;
    RemapPristavba(record.GetList("Podlazi"), n);
    RemapPristavba(record.GetList("OP"), n);
    return true;
}
