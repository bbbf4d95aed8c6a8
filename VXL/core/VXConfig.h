#pragma once
// TVXConfig: the look-and-feel settings and hooks that every library control consults, one
// instance for the run in `Globals`. Colours are Windows colour references 0x00BBGGRR.
// The controls live in higher tiers; here they are only pointers.

#include <cstdint>
#include <memory>

class QWidget;
class TVXUndoStack;

// Windows system colour indices, as the colour slots and the options' colour scheme name them.
enum : int {
    COLOR_SCROLLBAR = 0,
    COLOR_BACKGROUND = 1,
    COLOR_ACTIVECAPTION = 2,
    COLOR_INACTIVECAPTION = 3,
    COLOR_MENU = 4,
    COLOR_WINDOW = 5,
    COLOR_WINDOWFRAME = 6,
    COLOR_MENUTEXT = 7,
    COLOR_WINDOWTEXT = 8,
    COLOR_CAPTIONTEXT = 9,
    COLOR_ACTIVEBORDER = 10,
    COLOR_INACTIVEBORDER = 11,
    COLOR_APPWORKSPACE = 12,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_INACTIVECAPTIONTEXT = 19,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
    COLOR_INFOTEXT = 23,
    COLOR_INFOBK = 24,
    COLOR_HOTLIGHT = 26,
    COLOR_GRADIENTACTIVECAPTION = 27,
    COLOR_GRADIENTINACTIVECAPTION = 28,
    COLOR_MENUHILIGHT = 29,
    COLOR_MENUBAR = 30,
};

// Answers the colour of a system colour index. The widget tier installs one that reads the
// desktop's palette; until then the classic Windows scheme answers (0 for an unknown index).
using TVXSysColorProvider = uint32_t (*)(int index);
// Installs the provider (null: the classic scheme again) and returns the previous one.
TVXSysColorProvider SetSysColorProvider(TVXSysColorProvider provider);
uint32_t GetSystemColor(int index);

// A solid brush of one colour: the settings own two, made anew by every SetDefaults.
class TVXBrush {
public:
    explicit TVXBrush(uint32_t color);
    ~TVXBrush();
    TVXBrush(const TVXBrush&) = delete;
    TVXBrush& operator=(const TVXBrush&) = delete;
    uint32_t Color() const { return color_; }
    // Brushes alive in the process, so that leaks show.
    static int LiveCount();

private:
    uint32_t color_;
};

// The code of a Windows version: platform 1 (95 family) minor 0, 10, 90 give 1, 2, 3; platform 2
// (NT) major 3 or 4 gives 4, 5.0 gives 5, 5.1 and above 6, 6 gives 7, 7 gives 8, 8 gives 9; else 0.
uint8_t WindowsVersionCode(uint32_t platform, uint32_t major, uint32_t minor);

// A control (or a form) tells the shell that something happened to it; callers check for null.
using TVXControlHook = void (*)(QWidget* control);
using TVXFormHook = void (*)(QWidget* form);

class TVXConfig {
public:
    // Filled with SetDefaults.
    TVXConfig();
    ~TVXConfig();
    TVXConfig(const TVXConfig&) = delete;
    TVXConfig& operator=(const TVXConfig&) = delete;

    // Every field to its default: system colours read anew, both brushes replaced by new ones of
    // slots 8 and 9, hooks and undo stack null, the version code set.
    void SetDefaults();

    // The colour of slot 0 to 33 as the options' colour scheme addresses it; null for the brush
    // slots 12 and 13 and for numbers outside.
    uint32_t* ColorSlot(int slot);

    // Slots 0 to 33.
    uint32_t ActiveColor;                   // 0  background of the focused control
    uint32_t InactiveColor;                 // 1  enabled control without the focus
    uint32_t EditColor;                     // 2  while the value is being edited
    uint32_t DisabledColor;                 // 3  disabled control; choice in a disabled grid cell
    uint32_t ActiveTextColor;               // 4
    uint32_t InactiveTextColor;             // 5
    uint32_t EditTextColor;                 // 6
    uint32_t DisabledTextColor;             // 7
    uint32_t ListColor;                     // 8  list boxes, list views, data sequences
    uint32_t ListSelColor;                  // 9
    uint32_t ListTextColor;                 // 10
    uint32_t ListSelTextColor;              // 11
    std::unique_ptr<TVXBrush> ListBrush;    // 12 solid brush of slot 8
    std::unique_ptr<TVXBrush> ListSelBrush; // 13 solid brush of slot 9
    uint32_t ButtonColor;                   // 14 button without the focus; button cell of the grid
    uint32_t ButtonActiveColor;             // 15
    uint32_t ButtonPressedColor;            // 16
    uint32_t ButtonCellDisabledColor;       // 17 button cell in a disabled grid cell
    uint32_t ButtonTextColor;               // 18
    uint32_t ButtonActiveTextColor;         // 19
    uint32_t ButtonPressedTextColor;        // 20
    uint32_t ButtonDisabledTextColor;       // 21
    uint32_t CheckCellColor;                // 22 check-box or radio-button cell of the grid
    uint32_t CheckActiveColor;              // 23 focused check box or radio button
    uint32_t CheckCellDisabledColor;        // 24
    uint32_t CheckTextColor;                // 25
    uint32_t CheckActiveTextColor;          // 26
    uint32_t SpareColor1;                   // 27 set by the colour scheme, read by no control
    uint32_t TabColor;                      // 28 tab not selected
    uint32_t TabSelColor;                   // 29 selected tab, page control without the focus
    uint32_t TabSelFocusedColor;            // 30 selected tab, page control with the focus
    uint32_t TabTextColor;                  // 31
    uint32_t TabSelTextColor;               // 32
    uint32_t SpareColor2;                   // 33 read by no control

    TVXUndoStack* UndoStack;     // where the controls put their undo items; set by the main window
    bool DefaultZoomOn;          // rich-text controls take DefaultZoom when loaded
    int32_t DefaultZoom;         // percent
    bool OverwriteMode;          // edits overwrite; the Insert key toggles it
    bool DigitGrouping;          // thousands separators where the control asks for them too
    bool CEFonts;                // "Times New Roman CE" in place of "Times New Roman"
    bool FirstKeyReplaces;       // the first key typed into a freshly focused edit replaces its text
    bool DefaultFontReset;       // rich text may reset to the default font; off while reporting
    uint8_t WindowsVersion;      // WindowsVersionCode; 7 (NT 6.1) here, as Linux has none
    int32_t DefaultFontSize;     // points
    const char* DefaultFontName; // not owned
    uint8_t GridLineMode;        // the sheet's line mode for lines that ask for mode 3
    bool ChoiceListOpen;         // a choice control shows its list; auto-save waits meanwhile

    TVXControlHook OnControlActive;
    TVXControlHook OnControlEdited;
    TVXControlHook OnControlLeave;
    TVXControlHook OnSelectionOn;
    TVXControlHook OnSelectionOff;
    TVXControlHook OnDataChanged;
    TVXFormHook OnFormActive; // after TVXAppStatus::ChangeActiveWnd
};

// The run's settings: null until InitGlobals and after FreeGlobals. Controls check for null.
extern TVXConfig* Globals;
// Creates and fills Globals unless it exists; the library's start calls it before any form.
void InitGlobals();
// Frees Globals at the very end of the run.
void FreeGlobals();
