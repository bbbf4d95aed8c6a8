#pragma once
// The tool windows of the main window whose subsystems fill them in later: the journal, the
// municipality lexicon, the text-snippet windows and the context-text editor. Each slot is the
// whole command, the single-instance bookkeeping of its window included; an unset slot makes the
// command do nothing.

#include <functional>

class QWidget;
class TVXRichText;

struct TToolWindowHooks {
    // "Znalecký deník": the journal window in journal use (mode 2, no target), made once and
    // shown modeless; not registered with the application status.
    std::function<void()> OpenZnaleckyDenik;
    // "Lexikon měst a obcí": the lexicon browser on today's date, made once, registered as a
    // pop-up window and shown modally.
    std::function<void()> OpenLexikon;
    // The text-snippet window for the editor: mode 0 stores the editor's text, mode 1 picks a text
    // into it; made anew for every command and shown modal or modeless.
    std::function<void(TVXRichText* editor, int mode, bool modal)> OpenZasobnik;
    // "Zásobník textů": the text-snippet editor, made once with its tree filled and nothing
    // selected, registered as a pop-up window and shown modeless.
    std::function<void()> OpenZasobnikEdit;
    // "Editor kontextových nabídek": the context-text editor, made once (not registered) and shown
    // modeless.
    std::function<void()> OpenEditorKontextu;
    // The main window's calendar dialog shown modally: the chosen day number (100 or more), or a
    // smaller modal result when no date was chosen. Unset: no calendar.
    std::function<int()> ShowCalendar;
};

TToolWindowHooks& ToolWindowHooks();
