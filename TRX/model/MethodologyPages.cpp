/*
 * Converts rows of UTF-8 page tables into the page items of a methodology. Each item is filled
 * completely, including its icon, before it is appended, so the methodology holds finished pages
 * only. The page creators come from the hooks, which therefore have to be installed before the
 * pages are built.
 */
#include "MethodologyPages.h"

#include "Catalogue.h"
#include "MethodologyCallbacks.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXString.h"

#include <iterator>

void AddPages(TVXMReview* m, const TPageRow* rows, size_t count) {
    const TMethodologyHooks& hooks = MethodologyHooks();
    for (size_t i = 0; i < count; ++i) {
        const TPageRow& row = rows[i];
        auto* item = new TVXReviewInterfaceItem;
        // The converted text is kept in a local because the hook receives a bare pointer into it;
        // a row without a text item passes null instead.
        const TVXString text = row.textItem ? Utf8ToVX(row.textItem) : TVXString();
        // Without the hook the item keeps the creator its constructor gave it, and the page is
        // still listed.
        if (hooks.FindPageCreator)
            item->Creator = hooks.FindPageCreator(row.creator, row.textItem ? text.c_str() : nullptr);
        item->Caption = Utf8ToVX(row.caption);
        if (row.dataPath) item->DataPath = Utf8ToVX(row.dataPath);
        const TVXString icon = GetExeDir() + "Graphics/" + Utf8ToVX(row.iconFile);
        // Until the push_back below nobody else owns the item, so it is deleted here before the
        // exception leaves.
        if (!item->Icon->LoadFromFile(icon)) {
            delete item;
            // The pages before it stay: the methodology is kept as far as it was built.
            throw EVXException("Nelze načíst ikonu "_vx + icon);
        }
        item->Id = row.id;
        item->FrameParam1 = row.firstParam;
        item->FrameParam2 = row.secondParam;
        m->InterfaceItems.push_back(item);
    }
}

void AddDecreePages(TVXMReview* m) {
    // The row order is the page order, and the ids do not follow it. Rows that edit a text name
    // the text item separately from the caption: page 2 is shown as "Úvod" but edits "Titulní
    // strana", page 6 is shown as "Závěr" but edits "Závěrečný text". Page 7 alone narrows its
    // data path; the others work on the whole record.
    static const TPageRow rows[] = {
        {1, "Titulní strana", nullptr, "TitulniStrana.ico", "CreateTitlePageFrame"},
        {14, "Poloha nemovitosti", nullptr, "Poloha.ico", "CreateLocationFrame"},
        {2, "Úvod", nullptr, "TitulniStrana.ico", "CreateTextPageFrame", "Titulní strana"},
        {24, "Znalecký úkol", nullptr, "TitulniStrana.ico", "CreateTextPageFrame", "Znalecký úkol"},
        {25, "Účel posudku", nullptr, "TitulniStrana.ico", "CreateTextPageFrame", "Účel posudku"},
        {23, "O ceně", nullptr, "TitulniStrana.ico", "CreateTextPageFrame", "O ceně"},
        {3, "Nález", nullptr, "Nalez.ico", "CreateTextPageFrame", "Nález"},
        {27, "Vlastnické údaje", nullptr, "Nalez.ico", "CreateTextPageFrame", "Vlastnické údaje"},
        {28, "Dokumentace", nullptr, "Nalez.ico", "CreateTextPageFrame", "Dokumentace"},
        {29, "Celkový popis", nullptr, "Nalez.ico", "CreateTextPageFrame", "Celkový popis"},
        {5, "Ocenění", nullptr, "Stavba.ico", "CreateValuationFrame"},
        {6, "Závěr", nullptr, "Zaver.ico", "CreateTextPageFrame", "Závěrečný text"},
        {7, "Podklady a přílohy", "Podklady", "Podklady.ico", "CreateAttachmentsFrame"},
        {30, "Seznam příloh", nullptr, "Zaver.ico", "CreateTextPageFrame", "Seznam příloh"},
    };
    AddPages(m, rows, std::size(rows));
}
