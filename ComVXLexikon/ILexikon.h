#pragma once
// The municipality lexicon server's interface, shared by the server and every client: the type
// library "VizAvo" 1.3 with its records, the coclass `Lexikon` (ProgID "VizAvo.Lexikon") and its dual
// interface `ILexikon`.
//
// `ILexikon` follows IDispatch, so its 63 methods take the vtable slots 7 to 69 in the order below.
// Texts are zero-terminated cp1250 bytes owned by the server; a client never frees them. They stay
// valid while the object that handed them out lives (texts of lists: while the server is loaded).

#include "Com.h"

#include <cstddef>
#include <cstdint>

// {1530A7FB-12AB-48CF-8C36-8FA7F64D7C82}
constexpr GUID LIBID_VizAvo = {0x1530A7FB, 0x12AB, 0x48CF, {0x8C, 0x36, 0x8F, 0xA7, 0xF6, 0x4D, 0x7C, 0x82}};
// {D1AA28DE-2B25-45D9-92FF-0CCB7E763EB4}
constexpr IID IID_ILexikon = {0xD1AA28DE, 0x2B25, 0x45D9, {0x92, 0xFF, 0x0C, 0xCB, 0x7E, 0x76, 0x3E, 0xB4}};
// {7543B7E0-F3F8-4648-B74D-4515DE49CD56}
constexpr CLSID CLSID_Lexikon = {
    0x7543B7E0, 0xF3F8, 0x4648, {0xB7, 0x4D, 0x45, 0x15, 0xDE, 0x49, 0xCD, 0x56}};

constexpr const char* LEXIKON_PROGID = "VizAvo.Lexikon";
constexpr const char* LEXIKON_TYPELIB_NAME = "VizAvo Library";
constexpr const char* LEXIKON_TYPELIB_VERSION = "1.3";
constexpr uint16_t LEXIKON_TYPELIB_MAJOR = 1;
constexpr uint16_t LEXIKON_TYPELIB_MINOR = 3;
constexpr const char* LEXIKON_THREADING_MODEL = "Apartment";
// UTF-8; registered in cp1250.
constexpr const char* LEXIKON_DESCRIPTION_UTF8 = "Malý lexikon měst a obcí";
// What the main program tells the user when the server cannot be created.
constexpr const char* LEXIKON_MISSING_TEXT_UTF8 =
    "Nelze nalézt lexikon měst a obcí. Program nebyl asi správně nainstalován.";

// Last-error codes (`get_ErrorCode`) and their texts (`get_ErrorMessage`).
constexpr int32_t LEXIKON_OK = 0;
constexpr int32_t LEXIKON_ERR_NOT_VALID = 1;
constexpr int32_t LEXIKON_ERR_NOT_FOUND = 2;
constexpr int32_t LEXIKON_ERR_NO_FILE = 3;
constexpr int32_t LEXIKON_ERR_VERSION = 4;
constexpr int32_t LEXIKON_ERR_DATA = 255;

// UTF-8 text of a last-error code; the server hands out the same texts in cp1250.
inline const char* LexikonErrorTextUtf8(int32_t code) {
    switch (code) {
    case LEXIKON_OK:
        return "OK";
    case LEXIKON_ERR_NOT_VALID:
        return "Zadaný katastr nemá k datu vyhotovení platná data.";
    case LEXIKON_ERR_NOT_FOUND:
        return "Katastr tohoto čísla v lexikonu nenalezen.";
    case LEXIKON_ERR_NO_FILE:
        return "Nenalezen datový soubor s lexikonem měst a obcí.";
    case LEXIKON_ERR_VERSION:
        return "Datový soubor Lexikonu je určen pro novější verzi COMu.";
    case LEXIKON_ERR_DATA:
        return "Chyba při zpracování dat lexikonu.";
    default:
        return "V lexikonu měst a obcí došlo k neznámé chybě.";
    }
}

// Records of the type library: fields in declared order with the natural alignment of the platform
// (the sizes 8, 24 and 40 bytes of 32-bit pointers become 16, 48 and 72).
struct TStrCode {
    const char* Text; // null ends a list
    uint32_t Kod;
};

struct TObceList {
    const char* Cast;
    const char* Obec;
    const char* Okres;
    uint32_t Kod;
    const char* Kraj;
    uint32_t PSC;
};

// A price map; declared by the type library, used by no method.
struct TCMItem {
    uint32_t KodObce;
    const char* Nazev;
    uint32_t Cast; // part marker
    const char* CisloVyhlasky;
    const char* DatumVyhlasky;
    const char* CastkaVestniku;
    const char* DatumVestniku;
    uint32_t PlatnostOd;
    uint32_t PlatnostDo;
    const char* Www;
};

static_assert(sizeof(TStrCode) == 16 && offsetof(TStrCode, Kod) == 8);
static_assert(sizeof(TObceList) == 48 && offsetof(TObceList, Kod) == 24 && offsetof(TObceList, Kraj) == 32 &&
              offsetof(TObceList, PSC) == 40);
static_assert(sizeof(TCMItem) == 72 && offsetof(TCMItem, Cast) == 16 && offsetof(TCMItem, PlatnostOd) == 56 &&
              offsetof(TCMItem, Www) == 64);

// Dates are day numbers (days since 30.12.1899). Lists follow the two-call protocol: with a null
// array they return count + 1; the caller allocates that many entries and calls again, which fills
// them, ends the list with a null entry and returns 0. "[n]" is the dispatch identifier.
struct ILexikon : public IDispatch {
    virtual HRESULT get_Datum(uint32_t* value) = 0;                           // [41]
    virtual HRESULT put_Datum(uint32_t value) = 0;                            // [41] recomputes
    virtual HRESULT get_KodKU(uint32_t* value) = 0;                           // [43]
    virtual HRESULT put_KodKU(uint32_t value) = 0;                            // [43] recomputes
    virtual HRESULT get_ValidData(char* value) = 0;                           // [44]
    virtual HRESULT get_KodKraje(uint8_t* value) = 0;                         // [40]
    virtual HRESULT get_KodOkresu(uint8_t* value) = 0;                        // [6]
    virtual HRESULT get_KodObce(uint32_t* value) = 0;                         // [8]
    virtual HRESULT get_NazevKraje(const char** value) = 0;                   // [36]
    virtual HRESULT get_NazevOkresu(const char** value) = 0;                  // [39]
    virtual HRESULT get_NazevObce(const char** value) = 0;                    // [3]
    virtual HRESULT get_NazevKU(const char** value) = 0;                      // [1]
    virtual HRESULT get_PrumCenaZem(double* value) = 0;                       // [9]
    virtual HRESULT get_KodPrirazkyZP(char* value) = 0;                       // [10]
    virtual HRESULT get_TextPrirazkyZP(const char** value) = 0;               // [45]
    virtual HRESULT get_IsSatelit(char* value) = 0;                           // [11]
    virtual HRESULT get_Statut(char* value) = 0;                              // [12]
    virtual HRESULT get_StatutText(const char** value) = 0;                   // [46]
    virtual HRESULT get_PocetCasti(char* value) = 0;                          // [13]
    virtual HRESULT get_PocetKU(char* value) = 0;                             // [14]
    virtual HRESULT get_Vymera(uint32_t* value) = 0;                          // [15]
    virtual HRESULT get_PocetObyvatel(uint32_t* value) = 0;                   // [16]
    virtual HRESULT get_PocetPracujicich(uint32_t* value) = 0;                // [17]
    virtual HRESULT get_Vybaveni(char* value) = 0;                            // [18]
    virtual HRESULT get_IsOkres(char* value) = 0;                             // [19]
    virtual HRESULT get_KodCenySP(char* value) = 0;                           // [20]
    virtual HRESULT get_PSC(uint32_t* value) = 0;                             // [21]
    virtual int32_t StrCmp(const char* a, const char* b) = 0;                 // [2]
    virtual int32_t GetKraje(TStrCode* list) = 0;                             // [26]
    virtual int32_t GetOkresy(uint8_t kraj, TStrCode* list) = 0;              // [27]
    virtual int32_t GetObce(uint8_t kraj, uint8_t okres, TStrCode* list) = 0; // [28]
    virtual int32_t GetCasti(TStrCode* list) = 0;                             // [31] Kod: municipality code
    virtual int32_t GetKUForObec(uint32_t kodObce, TStrCode* list) = 0;       // [32]
    virtual int32_t GetKUForOkres(uint8_t kraj, uint8_t okres, TStrCode* list) = 0; // [33]
    virtual int32_t GetObceList(const char* nazev, TObceList* list) = 0;            // [34] exact
    virtual HRESULT Kraj2Region(uint8_t kraj, uint8_t okres, uint8_t* region,
                                uint8_t* regionOkres) = 0;                    // [35]
    virtual int32_t GetZmenyList(uint32_t kodObce, TStrCode* list) = 0;       // [37]
    virtual uint32_t GetKUForCast(uint32_t kodCasti) = 0;                     // [5]
    virtual uint32_t Get1KUForObec(uint32_t kodObce) = 0;                     // [38]
    virtual const char* GetTextCenySP(uint8_t kodCeny, uint8_t vyhlaska) = 0; // [4]
    virtual HRESULT get_ErrorCode(int32_t* value) = 0;                        // [7]
    virtual HRESULT get_ErrorMessage(const char** value) = 0;                 // [22]
    virtual HRESULT get_CMNazev(const char** value) = 0;                      // [23]
    virtual HRESULT get_CMVyhlaska(const char** value) = 0;                   // [24] null without a number
    virtual HRESULT get_CMVestnik(const char** value) = 0;                    // [25] null without an issue
    virtual HRESULT get_CMPlatnostOd(uint32_t* value) = 0;                    // [29]
    virtual HRESULT get_CMPlatnostDo(uint32_t* value) = 0;                    // [30]
    virtual HRESULT get_CMWWW(const char** value) = 0;                        // [42]
    virtual HRESULT get_KPID(uint16_t* value) = 0;                            // [47] 65535: no office
    virtual HRESULT get_KPNazev(const char** value) = 0;                      // [48]
    virtual HRESULT get_KPAdresa(const char** value) = 0;                     // [49]
    virtual HRESULT get_KPTelefon(const char** value) = 0;                    // [50]
    virtual HRESULT get_KPFax(const char** value) = 0;                        // [51]
    virtual HRESULT get_KPEmail(const char** value) = 0;                      // [52]
    virtual HRESULT Region2Kraj(uint8_t region, uint8_t regionOkres, uint8_t* kraj,
                                uint8_t* okres) = 0;                                                  // [53]
    virtual HRESULT Kraj2UIR(uint8_t kraj, uint8_t okres, uint16_t* uirKraj, uint16_t* uirOkres) = 0; // [54]
    virtual HRESULT UIR2Kraj(uint16_t uirKraj, uint16_t uirOkres, uint8_t* kraj, uint8_t* okres) = 0; // [55]
    virtual HRESULT Str2KodKU(const char* nazevKU, uint32_t* kodKU) = 0; // [56] 4294967295: not found
    virtual HRESULT get_ComVersion(const char** value) = 0;              // [57]
    virtual HRESULT get_DataVersion(const char** value) = 0;             // [58]
    // [59] count: with a null array, out count + 1; with an array, in the number of entries it holds
    // (terminator included), out the number filled.
    virtual HRESULT GetCastiForObec(uint32_t kodObce, int32_t* count, TStrCode* list) = 0;
    virtual HRESULT get_IsSidlo(char* value) = 0; // [60]
    // [61] prefix search; returns count + 1 for a null array, else 0.
    virtual HRESULT GetObceListEx(const char* nazev, TObceList* list) = 0;
};

// The methods of `ILexikon` in slot order with their dispatch identifiers (the type library in code).
struct TLexikonMember {
    const char* name;
    DISPID dispid;
    uint16_t kind; // DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT, or DISPATCH_METHOD
};
constexpr int LEXIKON_METHOD_COUNT = 63;
constexpr int LEXIKON_FIRST_SLOT = 7;    // after IUnknown's 3 and IDispatch's 4 slots
constexpr int LEXIKON_MEMBER_COUNT = 61; // the two puts share their property's name
constexpr TLexikonMember LEXIKON_MEMBERS[LEXIKON_MEMBER_COUNT] = {
    {"Datum", 41, DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT},
    {"KodKU", 43, DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT},
    {"ValidData", 44, DISPATCH_PROPERTYGET},
    {"KodKraje", 40, DISPATCH_PROPERTYGET},
    {"KodOkresu", 6, DISPATCH_PROPERTYGET},
    {"KodObce", 8, DISPATCH_PROPERTYGET},
    {"NazevKraje", 36, DISPATCH_PROPERTYGET},
    {"NazevOkresu", 39, DISPATCH_PROPERTYGET},
    {"NazevObce", 3, DISPATCH_PROPERTYGET},
    {"NazevKU", 1, DISPATCH_PROPERTYGET},
    {"PrumCenaZem", 9, DISPATCH_PROPERTYGET},
    {"KodPrirazkyZP", 10, DISPATCH_PROPERTYGET},
    {"TextPrirazkyZP", 45, DISPATCH_PROPERTYGET},
    {"IsSatelit", 11, DISPATCH_PROPERTYGET},
    {"Statut", 12, DISPATCH_PROPERTYGET},
    {"StatutText", 46, DISPATCH_PROPERTYGET},
    {"PocetCasti", 13, DISPATCH_PROPERTYGET},
    {"PocetKU", 14, DISPATCH_PROPERTYGET},
    {"Vymera", 15, DISPATCH_PROPERTYGET},
    {"PocetObyvatel", 16, DISPATCH_PROPERTYGET},
    {"PocetPracujicich", 17, DISPATCH_PROPERTYGET},
    {"Vybaveni", 18, DISPATCH_PROPERTYGET},
    {"IsOkres", 19, DISPATCH_PROPERTYGET},
    {"KodCenySP", 20, DISPATCH_PROPERTYGET},
    {"PSC", 21, DISPATCH_PROPERTYGET},
    {"StrCmp", 2, DISPATCH_METHOD},
    {"GetKraje", 26, DISPATCH_METHOD},
    {"GetOkresy", 27, DISPATCH_METHOD},
    {"GetObce", 28, DISPATCH_METHOD},
    {"GetCasti", 31, DISPATCH_METHOD},
    {"GetKUForObec", 32, DISPATCH_METHOD},
    {"GetKUForOkres", 33, DISPATCH_METHOD},
    {"GetObceList", 34, DISPATCH_METHOD},
    {"Kraj2Region", 35, DISPATCH_METHOD},
    {"GetZmenyList", 37, DISPATCH_METHOD},
    {"GetKUForCast", 5, DISPATCH_METHOD},
    {"Get1KUForObec", 38, DISPATCH_METHOD},
    {"GetTextCenySP", 4, DISPATCH_METHOD},
    {"ErrorCode", 7, DISPATCH_PROPERTYGET},
    {"ErrorMessage", 22, DISPATCH_PROPERTYGET},
    {"CMNazev", 23, DISPATCH_PROPERTYGET},
    {"CMVyhlaska", 24, DISPATCH_PROPERTYGET},
    {"CMVestnik", 25, DISPATCH_PROPERTYGET},
    {"CMPlatnostOd", 29, DISPATCH_PROPERTYGET},
    {"CMPlatnostDo", 30, DISPATCH_PROPERTYGET},
    {"CMWWW", 42, DISPATCH_PROPERTYGET},
    {"KPID", 47, DISPATCH_PROPERTYGET},
    {"KPNazev", 48, DISPATCH_PROPERTYGET},
    {"KPAdresa", 49, DISPATCH_PROPERTYGET},
    {"KPTelefon", 50, DISPATCH_PROPERTYGET},
    {"KPFax", 51, DISPATCH_PROPERTYGET},
    {"KPEmail", 52, DISPATCH_PROPERTYGET},
    {"Region2Kraj", 53, DISPATCH_METHOD},
    {"Kraj2UIR", 54, DISPATCH_METHOD},
    {"UIR2Kraj", 55, DISPATCH_METHOD},
    {"Str2KodKU", 56, DISPATCH_METHOD},
    {"ComVersion", 57, DISPATCH_PROPERTYGET},
    {"DataVersion", 58, DISPATCH_PROPERTYGET},
    {"GetCastiForObec", 59, DISPATCH_METHOD},
    {"IsSidlo", 60, DISPATCH_PROPERTYGET},
    {"GetObceListEx", 61, DISPATCH_METHOD},
};
