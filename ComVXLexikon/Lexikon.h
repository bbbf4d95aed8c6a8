/*
 * Declares the COM object's surface: properties, look-ups and error information on one side, and
 * the state they share on the other. The IUnknown methods of its interfaces forward to `outer_`,
 * while the nested `TInner` is the separate identity that counts references. Two settable numbers,
 * a date and an area code, pick the record, and the private members have room for that record, its
 * names, its price map and its office. The tables belong to a `TLexikonData` that is held by plain
 * pointer and must outlive the object.
 */
#pragma once
// The object behind the coclass `Lexikon`: the data of one cadastral area valid at one date, read
// from the process's one `TLexikonData`. Apartment-threaded; it may be created aggregated.

#include "ILexikon.h"
#include "LexikonData.h"

#include <atomic>
#include <string>

// Live objects and server locks of the library, for DllCanUnloadNow.
std::atomic<int>& LexikonModuleCount();

// Both bases bring their own IUnknown, and the one set of overrides below serves the two of them,
// so either interface pointer reaches the same count and the same QueryInterface.
class TLexikonImpl final : public ILexikon, public ISupportErrorInfo {
public:
    // outer: the controlling object when aggregated, else null. The new object holds one reference
    // on its own IUnknown (for an aggregate: the inner, non-delegating one, returned by Inner()).
    TLexikonImpl(const TLexikonData* data, IUnknown* outer);
    // A copy could not work: its `inner_` would still point at the original as owner, and a
    // reference count belongs to one object's address.
    TLexikonImpl(const TLexikonImpl&) = delete;
    TLexikonImpl& operator=(const TLexikonImpl&) = delete;

    // Hands out the address of a member without adding a reference. The pointer is good for as
    // long as the object lives.
    IUnknown* Inner() { return &inner_; }

    // IUnknown (delegating to the controlling object)
    HRESULT QueryInterface(REFIID iid, void** object) override { return outer_->QueryInterface(iid, object); }
    // In an aggregate the client sees a single object, so references taken through this interface
    // have to be counted by the controlling one.
    ULONG AddRef() override { return outer_->AddRef(); }
    ULONG Release() override { return outer_->Release(); }

    // ISupportErrorInfo
    HRESULT InterfaceSupportsErrorInfo(REFIID iid) override;

    // IDispatch
    HRESULT GetTypeInfoCount(uint32_t* count) override;
    HRESULT GetTypeInfo(uint32_t index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, uint32_t count, LCID lcid, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, uint16_t flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excepInfo, uint32_t* argError) override;

    // ILexikon
    HRESULT get_Datum(uint32_t* value) override;
    HRESULT put_Datum(uint32_t value) override;
    HRESULT get_KodKU(uint32_t* value) override;
    HRESULT put_KodKU(uint32_t value) override;
    HRESULT get_ValidData(char* value) override;
    HRESULT get_KodKraje(uint8_t* value) override;
    HRESULT get_KodOkresu(uint8_t* value) override;
    HRESULT get_KodObce(uint32_t* value) override;
    HRESULT get_NazevKraje(const char** value) override;
    HRESULT get_NazevOkresu(const char** value) override;
    HRESULT get_NazevObce(const char** value) override;
    HRESULT get_NazevKU(const char** value) override;
    HRESULT get_PrumCenaZem(double* value) override;
    HRESULT get_KodPrirazkyZP(char* value) override;
    HRESULT get_TextPrirazkyZP(const char** value) override;
    HRESULT get_IsSatelit(char* value) override;
    HRESULT get_Statut(char* value) override;
    HRESULT get_StatutText(const char** value) override;
    HRESULT get_PocetCasti(char* value) override;
    HRESULT get_PocetKU(char* value) override;
    HRESULT get_Vymera(uint32_t* value) override;
    HRESULT get_PocetObyvatel(uint32_t* value) override;
    HRESULT get_PocetPracujicich(uint32_t* value) override;
    HRESULT get_Vybaveni(char* value) override;
    HRESULT get_IsOkres(char* value) override;
    HRESULT get_KodCenySP(char* value) override;
    HRESULT get_PSC(uint32_t* value) override;
    int32_t StrCmp(const char* a, const char* b) override;
    int32_t GetKraje(TStrCode* list) override;
    int32_t GetOkresy(uint8_t kraj, TStrCode* list) override;
    int32_t GetObce(uint8_t kraj, uint8_t okres, TStrCode* list) override;
    int32_t GetCasti(TStrCode* list) override;
    int32_t GetKUForObec(uint32_t kodObce, TStrCode* list) override;
    int32_t GetKUForOkres(uint8_t kraj, uint8_t okres, TStrCode* list) override;
    int32_t GetObceList(const char* nazev, TObceList* list) override;
    HRESULT Kraj2Region(uint8_t kraj, uint8_t okres, uint8_t* region, uint8_t* regionOkres) override;
    int32_t GetZmenyList(uint32_t kodObce, TStrCode* list) override;
    uint32_t GetKUForCast(uint32_t kodCasti) override;
    uint32_t Get1KUForObec(uint32_t kodObce) override;
    const char* GetTextCenySP(uint8_t kodCeny, uint8_t vyhlaska) override;
    HRESULT get_ErrorCode(int32_t* value) override;
    HRESULT get_ErrorMessage(const char** value) override;
    HRESULT get_CMNazev(const char** value) override;
    HRESULT get_CMVyhlaska(const char** value) override;
    HRESULT get_CMVestnik(const char** value) override;
    HRESULT get_CMPlatnostOd(uint32_t* value) override;
    HRESULT get_CMPlatnostDo(uint32_t* value) override;
    HRESULT get_CMWWW(const char** value) override;
    HRESULT get_KPID(uint16_t* value) override;
    HRESULT get_KPNazev(const char** value) override;
    HRESULT get_KPAdresa(const char** value) override;
    HRESULT get_KPTelefon(const char** value) override;
    HRESULT get_KPFax(const char** value) override;
    HRESULT get_KPEmail(const char** value) override;
    HRESULT Region2Kraj(uint8_t region, uint8_t regionOkres, uint8_t* kraj, uint8_t* okres) override;
    HRESULT Kraj2UIR(uint8_t kraj, uint8_t okres, uint16_t* uirKraj, uint16_t* uirOkres) override;
    HRESULT UIR2Kraj(uint16_t uirKraj, uint16_t uirOkres, uint8_t* kraj, uint8_t* okres) override;
    HRESULT Str2KodKU(const char* nazevKU, uint32_t* kodKU) override;
    HRESULT get_ComVersion(const char** value) override;
    HRESULT get_DataVersion(const char** value) override;
    HRESULT GetCastiForObec(uint32_t kodObce, int32_t* count, TStrCode* list) override;
    HRESULT get_IsSidlo(char* value) override;
    HRESULT GetObceListEx(const char* nazev, TObceList* list) override;

private:
    // The object's own IUnknown: the one that counts references and answers QueryInterface.
    class TInner final : public IUnknown {
    public:
        // The back pointer is plain and uncounted. `inner_` is a member of its owner, so both end
        // together, and a counted reference here would keep the object alive for good.
        explicit TInner(TLexikonImpl* owner) : owner_(owner) {}
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;

    private:
        TLexikonImpl* owner_;
    };

    // Private, so the object can be neither placed on the stack nor deleted from outside.
    // `TInner`, being a nested class, still has access.
    ~TLexikonImpl();
    void Recompute();
    HRESULT Failed(const char* what);

    TInner inner_;
    // Starts at one rather than zero, so that a QueryInterface and Release pair during creation
    // cannot bring the count to zero under the creator.
    std::atomic<ULONG> refs_{1};
    // By COM's aggregation rules an inner object holds no reference on its controlling object, as
    // that would form a cycle.
    IUnknown* outer_;
    // Not owned. Its look-ups return pointers into its own tables and name cache, so such texts
    // end with it.
    const TLexikonData* data_;

    // Has no initialiser, unlike the code next to it, so the constructor has to set it before a
    // look-up compares it with validity ranges.
    uint32_t datum_;
    uint32_t kodKU_ = 0;
    bool valid_ = false;
    // `FindKU` fills a record of this type only when it gets as far as a complete result. After
    // other outcomes the record passed to it keeps its earlier contents.
    TLexArea area_;
    const char* nazevKraje_ = nullptr;
    const char* nazevOkresu_ = nullptr;
    const char* textPrirazky_ = nullptr;
    const char* statutText_ = nullptr;
    uint8_t isSidlo_ = 0;
    TLexPriceMap priceMap_;
    // A std::string has no null state, so presence is kept beside the two texts in flags.
    bool hasVyhlaska_ = false, hasVestnik_ = false;
    // These two own their characters, unlike the plain pointers above. Changing one invalidates a
    // `c_str()` taken from it earlier.
    std::string vyhlaska_, vestnik_;
    uint16_t kpid_ = LEX_NO_OFFICE;
    const TLexOffice* office_ = nullptr;
};

// Day number of today's local date (days since 30.12.1899).
uint32_t LexikonToday();
