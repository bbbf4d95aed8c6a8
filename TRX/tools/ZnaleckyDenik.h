#pragma once
// TZnaleckyDenik: the expert's journal of valuations and his client database, read from
// "denik.dat" and "objednatele.dat" of the user-data folder and written back when they changed.
// One object is shared by the open journal windows; recording a saved appraisal uses it, or a
// temporary one when no window is open.

#include "VXString.h"

#include <cstdint>
#include <functional>
#include <memory>

class TVXDataClass;
class TVXDataObject;
struct SelItem;

// The cp1250 form of a UTF-8 item name, kept for the run (one copy per name).
const char* ZDItem(const char* utf8);

// One journal entry, one client ("ID", nested "Objednatel"), the whole journal ("Deník",
// "Deník filtered" of references, "Databáze objednatelů", "Daňová evidence"), a tax-record line.
TVXDataClass* DC_DENIK();
TVXDataClass* DC_OBJEDNATEL();
TVXDataClass* DC_ZNALECKY_DENIK();
TVXDataClass* DC_EVIDENCE();

// A client's one-line description (address record).
TVXString FormatObjednatel(TVXDataObject* adresa);

class TZnaleckyDenik {
public:
    // Loads both files, builds the display texts and applies the filter.
    TZnaleckyDenik();
    // Writes what changed.
    ~TZnaleckyDenik();
    TZnaleckyDenik(const TZnaleckyDenik&) = delete;
    TZnaleckyDenik& operator=(const TZnaleckyDenik&) = delete;

    TVXDataObject* GetData() const { return data_.get(); }

    // The record gets the next number and belongs to the list from then on.
    void AddObjednatel(TVXDataObject* record);
    TVXDataObject* GetObjednatel(uint16_t position) const;
    // Copies the record's items of equal names into the client at the position.
    void SetObjednatel(uint16_t position, TVXDataObject* record);
    void RemoveObjednatel(uint16_t position);
    void AddDenik(TVXDataObject* record);
    TVXDataObject* GetDenik(uint16_t position) const;
    void SetDenik(uint16_t position, TVXDataObject* record);
    void RemoveDenik(uint16_t position);
    uint16_t ObjednatelCount() const;
    uint16_t DenikCount() const;
    // The position in "Deník" of the entry that "Deník filtered" shows at the row; -1 when none.
    int32_t FilteredToDenik(int32_t row) const;

    // "Metodika string", "Objednatel string", "Nemovitost string" and "Stav" of the entry.
    void UpdateDenikStrings(TVXDataObject* entry);
    // Rebuilds "Deník filtered" from "Deník" under the options' "Filtr".
    void ApplyFilter();
    // Records a saved appraisal (its own data record) in the client database and the journal as
    // the options section "Znalecky denik" says, asking through "Dotaz" boxes.
    void UpdateFromPosudek(TVXDataObject* review, TVXDataObject* options);
    void RefreshWindows();

    void LoadObjednatele();
    void LoadDenik();
    // Each writes a new file beside the old one and renames it over; a file that was not read
    // whole is first kept as ".err". A failure shows a Czech message naming the file.
    void SaveObjednatele();
    void SaveDenik();

    bool ClientsChanged() const { return clientsChanged_; }
    bool JournalChanged() const { return journalChanged_; }

    static TVXString FilePath(const char* name);
    // Every open journal window reloads its lists; set by the windows.
    static std::function<void()>& RefreshHook();
    // The entry dialog on a new entry recorded from an appraisal; true when it ended with OK.
    // Unset: the entry is added without a dialog.
    static std::function<bool(TVXDataObject* entry)>& DetailDialogHook();
    // The current year of the filter; unset: today's.
    static std::function<int()>& CurrentYearHook();

private:
    void Load(const char* name, const char* header, uint32_t& next, const char* list, bool& damaged);
    void Save(const char* name, const char* header, uint32_t next, const char* list, bool& damaged);
    void JournalChangedNow();

    uint32_t nextObjednatel_ = 0;
    uint32_t nextDenik_ = 0;
    std::unique_ptr<TVXDataObject> data_;
    bool clientsChanged_ = false;
    bool journalChanged_ = false;
    bool clientsDamaged_ = false;
    bool journalDamaged_ = false;
    std::unique_ptr<SelItem[]> methodologies_;
};

// The journal object of the open journal windows; null while none is open.
TZnaleckyDenik*& SharedZnaleckyDenik();

// Records a saved appraisal (its own data record) unless it is recorded already or all four
// actions of "Znalecky denik" are 0; sets its "ZD updated" then.
void RecordReviewInJournal(TVXDataObject* review);
