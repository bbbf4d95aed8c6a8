#pragma once
// The set of output templates, their variants (complete rich-text documents) and the output
// profiles that choose one variant per template. The set has two layers: the system layer (the
// templates, system variants and profiles) and the user layer (user variants and profiles only),
// each kept as a profile stream and a variant text file that holds the variants' texts one after
// another. Names are compared in the Czech order (str_cmp), so names that differ only in letter
// case are one name. The streams and text files are outside input: a damaged one gives what could
// be read.

#include "VXStream.h"
#include "VXString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class TSeznamSablon;
class TSeznamVariantSablon;

struct TSablona {
    uint8_t Kind = 1; // tells a template from a variant where a tree node points at either
    TVXString Name;
    void* Node = nullptr; // the profile manager's tree node; not stored
    int32_t Id = 0;
};

struct TVariantaSablony {
    uint8_t Kind = 0;
    TVXString Name;
    void* Node = nullptr;
    int32_t Id = 0;
    int32_t TemplateId = -1; // -1 when its template was unknown at reading
    uint32_t TextOffset = 0; // where its text lies in its variant text file, as read
    uint32_t TextLength = 0;
    std::unique_ptr<TMemoryStream> Text; // null when the set was read without texts
    bool User = false;
};

struct TProfil {
    int32_t Id = 0;
    TVXString Name;
    bool User = false;
    // Template identifier -> chosen variant identifier, -1 for none; one choice per template.
    std::map<int32_t, int32_t> Choices;

    void writeToStream(TStream& stream, const TSeznamSablon& templates,
                       const TSeznamVariantSablon& variants) const;
    // templateCount pairs (fewer when the stream ends first); a pair naming an unknown template
    // is dropped and every template without a pair gets -1.
    void readFromStream(TStream& stream, uint32_t templateCount, bool user, const TSeznamSablon& templates,
                        const TSeznamVariantSablon& variants);
    // The older layout has no identifier; the caller gives one.
    void readFromStreamOld(TStream& stream, uint32_t templateCount, bool user, const TSeznamSablon& templates,
                           const TSeznamVariantSablon& variants);

private:
    void ReadPairs(TStream& stream, uint32_t templateCount, const TSeznamSablon& templates,
                   const TSeznamVariantSablon& variants);
};

// Templates in name order.
class TSeznamSablon {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    TSablona* Items(int index) const { return items_[static_cast<size_t>(index)].get(); }
    TSablona* Find(int32_t id) const;
    // The first template of exactly that name, in list order.
    TSablona* FindExact(const char* name) const;
    bool Existuje(const TVXString& name) const;
    int32_t getIdForName(const TVXString& name) const;
    int32_t NextId() const;
    // Null, keeping nothing, when the list holds the name.
    TSablona* Insert(std::unique_ptr<TSablona> item);
    std::unique_ptr<TSablona> Remove(int32_t id);

    void writeToStream(TStream& stream) const;
    // Up to count names, ending early at the stream's end; kept counts the templates kept.
    void readFromStream(TStream& stream, uint32_t count, uint32_t& kept);

private:
    std::vector<std::unique_ptr<TSablona>> items_;
};

// Variants in name order, equal names by identifier.
class TSeznamVariantSablon {
public:
    explicit TSeznamVariantSablon(const TSeznamSablon& templates) : templates_(templates) {}

    int Count() const { return static_cast<int>(items_.size()); }
    TVariantaSablony* Items(int index) const { return items_[static_cast<size_t>(index)].get(); }
    TVariantaSablony* Find(int32_t id) const;
    // The first variant of that name under the template, in list order; -1 when none.
    int32_t getIdForName(const TVXString& name, int32_t templateId) const;
    bool existuje(int32_t templateId, const TVXString& name) const;
    // One more than the largest variant identifier of both layers, at least 1,000,001 for the
    // user layer and 1 for the system layer.
    int32_t NextId(bool user) const;
    TVariantaSablony* Insert(std::unique_ptr<TVariantaSablony> item);
    std::unique_ptr<TVariantaSablony> Remove(int32_t id);

    // The layer's variant records; their texts are appended to texts, whose size before each is
    // the variant's offset.
    void writeDefaultToStream(TStream& stream, TStream& texts) const;
    void writeUserToStream(TStream& stream, TStream& texts) const;
    // False, reading nothing, when count is at least 1 and the text file cannot be opened.
    bool readDefaultFromStream(TStream& stream, const TVXString& textFile, uint32_t count, bool withoutTexts,
                               uint32_t& kept);
    bool readUserFromStream(TStream& stream, const TVXString& textFile, uint32_t count, bool withoutTexts,
                            uint32_t& kept);

private:
    void WriteLayer(TStream& stream, TStream& texts, bool user) const;
    bool ReadLayer(TStream& stream, const TVXString& textFile, uint32_t count, bool withoutTexts, bool user,
                   uint32_t& kept);

    const TSeznamSablon& templates_;
    std::vector<std::unique_ptr<TVariantaSablony>> items_;
};

// Profiles of both layers in name order.
class TSeznamProfilu {
public:
    TSeznamProfilu(const TSeznamSablon& templates, const TSeznamVariantSablon& variants)
        : templates_(templates), variants_(variants) {}

    int Count() const { return static_cast<int>(items_.size()); }
    TProfil* Items(int index) const { return items_[static_cast<size_t>(index)].get(); }
    TProfil* Find(int32_t id) const;
    TProfil* getProfilByName(const TVXString& name) const;
    int32_t NextId(bool user) const;
    TProfil* Insert(std::unique_ptr<TProfil> item);
    std::unique_ptr<TProfil> Remove(int32_t id);
    // Moves a profile whose name changed to its place in name order.
    void Resort(TProfil* profile);

    void writeDefaultToStream(TStream& stream) const;
    void writeUserToStream(TStream& stream) const;
    void readDefaultFromStream(TStream& stream, uint32_t count, uint32_t templateCount, uint32_t& kept);
    void readUserFromStream(TStream& stream, uint32_t count, uint32_t templateCount, uint32_t& kept);
    void readDefaultFromStreamOld(TStream& stream, uint32_t count, uint32_t templateCount, uint32_t& kept);
    void readUserFromStreamOld(TStream& stream, uint32_t count, uint32_t templateCount, uint32_t& kept);

private:
    void WriteLayer(TStream& stream, bool user) const;
    void ReadLayer(TStream& stream, uint32_t count, uint32_t templateCount, bool user, bool old,
                   uint32_t& kept);

    const TSeznamSablon& templates_;
    const TSeznamVariantSablon& variants_;
    std::vector<std::unique_ptr<TProfil>> items_;
};

class TSouborProfilu {
public:
    TSouborProfilu() = default;
    TSouborProfilu(const TSouborProfilu&) = delete;
    TSouborProfilu& operator=(const TSouborProfilu&) = delete;

    // Kept by every operation that adds or removes a record; the writers use them as they stand.
    uint32_t TemplateCount = 0;
    uint32_t SystemVariantCount = 0;
    uint32_t UserVariantCount = 0;
    uint32_t SystemProfileCount = 0;
    uint32_t UserProfileCount = 0;

    TSeznamSablon Sablony;
    TSeznamVariantSablon Varianty{Sablony};
    TSeznamProfilu Profily{Sablony, Varianty};

    // The text every new variant starts with; empty means the program folder's "emptyvar.rtf".
    TVXString EmptyVariantFileName;

    // A layer without its leading format marker, in the current layout; the layer's texts go to
    // texts.
    void writeDefaultToStream(TStream& stream, TStream& texts) const;
    void writeUserToStream(TStream& stream, TStream& texts) const;
    // A layer after its marker (the older layout has none). A variant text file that cannot be
    // opened leaves the layer without variants and profiles. Stream errors pass to the caller,
    // keeping what was read.
    void readDefaultFromStream(TStream& stream, const TVXString& textFile, bool withoutTexts);
    void readDefaultFromStreamOld(TStream& stream, const TVXString& textFile, bool withoutTexts);
    void readUserFromStream(TStream& stream, const TVXString& textFile, bool withoutTexts);
    void readUserFromStreamOld(TStream& stream, const TVXString& textFile, bool withoutTexts);

    // -1, adding nothing, for a name the template list holds.
    int32_t pridejSablonu(const TVXString& name);
    // -1 for a template that does not exist; a text that cannot be read raises EVXException.
    int32_t pridejVariantu(const TVXString& name, int32_t templateId, bool user);
    bool jeVariantaPouzita(int32_t variantId) const;
    bool odeberVariantu(int32_t variantId);
    bool odeberSablonu(int32_t templateId);
    bool pridejProfil(const TVXString& name, bool user);
    bool kopirujProfil(int32_t sourceId, const TVXString& name, bool user);
    bool prejmenujProfil(int32_t id, const TVXString& name);
    bool smazProfil(int32_t id);
    // A template of exactly that name.
    bool SablonaExistuje(const char* name) const;

private:
    void ReadSystem(TStream& stream, const TVXString& textFile, bool withoutTexts, bool old);
    void ReadUser(TStream& stream, const TVXString& textFile, bool withoutTexts, bool old);
};
