#pragma once
// The paragraph styles of the rich-text editors: each style is a name with its attribute lines
// (key=value, cp1250, in their stored order), collected in one ordered list that the editors share.
// Names are compared in the Czech order, so names that differ only in letter case are one name.

#include "VXString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The attribute keys of a style's lines. Keys other than these are kept and written back in order.
namespace wpstyle {
inline constexpr char Font[] = "Font";
inline constexpr char Size[] = "Size"; // whole points
inline constexpr char Bold[] = "Bold"; // 1 on, 0 off, as are the other flags
inline constexpr char Italic[] = "Italic";
inline constexpr char Underline[] = "Underline";
inline constexpr char Strikeout[] = "Strikeout";
inline constexpr char Superscript[] = "Superscript";
inline constexpr char Subscript[] = "Subscript";
inline constexpr char Hidden[] = "Hidden";
inline constexpr char Color[] = "Color";           // 0x00BBGGRR, decimal
inline constexpr char Alignment[] = "Alignment";   // 0 to 3
inline constexpr char IndentLeft[] = "IndentLeft"; // twips, as are the indents and spaces
inline constexpr char IndentRight[] = "IndentRight";
inline constexpr char IndentFirst[] = "IndentFirst";
inline constexpr char SpaceBefore[] = "SpaceBefore";
inline constexpr char SpaceAfter[] = "SpaceAfter";
inline constexpr char LineSpacing[] = "LineSpacing";
inline constexpr char LineSpacingMultiple[] = "LineSpacingMultiple"; // 0/1
inline constexpr char KeepTogether[] = "KeepTogether";
inline constexpr char KeepNext[] = "KeepNext";
inline constexpr char PageBreakBefore[] = "PageBreakBefore";
inline constexpr char Tabs[] = "Tabs"; // position,kind;... in twips, kind 0 left 1 right 2 centre 3 decimal
inline constexpr char Borders[] = "Borders";         // the paragraph's border flags
inline constexpr char BorderWidth[] = "BorderWidth"; // twips, as is the spacing
inline constexpr char BorderColor[] = "BorderColor"; // as Color; empty: automatic
inline constexpr char BorderSpacing[] = "BorderSpacing";
inline constexpr char ShadingColor[] = "ShadingColor"; // as Color; empty: none
inline constexpr char ShadingPercent[] = "ShadingPercent";
inline constexpr char BasedOn[] = "BasedOn";
inline constexpr char Next[] = "Next";
// The first section of a style file, which holds no style.
inline constexpr char FileHeader[] = "WPTOOLS-STYLES";
} // namespace wpstyle

// The kinds of attributes a style takes from a paragraph (bits).
enum TWPStyleAttrKind : uint32_t {
    wpsaChar = 1u << 0,    // font, size, character styles and colour of the first character
    wpsaPar = 1u << 1,     // alignment, indents, spacing, line spacing and pagination
    wpsaTabs = 1u << 2,    // the tab stops
    wpsaBorders = 1u << 3, // borders and shading
    wpsaAll = wpsaChar | wpsaPar | wpsaTabs | wpsaBorders,
};

class TWPParStyle {
public:
    using TValues = std::vector<std::pair<TVXString, TVXString>>;

    TVXString Name;
    // The attribute lines in their order; keys are compared without regard to case.
    TValues Values;
    int32_t Tag = 0;

    // The value of a key, the empty text when the style has none.
    TVXString Value(const char* key) const;
    bool HasValue(const char* key) const;
    // Replaces the first line of the key in place, or appends one.
    void SetValue(const char* key, const TVXString& value);
    void RemoveValue(const char* key);

    TVXString BasedOnStyle() const { return Value(wpstyle::BasedOn); }
    void SetBasedOnStyle(const TVXString& name);
    TVXString NextStyle() const { return Value(wpstyle::Next); }
    void SetNextStyle(const TVXString& name);
};

class TWPStyleCollection {
public:
    TWPStyleCollection() = default;
    TWPStyleCollection(const TWPStyleCollection&) = delete;
    TWPStyleCollection& operator=(const TWPStyleCollection&) = delete;
    virtual ~TWPStyleCollection() = default;

    int Count() const { return static_cast<int>(styles_.size()); }
    TWPParStyle* Items(int index) const;
    TWPParStyle* Find(const TVXString& name) const;
    int IndexOf(const TVXString& name) const;

    // A new style at the end; null, adding nothing, for an empty name or one the collection holds.
    TWPParStyle* Add(const TVXString& name);
    // Removes the style at that position; a position outside the list changes nothing.
    void Delete(int index);
    void Clear();

    // The notify event is held back between the calls and raised once at the last EndUpdate when
    // the list changed meanwhile.
    void BeginUpdate();
    void EndUpdate();

    // Copies of the other collection's styles and its two settings.
    void Assign(const TWPStyleCollection& other);
    // Appends the styles of a style file; a missing or unreadable file adds nothing, and a style
    // whose name the collection holds already keeps the collection's definition.
    void AppendFromFile(const TVXString& path);

    // The style and the styles it is based on, nearest first; the walk ends at a name the
    // collection does not hold or at a style it met already, so a loop is followed once round.
    std::vector<TWPParStyle*> BasedOnChain(const TWPParStyle* style) const;

    bool OverwriteAttributes = true;
    bool AssignDefaultAttr = true;
    std::function<void(TWPStyleCollection*)> OnChangeStyleList;

protected:
    void Changed();

private:
    std::vector<std::unique_ptr<TWPParStyle>> styles_;
    int updating_ = 0;
    bool changedWhileUpdating_ = false;
};
