/*
 * Checks the settings object after construction, after SetDefaults and in the shared instance
 * Globals: colour slots, brushes, flags and hooks. The table kDefaults and ExpectDefaults hold the
 * expected state, and marked colour providers show which system colour a slot was filled from. The
 * colour provider, Globals and the brush count are shared by the whole process, so a test that
 * changes one puts it back before it ends. Globals must exist before the tests run.
 */
#include "VXConfig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

// Tells every system colour apart: 0x00AB00nn for index nn.
uint32_t MarkedColor(int index) {
    return 0x00AB0000u | static_cast<uint32_t>(index);
}

// Gives another value than MarkedColor for the same index, so a colour read before a change of
// provider cannot pass for one read after it.
uint32_t OtherMarkedColor(int index) {
    return 0x00CD0000u | static_cast<uint32_t>(index);
}

// Installs a colour provider for one test and takes it away again.
class ProviderScope {
public:
    // SetSysColorProvider returns the provider it replaces. A test may install others in its body,
    // since the destructor still goes back to the one found here.
    explicit ProviderScope(TVXSysColorProvider p) : previous_(SetSysColorProvider(p)) {}
    ~ProviderScope() { SetSysColorProvider(previous_); }

private:
    // May be null, which stands for the built-in colour scheme.
    TVXSysColorProvider previous_;
};

// Only its non-null address matters: tests store it in the hook fields to see SetDefaults or a new
// object clear them.
void SomeHook(QWidget*) {}

// Slot, and the system colour index it takes (or -1 with its fixed value).
struct SlotDefault {
    int slot;
    int systemColor;
    // Read only when systemColor is negative; the 0 in the other rows is a filler, not an expected
    // black.
    uint32_t fixed;
};

// Slots 12 and 13 have no row because ColorSlot returns null for them, which leaves 32 rows for
// the range 0 to 33.
constexpr SlotDefault kDefaults[] = {
    {0, COLOR_HIGHLIGHT, 0},  {1, COLOR_WINDOW, 0},        {2, COLOR_WINDOW, 0},
    {3, COLOR_BTNFACE, 0},    {4, COLOR_HIGHLIGHTTEXT, 0}, {5, COLOR_WINDOWTEXT, 0},
    {6, COLOR_WINDOWTEXT, 0}, {7, COLOR_WINDOWTEXT, 0},    {8, COLOR_WINDOW, 0},
    {9, COLOR_HIGHLIGHT, 0},  {10, COLOR_WINDOWTEXT, 0},   {11, COLOR_HIGHLIGHTTEXT, 0},
    {14, COLOR_BTNFACE, 0},   {15, COLOR_HIGHLIGHT, 0},    {16, -1, 0x00FFFF},
    {17, COLOR_BTNFACE, 0},   {18, -1, 0x000000},          {19, -1, 0xFFFFFF},
    {20, -1, 0xFF0000},       {21, -1, 0x808080},          {22, COLOR_BTNFACE, 0},
    {23, -1, 0xFF0000},       {24, COLOR_BTNFACE, 0},      {25, -1, 0x000000},
    {26, -1, 0xFFFFFF},       {27, -1, 0x000000},          {28, COLOR_BTNFACE, 0},
    {29, COLOR_BTNSHADOW, 0}, {30, -1, 0xFF0000},          {31, -1, 0x000000},
    {32, -1, 0xFFFFFF},       {33, -1, 0xFFFFFF},
};

// The provider passed as colors must be the one that was in force when c last took its defaults. A
// failed ASSERT leaves only this helper, so the calling test goes on after it.
void ExpectDefaults(TVXConfig& c, TVXSysColorProvider colors) {
    for (const SlotDefault& d : kDefaults) {
        ASSERT_NE(c.ColorSlot(d.slot), nullptr) << d.slot;
        EXPECT_EQ(*c.ColorSlot(d.slot), d.systemColor >= 0 ? colors(d.systemColor) : d.fixed)
            << "slot " << d.slot;
    }
    // Both brushes are dereferenced next, so a null one has to end the check here.
    ASSERT_TRUE(c.ListBrush && c.ListSelBrush);
    EXPECT_EQ(c.ListBrush->Color(), colors(COLOR_WINDOW));
    EXPECT_EQ(c.ListSelBrush->Color(), colors(COLOR_HIGHLIGHT));
    EXPECT_EQ(c.UndoStack, nullptr);
    EXPECT_FALSE(c.DefaultZoomOn);
    EXPECT_EQ(c.DefaultZoom, 100);
    EXPECT_FALSE(c.OverwriteMode);
    EXPECT_TRUE(c.DigitGrouping);
    EXPECT_FALSE(c.CEFonts);
    EXPECT_TRUE(c.FirstKeyReplaces);
    EXPECT_TRUE(c.DefaultFontReset);
    EXPECT_EQ(c.WindowsVersion, 7);
    EXPECT_EQ(c.DefaultFontSize, 9);
    ASSERT_NE(c.DefaultFontName, nullptr);
    EXPECT_STREQ(c.DefaultFontName, "Arial");
    EXPECT_EQ(c.GridLineMode, 0);
    EXPECT_FALSE(c.ChoiceListOpen);
    EXPECT_EQ(c.OnControlActive, nullptr);
    EXPECT_EQ(c.OnControlEdited, nullptr);
    EXPECT_EQ(c.OnControlLeave, nullptr);
    EXPECT_EQ(c.OnSelectionOn, nullptr);
    EXPECT_EQ(c.OnSelectionOff, nullptr);
    EXPECT_EQ(c.OnDataChanged, nullptr);
    EXPECT_EQ(c.OnFormActive, nullptr);
}

} // namespace

TEST(Config, TheLibrarysStartLeavesDefaultsWithoutHooks) {
    ASSERT_NE(Globals, nullptr);
    // GetSystemColor itself serves as the provider, so the expected colours come from the same
    // source as those in Globals.
    ExpectDefaults(*Globals, GetSystemColor);
}

TEST(Config, EverySlotTakesItsSystemColourOrFixedValue) {
    ProviderScope scope(MarkedColor);
    TVXConfig c;
    ExpectDefaults(c, MarkedColor);
}

TEST(Config, ClassicSchemeUntilTheWidgetTierAnswers) {
    ProviderScope scope(nullptr);
    EXPECT_EQ(GetSystemColor(COLOR_WINDOW), 0x00FFFFFFu);
    EXPECT_EQ(GetSystemColor(COLOR_WINDOWTEXT), 0x00000000u);
    EXPECT_EQ(GetSystemColor(COLOR_BTNFACE), 0x00C8D0D4u);
    EXPECT_EQ(GetSystemColor(COLOR_HIGHLIGHT), 0x006A240Au);
    EXPECT_EQ(GetSystemColor(COLOR_INACTIVECAPTION), 0x00808080u);
    // Indexes outside the scheme, here -1 and 31, give 0, the same value as a real black.
    EXPECT_EQ(GetSystemColor(-1), 0u);
    EXPECT_EQ(GetSystemColor(31), 0u);
    EXPECT_EQ(SetSysColorProvider(MarkedColor), nullptr);
    EXPECT_EQ(GetSystemColor(COLOR_WINDOW), MarkedColor(COLOR_WINDOW));
    EXPECT_EQ(SetSysColorProvider(nullptr), &MarkedColor);
}

TEST(Config, PressedButtonsAndFocusedTabs) {
    TVXConfig c;
    // 0x00BBGGRR: yellow face, blue text; focused selected tab blue with white text.
    EXPECT_EQ(c.ButtonPressedColor, 0x0000FFFFu);
    EXPECT_EQ(c.ButtonPressedTextColor, 0x00FF0000u);
    EXPECT_EQ(c.TabSelFocusedColor, 0x00FF0000u);
    EXPECT_EQ(c.TabSelTextColor, 0x00FFFFFFu);
}

TEST(Config, SetDefaultsRestoresEverythingAndReadsSystemColoursAnew) {
    ProviderScope scope(MarkedColor);
    TVXConfig c;
    // The null check steps over slots 12 and 13; 0x123456 equals no default, so a slot left alone
    // would show.
    for (int slot = 0; slot < 34; ++slot)
        if (uint32_t* p = c.ColorSlot(slot)) *p = 0x123456;
    // A non-null dummy. It points at the config itself, so SetDefaults may only clear the pointer,
    // not free or use its target.
    c.UndoStack = reinterpret_cast<TVXUndoStack*>(&c);
    c.DefaultZoomOn = c.OverwriteMode = c.CEFonts = c.ChoiceListOpen = true;
    c.DigitGrouping = c.FirstKeyReplaces = c.DefaultFontReset = false;
    c.DefaultZoom = 150;
    c.DefaultFontSize = 12;
    c.DefaultFontName = "Times New Roman";
    c.GridLineMode = 2;
    c.WindowsVersion = 0;
    c.OnControlActive = c.OnControlEdited = c.OnControlLeave = SomeHook;
    c.OnSelectionOn = c.OnSelectionOff = c.OnDataChanged = c.OnFormActive = SomeHook;

    // The provider changes before SetDefaults, so colours kept from construction would still carry
    // 0x00AB and fail.
    SetSysColorProvider(OtherMarkedColor);
    c.SetDefaults();
    ExpectDefaults(c, OtherMarkedColor);
}

TEST(Config, SetDefaultsTwiceLeavesExactlyTwoBrushes) {
    ASSERT_NE(Globals, nullptr);
    Globals->SetDefaults();
    Globals->SetDefaults();
    EXPECT_EQ(TVXBrush::LiveCount(), 2); // the run's settings are the only ones alive here

    {
        TVXConfig c;
        // Two brushes belong to Globals and two to c. If SetDefaults kept the old pair alive, two
        // calls would raise the count from 4 to 8.
        EXPECT_EQ(TVXBrush::LiveCount(), 4);
        c.SetDefaults();
        c.SetDefaults();
        EXPECT_EQ(TVXBrush::LiveCount(), 4);
        EXPECT_NE(c.ListBrush.get(), c.ListSelBrush.get());
    }
    EXPECT_EQ(TVXBrush::LiveCount(), 2);
}

TEST(Config, BrushesAreMadeFromTheListColoursOfTheirTime) {
    ProviderScope scope(MarkedColor);
    TVXConfig c;
    *c.ColorSlot(8) = 0x0000FF00; // the colour scheme sets slots later; the brushes stay
    EXPECT_EQ(c.ListBrush->Color(), MarkedColor(COLOR_WINDOW));
    SetSysColorProvider(OtherMarkedColor);
    // The brushes are made anew from the provider's colours, so the green written to slot 8 does
    // not reach ListBrush.
    c.SetDefaults();
    EXPECT_EQ(c.ListBrush->Color(), OtherMarkedColor(COLOR_WINDOW));
    EXPECT_EQ(c.ListSelBrush->Color(), OtherMarkedColor(COLOR_HIGHLIGHT));
}

TEST(Config, ColourSlotsAddressTheFieldsInOrder) {
    TVXConfig c;
    EXPECT_EQ(c.ColorSlot(0), &c.ActiveColor);
    EXPECT_EQ(c.ColorSlot(11), &c.ListSelTextColor);
    EXPECT_EQ(c.ColorSlot(14), &c.ButtonColor);
    EXPECT_EQ(c.ColorSlot(20), &c.ButtonPressedTextColor);
    EXPECT_EQ(c.ColorSlot(27), &c.SpareColor1);
    EXPECT_EQ(c.ColorSlot(29), &c.TabSelColor);
    EXPECT_EQ(c.ColorSlot(33), &c.SpareColor2);
    for (int bad : {12, 13, -1, 34, 1000})
        EXPECT_EQ(c.ColorSlot(bad), nullptr) << bad;
    // Two slots sharing a field would collapse into one address here and give fewer than 32.
    std::set<uint32_t*> distinct;
    for (int slot = 0; slot < 34; ++slot)
        if (uint32_t* p = c.ColorSlot(slot)) distinct.insert(p);
    EXPECT_EQ(distinct.size(), 32u);
    *c.ColorSlot(20) = 0x000000FF; // red, as the colour scheme writes it
    EXPECT_EQ(c.ButtonPressedTextColor, 0x000000FFu);
}

TEST(Config, WindowsVersionCodes) {
    // Code 0 means that no code fits. Platform 1 needs major 4 with minor 0, 10 or 90; on platform
    // 2 the minor number matters for major 5, where 0 gives 5 while 1 and 2 give 6.
    struct Case {
        uint32_t platform, major, minor;
        uint8_t code;
    } cases[] = {
        {1, 4, 0, 1}, {1, 4, 10, 2}, {1, 4, 90, 3}, {1, 4, 5, 0}, {2, 3, 51, 4}, {2, 4, 0, 4},
        {2, 5, 0, 5}, {2, 5, 1, 6},  {2, 5, 2, 6},  {2, 6, 0, 7}, {2, 6, 3, 7},  {2, 7, 0, 8},
        {2, 8, 0, 9}, {2, 10, 0, 0}, {2, 2, 0, 0},  {0, 6, 1, 0}, {3, 6, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowsVersionCode(c.platform, c.major, c.minor), c.code)
            << c.platform << " " << c.major << "." << c.minor;
}

TEST(Config, GlobalsAreCreatedOnceAndFreedAtTheEnd) {
    ASSERT_NE(Globals, nullptr);
    TVXConfig* first = Globals;
    InitGlobals();
    EXPECT_EQ(Globals, first); // the library's start may run again
    // Marks this instance, so that the null hook seen after the second InitGlobals proves a new
    // object.
    first->OnDataChanged = SomeHook;

    const int brushes = TVXBrush::LiveCount();
    // From here on first points at a freed object and must not be used.
    FreeGlobals();
    EXPECT_EQ(Globals, nullptr);
    EXPECT_EQ(TVXBrush::LiveCount(), brushes - 2);
    FreeGlobals(); // harmless

    // Also puts Globals back for tests that run later in the same process.
    InitGlobals();
    ASSERT_NE(Globals, nullptr);
    EXPECT_EQ(Globals->OnDataChanged, nullptr);
    EXPECT_EQ(TVXBrush::LiveCount(), brushes);
}
