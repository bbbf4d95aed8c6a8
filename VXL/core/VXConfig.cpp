/*
 * Keeps the run's one settings object and answers the system colours that fill it. A colour
 * request goes to the installed provider, or to the built-in classic table when there is none.
 * SetDefaults copies the answers into the fields, so a provider installed later changes nothing in
 * an existing object until SetDefaults runs again. The two list brushes are built from fields set
 * earlier in the same call. InitGlobals and FreeGlobals bracket the life of the shared object.
 */
#include "VXConfig.h"

#include <iterator>

TVXConfig* Globals = nullptr;

namespace {

TVXSysColorProvider sysColorProvider = nullptr;
// Changed only by the constructor and destructor of TVXBrush; brushes cannot be copied, so each
// live one counts exactly once.
int liveBrushes = 0;

// The classic Windows scheme, index by index.
constexpr uint32_t kClassicColors[] = {
    0x00C8D0D4, // scroll bar
    0x00A56E3A, // desktop
    0x006A240A, // active caption
    0x00808080, // inactive caption
    0x00C8D0D4, // menu
    0x00FFFFFF, // window
    0x00000000, // window frame
    0x00000000, // menu text
    0x00000000, // window text
    0x00FFFFFF, // caption text
    0x00C8D0D4, // active border
    0x00C8D0D4, // inactive border
    0x00808080, // application workspace
    0x006A240A, // highlight
    0x00FFFFFF, // highlight text
    0x00C8D0D4, // button face
    0x00808080, // button shadow
    0x00808080, // grey text
    0x00000000, // button text
    0x00C8D0D4, // inactive caption text
    0x00FFFFFF, // button highlight
    0x00404040, // 3D dark shadow
    0x00C8D0D4, // 3D light
    0x00000000, // tooltip text
    0x00E1FFFF, // tooltip background
    0x00000000, // unused
    0x00800000, // hot-tracked item
    0x00F0CAA6, // gradient of the active caption
    0x00C0C0C0, // gradient of the inactive caption
    0x006A240A, // menu highlight
    0x00C8D0D4, // menu bar
};

// Member of each colour slot; null for the brush slots.
using ColorField = uint32_t TVXConfig::*;
// The position in the table is the slot number, so the order must follow the slot numbers in the
// class: entry 14 is ButtonColor. Dropping one of the two nulls would shift every later slot by
// one.
constexpr ColorField kSlots[34] = {
    &TVXConfig::ActiveColor,
    &TVXConfig::InactiveColor,
    &TVXConfig::EditColor,
    &TVXConfig::DisabledColor,
    &TVXConfig::ActiveTextColor,
    &TVXConfig::InactiveTextColor,
    &TVXConfig::EditTextColor,
    &TVXConfig::DisabledTextColor,
    &TVXConfig::ListColor,
    &TVXConfig::ListSelColor,
    &TVXConfig::ListTextColor,
    &TVXConfig::ListSelTextColor,
    nullptr,
    nullptr,
    &TVXConfig::ButtonColor,
    &TVXConfig::ButtonActiveColor,
    &TVXConfig::ButtonPressedColor,
    &TVXConfig::ButtonCellDisabledColor,
    &TVXConfig::ButtonTextColor,
    &TVXConfig::ButtonActiveTextColor,
    &TVXConfig::ButtonPressedTextColor,
    &TVXConfig::ButtonDisabledTextColor,
    &TVXConfig::CheckCellColor,
    &TVXConfig::CheckActiveColor,
    &TVXConfig::CheckCellDisabledColor,
    &TVXConfig::CheckTextColor,
    &TVXConfig::CheckActiveTextColor,
    &TVXConfig::SpareColor1,
    &TVXConfig::TabColor,
    &TVXConfig::TabSelColor,
    &TVXConfig::TabSelFocusedColor,
    &TVXConfig::TabTextColor,
    &TVXConfig::TabSelTextColor,
    &TVXConfig::SpareColor2,
};

} // namespace

// The previous provider is returned so that a caller can put it back afterwards.
TVXSysColorProvider SetSysColorProvider(TVXSysColorProvider provider) {
    const TVXSysColorProvider previous = sysColorProvider;
    sysColorProvider = provider;
    return previous;
}

uint32_t GetSystemColor(int index) {
    // A provider gets the index unchecked and must cope with unknown ones itself; the range test
    // below guards only the table, whose valid indices are 0 to 30.
    if (sysColorProvider) return sysColorProvider(index);
    if (index < 0 || index >= static_cast<int>(std::size(kClassicColors))) return 0;
    return kClassicColors[index];
}

TVXBrush::TVXBrush(uint32_t color) : color_(color) {
    ++liveBrushes;
}

TVXBrush::~TVXBrush() {
    --liveBrushes;
}

int TVXBrush::LiveCount() {
    return liveBrushes;
}

// Platform 1 is told apart by minor alone, and platform 2 looks at minor only for major 5: (2, 5,
// 1) gives 6, while (2, 6, 0) and (2, 6, 1) both give 7.
uint8_t WindowsVersionCode(uint32_t platform, uint32_t major, uint32_t minor) {
    if (platform == 1) {
        switch (minor) {
        case 0:
            return 1;
        case 10:
            return 2;
        case 90:
            return 3;
        default:
            return 0;
        }
    }
    if (platform == 2) {
        switch (major) {
        case 3:
        case 4:
            return 4;
        case 5:
            return minor == 0 ? 5 : 6;
        case 6:
            return 7;
        case 7:
            return 8;
        case 8:
            return 9;
        default:
            return 0;
        }
    }
    return 0;
}

// The plain fields have no initialisers in the class, so a field added there must also be set in
// SetDefaults, or it starts with an indeterminate value.
TVXConfig::TVXConfig() {
    SetDefaults();
}

TVXConfig::~TVXConfig() = default;

// The range is tested before the table is read. Writing through the result changes the field only:
// after a new colour in slot 8, ListBrush still has the colour it was built with.
uint32_t* TVXConfig::ColorSlot(int slot) {
    if (slot < 0 || slot >= static_cast<int>(std::size(kSlots)) || !kSlots[slot]) return nullptr;
    return &(this->*kSlots[slot]);
}

// Works on a fresh object and on one in use. In the latter case it also drops the undo stack and
// all hooks, so whoever calls it only to refresh colours has to set those again.
void TVXConfig::SetDefaults() {
    ActiveColor = GetSystemColor(COLOR_HIGHLIGHT);
    InactiveColor = GetSystemColor(COLOR_WINDOW);
    EditColor = GetSystemColor(COLOR_WINDOW);
    DisabledColor = GetSystemColor(COLOR_BTNFACE);
    ActiveTextColor = GetSystemColor(COLOR_HIGHLIGHTTEXT);
    InactiveTextColor = GetSystemColor(COLOR_WINDOWTEXT);
    EditTextColor = GetSystemColor(COLOR_WINDOWTEXT);
    DisabledTextColor = GetSystemColor(COLOR_WINDOWTEXT);
    ListColor = GetSystemColor(COLOR_WINDOW);
    ListSelColor = GetSystemColor(COLOR_HIGHLIGHT);
    ListTextColor = GetSystemColor(COLOR_WINDOWTEXT);
    ListSelTextColor = GetSystemColor(COLOR_HIGHLIGHTTEXT);
    // The old brushes go before the new ones exist, so that there are never more than two.
    ListBrush.reset();
    ListSelBrush.reset();
    // A brush keeps its own copy of the colour, so ListColor and ListSelColor must already have
    // their new values here.
    ListBrush = std::make_unique<TVXBrush>(ListColor);
    ListSelBrush = std::make_unique<TVXBrush>(ListSelColor);
    ButtonColor = GetSystemColor(COLOR_BTNFACE);
    ButtonActiveColor = GetSystemColor(COLOR_HIGHLIGHT);
    ButtonPressedColor = 0x00FFFF; // yellow
    ButtonCellDisabledColor = GetSystemColor(COLOR_BTNFACE);
    ButtonTextColor = 0x000000;
    ButtonActiveTextColor = 0xFFFFFF;
    ButtonPressedTextColor = 0xFF0000; // blue
    ButtonDisabledTextColor = 0x808080;
    CheckCellColor = GetSystemColor(COLOR_BTNFACE);
    // Blue, as the highest of the three colour bytes is the blue one.
    CheckActiveColor = 0xFF0000;
    CheckCellDisabledColor = GetSystemColor(COLOR_BTNFACE);
    CheckTextColor = 0x000000;
    CheckActiveTextColor = 0xFFFFFF;
    SpareColor1 = 0x000000;
    TabColor = GetSystemColor(COLOR_BTNFACE);
    TabSelColor = GetSystemColor(COLOR_BTNSHADOW);
    TabSelFocusedColor = 0xFF0000;
    TabTextColor = 0x000000;
    TabSelTextColor = 0xFFFFFF;
    SpareColor2 = 0xFFFFFF;

    UndoStack = nullptr;
    DefaultZoomOn = false;
    DefaultZoom = 100;
    OverwriteMode = false;
    DigitGrouping = true;
    CEFonts = false;
    FirstKeyReplaces = true;
    DefaultFontReset = true;
    WindowsVersion = WindowsVersionCode(2, 6, 1); // this system has no Windows version: NT 6.1
    DefaultFontSize = 9;
    DefaultFontName = "Arial";
    GridLineMode = 0;
    ChoiceListOpen = false;

    OnControlActive = nullptr;
    OnControlEdited = nullptr;
    OnControlLeave = nullptr;
    OnSelectionOn = nullptr;
    OnSelectionOff = nullptr;
    OnDataChanged = nullptr;
    OnFormActive = nullptr;
}

// A second call keeps the existing object with all changes made to it.
void InitGlobals() {
    if (!Globals) Globals = new TVXConfig();
}

void FreeGlobals() {
    delete Globals;
    // Null again, so that the controls' null checks hold and a later InitGlobals can create a new
    // object.
    Globals = nullptr;
}
