/*
 * Looks up the pair of `Datum` and `KodKU` in `TLexikonData` at each put and, on success, stores
 * the record in members, which the getters copy out through `Out`. The list, search and conversion
 * methods work from their arguments and leave those members alone. `TInner` keeps the reference
 * count and deletes the object. Automation clients come in through `GetIDsOfNames` and `Invoke`,
 * which lead to the same interface methods. A lookup that finds nothing shows in the last error,
 * kept by the data and not by the object, while the put still returns S_OK.
 */
#include "Lexikon.h"

#include <cstring>
#include <ctime>
#include <exception>
#include <strings.h>
#include <vector>

// Counts living objects, factory references and server locks together; `DllCanUnloadNow` allows
// unloading at zero. It is atomic so that threads can change it at the same time.
std::atomic<int>& LexikonModuleCount() {
    static std::atomic<int> count{0};
    return count;
}

// Gives the local calendar date as a day number. For 1.3.2024 `era` is 5, `yoe` 24, `doy` 0 and
// `doe` 8766, so `days1970` is 730485 + 8766 - 719468 = 19783 and the result is 45352.
uint32_t LexikonToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Days from 1.1.1970 of the civil date (proleptic Gregorian), then moved to 30.12.1899.
    int y = local.tm_year + 1900;
    const unsigned m = static_cast<unsigned>(local.tm_mon + 1);
    const unsigned d = static_cast<unsigned>(local.tm_mday);
    // The year is taken to start in March, so January and February belong to the year before and a
    // leap day comes last, where it shifts no month.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March: the division yields the uneven month lengths, with 0 for March, 31 for
    // April and 61 for May.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long days1970 = long(era) * 146097 + long(doe) - 719468;
    return static_cast<uint32_t>(days1970 + 25569);
}

namespace {

// The texts of the last-error codes in cp1250, made once.
const char* ErrorText(uint32_t code) {
    // Codes 0 to 4 are their own index, 255 sits at 5 and the text for unknown codes at 6, fetched
    // with -1 because that value has no case of its own.
    static const std::string texts[7] = {
        LexUtf8ToCp1250(LexikonErrorTextUtf8(0)),  LexUtf8ToCp1250(LexikonErrorTextUtf8(1)),
        LexUtf8ToCp1250(LexikonErrorTextUtf8(2)),  LexUtf8ToCp1250(LexikonErrorTextUtf8(3)),
        LexUtf8ToCp1250(LexikonErrorTextUtf8(4)),  LexUtf8ToCp1250(LexikonErrorTextUtf8(255)),
        LexUtf8ToCp1250(LexikonErrorTextUtf8(-1)),
    };
    switch (code) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
        return texts[code].c_str();
    case 255:
        return texts[5].c_str();
    default:
        return texts[6].c_str();
    }
}

const char* NullOutputText() {
    static const std::string text = LexUtf8ToCp1250("Chybí místo pro výsledek volání.");
    return text.c_str();
}

bool Given(const char* text) {
    return text && *text;
}

// "number z date", or only the number when no date is given; false without a number.
bool Compose(const char* number, const char* date, std::string* out) {
    // Number "5" with date "1.2.2003" gives "5 z 1.2.2003". Clearing first keeps the text of an
    // earlier lookup from remaining when the new one has no number.
    out->clear();
    if (!Given(number)) return false;
    *out = number;
    if (Given(date)) {
        *out += " z ";
        *out += date;
    }
    return true;
}

template <class T, class V> HRESULT Out(T* target, V value) {
    if (!target) return E_POINTER;
    *target = static_cast<T>(value);
    return S_OK;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Life

TLexikonImpl::TLexikonImpl(const TLexikonData* data, IUnknown* outer)
    : inner_(this), outer_(outer ? outer : &inner_), data_(data), datum_(LexikonToday()) {
    // Raised last, because a constructor that throws is not followed by the destructor that lowers
    // the count. The object starts with today's date but looks nothing up yet.
    ++LexikonModuleCount();
}

TLexikonImpl::~TLexikonImpl() {
    --LexikonModuleCount();
}

// IUnknown is answered with the inner object itself, since an aggregating outer object controls
// the lifetime through it. `ILexikon` derives from `IDispatch`, so one pointer serves both.
HRESULT TLexikonImpl::TInner::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown)
        *object = static_cast<IUnknown*>(this);
    else if (iid == IID_IDispatch || iid == IID_ILexikon)
        *object = static_cast<ILexikon*>(owner_);
    else if (iid == IID_ISupportErrorInfo)
        *object = static_cast<ISupportErrorInfo*>(owner_);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The reference is taken through the pointer being handed out: the inner object counts in
    // `refs_`, while an interface of the owner goes through the owner's own `AddRef`.
    static_cast<IUnknown*>(*object)->AddRef();
    return S_OK;
}

ULONG TLexikonImpl::TInner::AddRef() {
    return ++owner_->refs_;
}

ULONG TLexikonImpl::TInner::Release() {
    const ULONG left = --owner_->refs_;
    // The inner object is a member of the owner and dies with it, so the count is returned from a
    // local and no member may be touched after the delete.
    if (left == 0) delete owner_;
    return left;
}

HRESULT TLexikonImpl::InterfaceSupportsErrorInfo(REFIID iid) {
    return iid == IID_ILexikon ? S_OK : S_FALSE;
}

// Leaves the text in the error object; the result DISP_E_EXCEPTION makes `Invoke` fetch it from
// there for the caller's EXCEPINFO.
HRESULT TLexikonImpl::Failed(const char* what) {
    platform::ComSetErrorInfo(IID_ILexikon, LEXIKON_PROGID, what);
    return DISP_E_EXCEPTION;
}

// ---------------------------------------------------------------------------------------------------
// Recomputation

void TLexikonImpl::Recompute() {
    // Cleared before anything can return or throw, so `ValidData` is 0 after a failed lookup. The
    // other members then still hold the last record found, and a client has to test `ValidData`
    // before using them.
    valid_ = false;
    if (datum_ == 0) {
        data_->SetLastError(LEX_ERR_NOT_VALID);
        return;
    }
    // With the number still zero, a put of `Datum` ends here: it returns S_OK, but the last error
    // says not found until a number follows.
    if (kodKU_ == 0) {
        data_->SetLastError(LEX_ERR_NOT_FOUND);
        return;
    }
    // The lookup writes to a local record, so a failure cannot leave `area_` half changed.
    TLexArea area;
    const int rc = data_->FindKU(datum_, kodKU_, &area);
    // Set on success too, because a zero `rc` has to clear the error of an earlier lookup.
    data_->SetLastError(static_cast<uint32_t>(rc));
    if (rc != 0) return;

    valid_ = true;
    area_ = area;
    // The number in the record replaces the one the client put, so `get_KodKU` reports what was
    // found.
    kodKU_ = area.KodKU;
    nazevKraje_ = data_->RegionName(datum_, area.KodKraje);
    nazevOkresu_ = data_->DistrictName(datum_, area.KodKraje, area.KodOkresu);
    textPrirazky_ = LexSurchargeText(area.KodPrirazkyZP);
    statutText_ = LexStatusText(area.Statut);
    isSidlo_ = LexIsSidlo(area);

    priceMap_ = data_->FindPriceMap(datum_, area.KodObce);
    // The flags keep a missing number apart from a text, so that the getters can return null.
    hasVyhlaska_ = Compose(priceMap_.CisloVyhlasky, priceMap_.DatumVyhlasky, &vyhlaska_);
    hasVestnik_ = Compose(priceMap_.CastkaVestniku, priceMap_.DatumVestniku, &vestnik_);

    // No office gives a null pointer; `kpid_` then takes the marker value, and the getters of the
    // office's texts test the pointer before they use it.
    office_ = data_->FindOffice(area.KodUradu);
    kpid_ = office_ ? office_->Cislo : LEX_NO_OFFICE;
}

HRESULT TLexikonImpl::get_Datum(uint32_t* value) {
    return Out(value, datum_);
}

// The date is kept even when the lookup finds nothing, and the result is still S_OK. Only an
// exception turns into a failure code, as none may cross the COM boundary.
HRESULT TLexikonImpl::put_Datum(uint32_t value) {
    try {
        datum_ = value;
        Recompute();
        return S_OK;
    } catch (const std::exception& e) {
        return Failed(e.what());
    }
}

HRESULT TLexikonImpl::get_KodKU(uint32_t* value) {
    return Out(value, kodKU_);
}

HRESULT TLexikonImpl::put_KodKU(uint32_t value) {
    try {
        kodKU_ = value;
        Recompute();
        return S_OK;
    } catch (const std::exception& e) {
        return Failed(e.what());
    }
}

// ---------------------------------------------------------------------------------------------------
// Published values

HRESULT TLexikonImpl::get_ValidData(char* value) {
    return Out(value, valid_ ? 1 : 0);
}
HRESULT TLexikonImpl::get_KodKraje(uint8_t* value) {
    return Out(value, area_.KodKraje);
}
HRESULT TLexikonImpl::get_KodOkresu(uint8_t* value) {
    return Out(value, area_.KodOkresu);
}
HRESULT TLexikonImpl::get_KodObce(uint32_t* value) {
    return Out(value, area_.KodObce);
}
HRESULT TLexikonImpl::get_NazevKraje(const char** value) {
    return Out(value, nazevKraje_);
}
HRESULT TLexikonImpl::get_NazevOkresu(const char** value) {
    return Out(value, nazevOkresu_);
}
HRESULT TLexikonImpl::get_NazevObce(const char** value) {
    return Out(value, area_.NazevObce);
}
HRESULT TLexikonImpl::get_NazevKU(const char** value) {
    return Out(value, area_.NazevKU);
}
HRESULT TLexikonImpl::get_PrumCenaZem(double* value) {
    return Out(value, area_.PrumCenaZem);
}
HRESULT TLexikonImpl::get_KodPrirazkyZP(char* value) {
    return Out(value, area_.KodPrirazkyZP);
}
HRESULT TLexikonImpl::get_TextPrirazkyZP(const char** value) {
    return Out(value, textPrirazky_);
}
HRESULT TLexikonImpl::get_IsSatelit(char* value) {
    return Out(value, area_.IsSatelit);
}
HRESULT TLexikonImpl::get_Statut(char* value) {
    return Out(value, area_.Statut);
}
HRESULT TLexikonImpl::get_StatutText(const char** value) {
    return Out(value, statutText_);
}
HRESULT TLexikonImpl::get_PocetCasti(char* value) {
    return Out(value, area_.PocetCasti);
}
HRESULT TLexikonImpl::get_PocetKU(char* value) {
    return Out(value, area_.PocetKU);
}
HRESULT TLexikonImpl::get_Vymera(uint32_t* value) {
    return Out(value, area_.Vymera);
}
HRESULT TLexikonImpl::get_PocetObyvatel(uint32_t* value) {
    return Out(value, area_.PocetObyvatel);
}
HRESULT TLexikonImpl::get_PocetPracujicich(uint32_t* value) {
    return Out(value, area_.PocetPracujicich);
}
HRESULT TLexikonImpl::get_Vybaveni(char* value) {
    return Out(value, area_.Vybaveni);
}
HRESULT TLexikonImpl::get_IsOkres(char* value) {
    return Out(value, area_.IsOkres);
}
HRESULT TLexikonImpl::get_KodCenySP(char* value) {
    return Out(value, area_.KodCenySP);
}
HRESULT TLexikonImpl::get_PSC(uint32_t* value) {
    return Out(value, area_.PSC);
}
HRESULT TLexikonImpl::get_IsSidlo(char* value) {
    return Out(value, isSidlo_);
}

// The code comes from the data and not from this object, so read it before another lookup replaces
// it.
HRESULT TLexikonImpl::get_ErrorCode(int32_t* value) {
    return Out(value, data_->LastError());
}
HRESULT TLexikonImpl::get_ErrorMessage(const char** value) {
    return Out(value, ErrorText(data_->LastError()));
}

HRESULT TLexikonImpl::get_CMNazev(const char** value) {
    return Out(value, priceMap_.Nazev);
}
HRESULT TLexikonImpl::get_CMVyhlaska(const char** value) {
    return Out(value, hasVyhlaska_ ? vyhlaska_.c_str() : nullptr);
}
HRESULT TLexikonImpl::get_CMVestnik(const char** value) {
    return Out(value, hasVestnik_ ? vestnik_.c_str() : nullptr);
}
HRESULT TLexikonImpl::get_CMPlatnostOd(uint32_t* value) {
    return Out(value, priceMap_.PlatnostOd);
}
HRESULT TLexikonImpl::get_CMPlatnostDo(uint32_t* value) {
    return Out(value, priceMap_.PlatnostDo);
}
HRESULT TLexikonImpl::get_CMWWW(const char** value) {
    return Out(value, priceMap_.Www);
}

HRESULT TLexikonImpl::get_KPID(uint16_t* value) {
    return Out(value, kpid_);
}
// Null with S_OK means that the record has no office, the case in which `KPID` holds its marker.
// The four getters below do the same.
HRESULT TLexikonImpl::get_KPNazev(const char** value) {
    return Out(value, office_ ? office_->Nazev.c_str() : nullptr);
}
HRESULT TLexikonImpl::get_KPAdresa(const char** value) {
    return Out(value, office_ ? office_->Adresa.c_str() : nullptr);
}
HRESULT TLexikonImpl::get_KPTelefon(const char** value) {
    return Out(value, office_ ? office_->Telefon.c_str() : nullptr);
}
HRESULT TLexikonImpl::get_KPFax(const char** value) {
    return Out(value, office_ ? office_->Fax.c_str() : nullptr);
}
HRESULT TLexikonImpl::get_KPEmail(const char** value) {
    return Out(value, office_ ? office_->Email.c_str() : nullptr);
}

HRESULT TLexikonImpl::get_ComVersion(const char** value) {
    return Out(value, data_->ComVersion());
}
HRESULT TLexikonImpl::get_DataVersion(const char** value) {
    return Out(value, data_->DataVersion().c_str());
}

// ---------------------------------------------------------------------------------------------------
// Lists, searches and conversions (at `Datum`; they leave the published values alone)

int32_t TLexikonImpl::StrCmp(const char* a, const char* b) {
    return LexStrCmp(a, b);
}

// The list is made anew in both calls and no array size is passed, so `Datum` and the arguments
// must be the same each time, or the second call may write more entries than the first announced.
// Three entries give 4, then 0. The next five methods work alike.
int32_t TLexikonImpl::GetKraje(TStrCode* list) {
    return static_cast<int32_t>(LexFillList(data_->Kraje(datum_), list));
}
int32_t TLexikonImpl::GetOkresy(uint8_t kraj, TStrCode* list) {
    return static_cast<int32_t>(LexFillList(data_->Okresy(datum_, kraj), list));
}
int32_t TLexikonImpl::GetObce(uint8_t kraj, uint8_t okres, TStrCode* list) {
    return static_cast<int32_t>(LexFillList(data_->ObceOfOkres(datum_, kraj, okres), list));
}
int32_t TLexikonImpl::GetCasti(TStrCode* list) {
    return static_cast<int32_t>(LexFillList(data_->Casti(datum_), list));
}
int32_t TLexikonImpl::GetKUForObec(uint32_t kodObce, TStrCode* list) {
    return static_cast<int32_t>(LexFillList(data_->KUForObec(datum_, kodObce), list));
}
int32_t TLexikonImpl::GetKUForOkres(uint8_t kraj, uint8_t okres, TStrCode* list) {
    return static_cast<int32_t>(LexFillList(data_->KUForOkres(datum_, kraj, okres), list));
}

int32_t TLexikonImpl::GetObceList(const char* nazev, TObceList* list) {
    std::vector<TLexObceItem> found;
    // The `false` asks for the exact name. When the search reports failure the answer is 0 even
    // for a null array, so a client must take 0 from its first call as nothing to fetch.
    if (!data_->FindCasti(datum_, nazev, false, found)) return 0;
    return static_cast<int32_t>(LexFillObceList(found, list));
}

// The same search by prefix. The HRESULT carries a count: two hits with a null array give 3, which
// passes a SUCCEEDED test but is not S_OK.
HRESULT TLexikonImpl::GetObceListEx(const char* nazev, TObceList* list) {
    std::vector<TLexObceItem> found;
    if (!data_->FindCasti(datum_, nazev, true, found)) return 0;
    return static_cast<HRESULT>(LexFillObceList(found, list));
}

// The one list here that does not depend on `Datum`, as it tells the dates of change themselves.
int32_t TLexikonImpl::GetZmenyList(uint32_t kodObce, TStrCode* list) {
    std::vector<TLexStrCode> dates;
    if (!data_->ChangeDates(kodObce, dates)) return 0;
    return static_cast<int32_t>(LexFillList(dates, list));
}

HRESULT TLexikonImpl::GetCastiForObec(uint32_t kodObce, int32_t* count, TStrCode* list) {
    if (!count) return E_POINTER;
    try {
        // With five parts, a null array sets `*count` to 6. An array announced with 3 entries
        // receives two parts and the terminator, and `*count` becomes 2.
        std::vector<TLexStrCode> parts = data_->CastiForObec(datum_, kodObce);
        if (!list) {
            *count = static_cast<int32_t>(parts.size() + 1);
            return S_OK;
        }
        // The caller's array holds *count entries; never write past it.
        if (*count < 1) return E_INVALIDARG;
        // One entry is set aside for the terminator, and a longer list is cut before filling
        // because `LexFillList` is not told the size.
        if (parts.size() > size_t(*count - 1)) parts.resize(size_t(*count - 1));
        LexFillList(parts, list);
        *count = static_cast<int32_t>(parts.size());
        return S_OK;
    } catch (const std::exception& e) {
        return Failed(e.what());
    }
}

uint32_t TLexikonImpl::GetKUForCast(uint32_t kodCasti) {
    return data_->KUForCast(datum_, kodCasti);
}

uint32_t TLexikonImpl::Get1KUForObec(uint32_t kodObce) {
    return data_->FirstKUForObec(datum_, kodObce);
}

const char* TLexikonImpl::GetTextCenySP(uint8_t kodCeny, uint8_t vyhlaska) {
    return LexPriceCodeText(kodCeny, vyhlaska);
}

HRESULT TLexikonImpl::Kraj2Region(uint8_t kraj, uint8_t okres, uint8_t* region, uint8_t* regionOkres) {
    // Both outputs are required even if the client wants one. A missing one is reported with a
    // text in the error object, where the getters give a plain E_POINTER. The three other code
    // conversions below do the same.
    if (!region || !regionOkres) return Failed(NullOutputText());
    LexKraj2Region(kraj, okres, *region, *regionOkres);
    return S_OK;
}

HRESULT TLexikonImpl::Region2Kraj(uint8_t region, uint8_t regionOkres, uint8_t* kraj, uint8_t* okres) {
    if (!kraj || !okres) return Failed(NullOutputText());
    LexRegion2Kraj(region, regionOkres, *kraj, *okres);
    return S_OK;
}

HRESULT TLexikonImpl::Kraj2UIR(uint8_t kraj, uint8_t okres, uint16_t* uirKraj, uint16_t* uirOkres) {
    if (!uirKraj || !uirOkres) return Failed(NullOutputText());
    LexKraj2UIR(kraj, okres, *uirKraj, *uirOkres);
    return S_OK;
}

HRESULT TLexikonImpl::UIR2Kraj(uint16_t uirKraj, uint16_t uirOkres, uint8_t* kraj, uint8_t* okres) {
    if (!kraj || !okres) return Failed(NullOutputText());
    LexUIR2Kraj(uirKraj, uirOkres, *kraj, *okres);
    return S_OK;
}

HRESULT TLexikonImpl::Str2KodKU(const char* nazevKU, uint32_t* kodKU) {
    if (!kodKU) return Failed(NullOutputText());
    try {
        *kodKU = data_->FindKUByName(datum_, nazevKU);
        return S_OK;
    } catch (const std::exception& e) {
        return Failed(e.what());
    }
}

// ---------------------------------------------------------------------------------------------------
// Automation

HRESULT TLexikonImpl::GetTypeInfoCount(uint32_t* count) {
    return Out(count, 0);
}

HRESULT TLexikonImpl::GetTypeInfo(uint32_t, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT TLexikonImpl::GetIDsOfNames(REFIID iid, LPOLESTR* names, uint32_t count, LCID, DISPID* ids) {
    if (!(iid == GUID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (!names || !ids) return E_POINTER;
    HRESULT hr = S_OK;
    for (uint32_t i = 0; i < count; ++i)
        ids[i] = DISPID_UNKNOWN;
    if (count == 0) return S_OK;
    // Only the member name; named arguments are not known.
    const std::string name = platform::ComStringToCp1250(names[0]);
    for (const TLexikonMember& m : LEXIKON_MEMBERS) {
        // The comparison ignores case, so "kodku" also gives 43.
        if (strcasecmp(m.name, name.c_str()) == 0) {
            ids[0] = m.dispid;
            break;
        }
    }
    // Asking for "GetOkresy" together with an argument name yields 27 and DISPID_UNKNOWN and still
    // fails, since only the member could be resolved.
    if (ids[0] == DISPID_UNKNOWN || count > 1) hr = DISP_E_UNKNOWNNAME;
    return hr;
}

namespace {

// Automation passes arguments last first: for `GetTextCenySP(3, 1)` `rgvarg[0]` holds 1 and
// `rgvarg[1]` holds 3, so index 0 reads `rgvarg[1]`. Types without a case, such as floating-point
// and by-reference ones, are refused and not converted.
bool ArgUInt(const DISPPARAMS* p, uint32_t index, uint32_t* value) {
    if (!p || index >= p->cArgs) return false;
    const VARIANT& v = p->rgvarg[p->cArgs - 1 - index];
    switch (v.vt) {
    // Signed values are widened with their sign before the change to unsigned, so -1 becomes
    // 4294967295 from each signed type.
    case VT_I1:
        *value = static_cast<uint32_t>(static_cast<int32_t>(v.cVal));
        return true;
    case VT_UI1:
        *value = v.bVal;
        return true;
    case VT_I2:
        *value = static_cast<uint32_t>(static_cast<int32_t>(v.iVal));
        return true;
    case VT_UI2:
        *value = v.uiVal;
        return true;
    case VT_I4:
    case VT_UI4:
        *value = v.ulVal;
        return true;
    default:
        return false;
    }
}

bool ArgText(const DISPPARAMS* p, uint32_t index, std::string* value) {
    if (!p || index >= p->cArgs) return false;
    const VARIANT& v = p->rgvarg[p->cArgs - 1 - index];
    if (v.vt != VT_BSTR) return false;
    *value = platform::ComStringToCp1250(v.bstrVal);
    return true;
}

// The variant owns the new BSTR, which is freed when the variant is cleared. A null text becomes a
// null BSTR, which automation treats as an empty string.
void SetText(VARIANT* r, const char* text) {
    r->vt = VT_BSTR;
    r->bstrVal = text ? platform::ComStringFromCp1250(text) : nullptr;
}

// Each getter writes the local of its own type and `vt` records which one; the second switch moves
// it into the variant. The identifiers must match `LEXIKON_MEMBERS`, from which clients get them.
HRESULT InvokeGet(ILexikon* lex, DISPID id, VARIANT* r) {
    char c = 0;
    uint8_t b = 0;
    uint16_t w = 0;
    uint32_t u = 0;
    int32_t i = 0;
    double d = 0;
    const char* t = nullptr;
    HRESULT hr = S_OK;
    VARTYPE vt = VT_EMPTY;
    switch (id) {
    case 41:
        hr = lex->get_Datum(&u), vt = VT_UI4;
        break;
    case 43:
        hr = lex->get_KodKU(&u), vt = VT_UI4;
        break;
    case 44:
        hr = lex->get_ValidData(&c), vt = VT_I1;
        break;
    case 40:
        hr = lex->get_KodKraje(&b), vt = VT_UI1;
        break;
    case 6:
        hr = lex->get_KodOkresu(&b), vt = VT_UI1;
        break;
    case 8:
        hr = lex->get_KodObce(&u), vt = VT_UI4;
        break;
    case 36:
        hr = lex->get_NazevKraje(&t), vt = VT_BSTR;
        break;
    case 39:
        hr = lex->get_NazevOkresu(&t), vt = VT_BSTR;
        break;
    case 3:
        hr = lex->get_NazevObce(&t), vt = VT_BSTR;
        break;
    case 1:
        hr = lex->get_NazevKU(&t), vt = VT_BSTR;
        break;
    case 9:
        hr = lex->get_PrumCenaZem(&d), vt = VT_R8;
        break;
    case 10:
        hr = lex->get_KodPrirazkyZP(&c), vt = VT_I1;
        break;
    case 45:
        hr = lex->get_TextPrirazkyZP(&t), vt = VT_BSTR;
        break;
    case 11:
        hr = lex->get_IsSatelit(&c), vt = VT_I1;
        break;
    case 12:
        hr = lex->get_Statut(&c), vt = VT_I1;
        break;
    case 46:
        hr = lex->get_StatutText(&t), vt = VT_BSTR;
        break;
    case 13:
        hr = lex->get_PocetCasti(&c), vt = VT_I1;
        break;
    case 14:
        hr = lex->get_PocetKU(&c), vt = VT_I1;
        break;
    case 15:
        hr = lex->get_Vymera(&u), vt = VT_UI4;
        break;
    case 16:
        hr = lex->get_PocetObyvatel(&u), vt = VT_UI4;
        break;
    case 17:
        hr = lex->get_PocetPracujicich(&u), vt = VT_UI4;
        break;
    case 18:
        hr = lex->get_Vybaveni(&c), vt = VT_I1;
        break;
    case 19:
        hr = lex->get_IsOkres(&c), vt = VT_I1;
        break;
    case 20:
        hr = lex->get_KodCenySP(&c), vt = VT_I1;
        break;
    case 21:
        hr = lex->get_PSC(&u), vt = VT_UI4;
        break;
    case 7:
        hr = lex->get_ErrorCode(&i), vt = VT_I4;
        break;
    case 22:
        hr = lex->get_ErrorMessage(&t), vt = VT_BSTR;
        break;
    case 23:
        hr = lex->get_CMNazev(&t), vt = VT_BSTR;
        break;
    case 24:
        hr = lex->get_CMVyhlaska(&t), vt = VT_BSTR;
        break;
    case 25:
        hr = lex->get_CMVestnik(&t), vt = VT_BSTR;
        break;
    case 29:
        hr = lex->get_CMPlatnostOd(&u), vt = VT_UI4;
        break;
    case 30:
        hr = lex->get_CMPlatnostDo(&u), vt = VT_UI4;
        break;
    case 42:
        hr = lex->get_CMWWW(&t), vt = VT_BSTR;
        break;
    case 47:
        hr = lex->get_KPID(&w), vt = VT_UI2;
        break;
    case 48:
        hr = lex->get_KPNazev(&t), vt = VT_BSTR;
        break;
    case 49:
        hr = lex->get_KPAdresa(&t), vt = VT_BSTR;
        break;
    case 50:
        hr = lex->get_KPTelefon(&t), vt = VT_BSTR;
        break;
    case 51:
        hr = lex->get_KPFax(&t), vt = VT_BSTR;
        break;
    case 52:
        hr = lex->get_KPEmail(&t), vt = VT_BSTR;
        break;
    case 57:
        hr = lex->get_ComVersion(&t), vt = VT_BSTR;
        break;
    case 58:
        hr = lex->get_DataVersion(&t), vt = VT_BSTR;
        break;
    case 60:
        hr = lex->get_IsSidlo(&c), vt = VT_I1;
        break;
    // This answer also tells `Invoke` to try the identifier as a method.
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
    if (FAILED(hr) || !r) return hr;
    switch (vt) {
    case VT_I1:
        r->cVal = c;
        break;
    case VT_UI1:
        r->bVal = b;
        break;
    case VT_UI2:
        r->uiVal = w;
        break;
    case VT_UI4:
        r->ulVal = u;
        break;
    case VT_I4:
        r->lVal = i;
        break;
    case VT_R8:
        r->dblVal = d;
        break;
    // VT_BSTR is the only type left here.
    default:
        SetText(r, t);
        break;
    }
    r->vt = vt;
    return hr;
}

HRESULT InvokeMethod(ILexikon* lex, DISPID id, const DISPPARAMS* params, VARIANT* r) {
    const uint32_t argc = params ? params->cArgs : 0;
    uint32_t a = 0, b = 0;
    std::string s1, s2;
    VARIANT ignored;
    VariantInit(&ignored);
    // A caller may pass no result. Writing to the local then spares each case a test, and the
    // clear at the end frees a text left in it.
    if (!r) r = &ignored;
    switch (id) {
    case 2: // StrCmp
        if (argc != 2) return DISP_E_BADPARAMCOUNT;
        if (!ArgText(params, 0, &s1) || !ArgText(params, 1, &s2)) return DISP_E_TYPEMISMATCH;
        r->vt = VT_I4;
        r->lVal = lex->StrCmp(s1.c_str(), s2.c_str());
        break;
    case 5:  // GetKUForCast
    case 38: // Get1KUForObec
        if (argc != 1) return DISP_E_BADPARAMCOUNT;
        if (!ArgUInt(params, 0, &a)) return DISP_E_TYPEMISMATCH;
        r->vt = VT_UI4;
        r->ulVal = id == 5 ? lex->GetKUForCast(a) : lex->Get1KUForObec(a);
        break;
    case 4: // GetTextCenySP
        if (argc != 2) return DISP_E_BADPARAMCOUNT;
        if (!ArgUInt(params, 0, &a) || !ArgUInt(params, 1, &b)) return DISP_E_TYPEMISMATCH;
        SetText(r, lex->GetTextCenySP(static_cast<uint8_t>(a), static_cast<uint8_t>(b)));
        break;
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
    VariantClear(&ignored);
    return S_OK;
}

} // namespace

// Properties and the methods with plain arguments; the methods that fill arrays through pointers
// cannot be reached through automation values and answer DISP_E_MEMBERNOTFOUND.
HRESULT TLexikonImpl::Invoke(DISPID id, REFIID iid, LCID, uint16_t flags, DISPPARAMS* params, VARIANT* result,
                             EXCEPINFO* excepInfo, uint32_t* argError) {
    if (!(iid == GUID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    const uint32_t argc = params ? params->cArgs : 0;
    // Frees what the variant holds, so the caller must have initialised it.
    if (result) VariantClear(result);
    HRESULT hr = DISP_E_MEMBERNOTFOUND;
    if (flags & DISPATCH_PROPERTYPUT) {
        if (id != 41 && id != 43) return DISP_E_MEMBERNOTFOUND;
        if (argc != 1) return DISP_E_BADPARAMCOUNT;
        uint32_t value = 0;
        if (!ArgUInt(params, 0, &value)) {
            if (argError) *argError = 0;
            return DISP_E_TYPEMISMATCH;
        }
        hr = id == 41 ? put_Datum(value) : put_KodKU(value);
    } else {
        // Callers may set the get and method flags together. `StrCmp` with two arguments skips the
        // getter and leaves `hr` at its first value, so the method is tried; a property without
        // arguments is settled by the getter.
        if ((flags & DISPATCH_PROPERTYGET) && argc == 0) hr = InvokeGet(this, id, result);
        if (hr == DISP_E_MEMBERNOTFOUND && (flags & DISPATCH_METHOD))
            hr = InvokeMethod(this, id, params, result);
    }
    // Only the two puts can lead here, as they alone call `Failed` among the members reachable
    // from `Invoke`.
    if (hr == DISP_E_EXCEPTION && excepInfo) {
        std::memset(excepInfo, 0, sizeof *excepInfo);
        IErrorInfo* info = nullptr;
        // The error object is released once its texts are copied, and the two BSTRs then belong to
        // the caller. `wCode` stays zero because `scode` carries the error.
        if (GetErrorInfo(0, &info) == S_OK) {
            info->GetSource(&excepInfo->bstrSource);
            info->GetDescription(&excepInfo->bstrDescription);
            info->Release();
        }
        excepInfo->scode = hr;
    }
    return hr;
}
