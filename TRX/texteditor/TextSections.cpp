/*
 * Creates the editor frames for a fixed table of rich-text items and makes them available to the
 * methodology catalogue. The installed finder turns an item name into its table row, and the row's
 * index picks a factory that was instantiated for that row. Names it does not know go on to the
 * finder that was registered earlier.
 */
#include "TextSections.h"

#include "MethodologyCallbacks.h"
#include "ReviewVyhlaska.h"
#include "TextEditorFrame.h"
#include "VXForm.h"
#include "VXRichText.h"
#include "VXString.h"

#include <array>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

namespace {

// A row's position is the template argument of its factory, so kCreators follows the table by
// itself. Contexts may repeat, as 100 does, so a section is identified by its item.
const TTextSection kSections[] = {
    {"Metodiky", 152, true, false},       {"Analýza", 153, true, false},
    {"Titulní strana", 150, false, true}, {"Závěrečný text", 151, true, true},
    {"Seznam příloh", 107, true, false},  {"Nález", 111, true, false},
    {"Znalecký úkol", 108, true, false},  {"Účel posudku", 101, true, false},
    {"O ceně", 100, true, false},         {"Vlastnické údaje", 103, true, false},
    {"Dokumentace", 104, true, false},    {"Celkový popis", 100, true, false},
};

TVXFrame* CreateTextSection(const TTextSection& section, TVXForm* owner, QWidget* parent) {
    auto* frame = new TFTextEditorFrame(owner, parent);
    TVXRichText* editor = frame->VXRichText1;
    // Reference and OnGetContext have to be set before FinishLoading, which binds the editor and
    // reads the item. The default text can follow only then, because it depends on whether the
    // item still holds its default.
    editor->Reference = QString::fromUtf8(section.item);
    const uint16_t context = section.context;
    editor->OnGetContext = [context](TVXRichText*, uint16_t& answer) { answer = context; };
    editor->OnMailMergeGetText = [frame](const QString& name, QString& text, QTextCharFormat& attr) {
        frame->MailMergeGetText(frame->VXRichText1, name, text, attr);
    };
    // Binds the frame to the section's record and reads the item.
    frame->FinishLoading();
    if (section.loadsDefault) TFTextEditorFrame::LoadDefaultText(frame, editor);
    editor->MergeAndScroll();
    if (section.fontNever) editor->ResetFontInRTFMode() = rfNever;
    return frame;
}

// A PageCreator is a plain function pointer and cannot carry a section along, so the index is
// compiled into a function of its own for each row.
template <size_t N> TVXFrame* CreateTextSectionFrame(TVXForm* owner, QWidget* parent) {
    return CreateTextSection(kSections[N], owner, parent);
}

template <size_t... N>
constexpr std::array<TVXReviewInterfaceItem::PageCreator, sizeof...(N)> Creators(std::index_sequence<N...>) {
    return {&CreateTextSectionFrame<N>...};
}

constexpr auto kCreators = Creators(std::make_index_sequence<std::size(kSections)>());

// Returns a reference to the stored pointer, so that installing can assign it and the finder can
// read it.
TVXReviewInterfaceItem::PageCreator (*&PreviousFinder())(const char*, const char*) {
    static TVXReviewInterfaceItem::PageCreator (*previous)(const char*, const char*) = nullptr;
    return previous;
}

TVXReviewInterfaceItem::PageCreator FindTextPageCreator(const char* creator, const char* textItem) {
    if (creator && textItem && std::strcmp(creator, "CreateTextPageFrame") == 0)
        if (auto found = TextSectionCreator(textItem)) return found;
    auto previous = PreviousFinder();
    return previous ? previous(creator, textItem) : nullptr;
}

} // namespace

const TTextSection* FindTextSection(const char* item) {
    if (!item) return nullptr;
    const std::string name = VXToUtf8(TVXString(item));
    for (const TTextSection& s : kSections)
        if (name == s.item) return &s;
    return nullptr;
}

TVXReviewInterfaceItem::PageCreator TextSectionCreator(const char* item) {
    const TTextSection* s = FindTextSection(item);
    return s ? kCreators[static_cast<size_t>(s - kSections)] : nullptr;
}

void InstallTextSectionFrames() {
    TMethodologyHooks& hooks = MethodologyHooks();
    // Installing twice must not store this finder as its own predecessor, or an unknown name would
    // recurse without end.
    if (hooks.FindPageCreator == &FindTextPageCreator) return;
    PreviousFinder() = hooks.FindPageCreator;
    hooks.FindPageCreator = &FindTextPageCreator;
}

const char* LawText(VyhlaskaCode code) {
    // The code itself is the index into the table, so the range test has to come before the
    // access.
    return code >= 1 && code <= 16 ? DecreeLawTexts[code] : nullptr;
}
