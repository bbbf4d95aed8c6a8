/*
 * Keeps the caller's data objects and named callbacks for the reporter, builds outline numbers and
 * words the Czech diagnostics. The three callback lists share the templates Register and Find.
 * GetIndexResult looks its names up on the data stack and takes its layout from the mask, so both
 * must be set up before it is called. The text builders only return their text; Diagnose stores
 * it.
 */
#include "VXReporter.h"

#include "SouborProfilu.h"

#include "VXDataClass.h"
#include "VXList.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

// The new item is handed to dataStack_ and carries only the pointer to obj, which is not tested
// for null here.
void TVXReporter::InsertDataObj(TVXDataObject* obj) {
    auto* item = new TDataStackItem;
    item->Typ = DSI_DATA;
    item->DataObject = obj;
    dataStack_.Insert(item);
}

// A repeated name is appended, not refused, but Find stops at the earlier entry, so registering
// again does not replace a callback.
template <typename F> void TVXReporter::Register(std::vector<TNamedFce<F>>& list, F fce, const char* name) {
    if (!name || !fce) return;
    list.push_back({TVXString(name), fce});
}

template <typename F> F TVXReporter::Find(const std::vector<TNamedFce<F>>& list, const char* name) {
    if (!name) return nullptr;
    for (const TNamedFce<F>& entry : list)
        if (entry.Name == name) return entry.Fce;
    return nullptr;
}

void TVXReporter::InsertFuncFce(TFuncFce fce, const char* name) {
    Register(funcFces_, fce, name);
}
void TVXReporter::InsertIfFce(TIfFce fce, const char* name) {
    Register(ifFces_, fce, name);
}
void TVXReporter::InsertForFce(TForFce fce, const char* name) {
    Register(forFces_, fce, name);
}
TFuncFce TVXReporter::FindFuncFce(const char* name) const {
    return Find(funcFces_, name);
}
TIfFce TVXReporter::FindIfFce(const char* name) const {
    return Find(ifFces_, name);
}
TForFce TVXReporter::FindForFce(const char* name) const {
    return Find(forFces_, name);
}

// A null mask becomes an empty one, with which GetIndexResult adds nothing.
void TVXReporter::SetIndexMask(const char* mask) {
    indexMask_ = mask ? mask : "";
}

// Each name takes the mask group at its own position. With the mask "1-..1-.)" and two names whose
// values are 2 and 3, the result is "2.3)"; with the first name alone it is "2.", because the last
// name takes the fourth character of its group.
void TVXReporter::GetIndexResult(TVXString& out, const char* names) {
    if (!names) return;
    // Starting with one empty part keeps parts.back() valid; a trailing comma makes an empty last
    // name.
    std::vector<std::string> parts(1);
    for (const char* c = names; *c; ++c) {
        if (*c == ',')
            parts.emplace_back();
        else
            parts.back() += *c;
    }
    const size_t maskLength = indexMask_.Length();
    for (size_t k = 0; k < parts.size(); ++k) {
        const bool last = k + 1 == parts.size();
        // A name without its group of four characters adds nothing.
        if (maskLength < 4 * (k + 1)) continue;
        const char* group = indexMask_.c_str() + 4 * k;
        if (group[1] == 'n' && !last) continue;

        uint8_t type = 0;
        const void* place = dataStack_.FindData(parts[k].c_str(), type);
        bool isSigned = false;
        int64_t s = 0;
        uint64_t u = 0;
        // The argument only carries the type, as its value is overwritten from place. Signed and
        // unsigned results stay apart so that both 64-bit ranges fit.
        auto read = [&](auto value) {
            std::memcpy(&value, place, sizeof value);
            if constexpr (std::is_signed_v<decltype(value)>) {
                isSigned = true;
                s = value;
            } else {
                u = value;
            }
        };
        // A name that is not found, or has no numeric type, keeps the number 0, which format 1
        // writes as "0".
        if (place) {
            switch (type) {
            case dtByte:
                read(uint8_t{});
                break;
            case dtWord:
                read(uint16_t{});
                break;
            case dtDword:
                read(uint32_t{});
                break;
            case dtQword:
                read(uint64_t{});
                break;
            case dtInt8:
                read(int8_t{});
                break;
            case dtInt16:
                read(int16_t{});
                break;
            case dtInt32:
                read(int32_t{});
                break;
            case dtInt64:
                read(int64_t{});
                break;
            case dtList:
            case dtBundle:
                if (const TVXList* list = *static_cast<TVXList* const*>(place)) u = list->Count();
                break;
            default:
                break;
            }
        }
        // Only the letter labels use this double; decimal output prints s or u, since a double is
        // not exact for every 64-bit number.
        const double value = isSigned ? static_cast<double>(s) : static_cast<double>(u);
        switch (group[0]) {
        case '1':
            if (isSigned)
                out.PrintF(out.Length(), "%" PRId64, s);
            else
                out.PrintF(out.Length(), "%" PRIu64, u);
            break;
        case 'a':
            out.InCharacter(value);
            break;
        case 'A':
            out.InCharacterC(value);
            break;
        default: // X and anything else: no number
            break;
        }
        // The character is added even when the format writes no number, so an X group still leaves
        // its mark.
        out += last ? group[3] : group[2];
    }
}

void TVXReporter::Diagnose(const TVXString& text) {
    diagnostics_.push_back(text);
#ifndef NDEBUG
    std::fprintf(stderr, "%s\n", VXToUtf8(text).c_str());
#endif
}

TVXString TVXReporter::UnknownCommandText(const TVXString& rest, int32_t line, const char* templateName) {
    TVXString text = "Neznámý TPC_COMMAND ["_vx;
    text += rest;
    text += "] na řádku "_vx;
    text.PrintF(text.Length(), "%" PRId32, line);
    text += " v šabloně "_vx;
    text += templateName ? templateName : "";
    text += '.';
    return text;
}

TVXString TVXReporter::IncludeTooDeepText(const char* name) {
    TVXString text = Utf8ToVX("Šablona nevložena, vkládání je příliš hluboké: ");
    text += name ? name : "";
    return text;
}

// Only literals with accented letters go through _vx; the others are plain ASCII. A null name
// gives an empty pair of quotes.
TVXString TVXReporter::NotFoundText(uint8_t kind, const char* name) {
    TVXString text;
    switch (kind) {
    case TPC_SUFFIX:
        text = "Data nenalezena na DataStacku: TPC_SUFFIX ";
        break;
    case TPC_CHECK:
        text = "Data nenalezena na DataStacku: TPC_CHECK ";
        break;
    case TPC_IF:
        text = "Data nenalezena na DataStacku: TPC_IF ";
        break;
    case TPC_FUNC:
        text = "Nenalezena fuknce na DataStacku: ";
        break;
    case TPC_INCLUDE:
        text = "Neznámý název v include: "_vx;
        break;
    default:
        text = "Data nenalezena na DataStacku: ";
        break;
    }
    text += '"';
    text += name ? name : "";
    text += '"';
    return text;
}
