#pragma once
// The operations that the methodology builders store in their methodologies: the report-window
// creator, the page rules, the total price and the moving of pond objects between sections.

#include "Catalogue.h"

#include <cstdint>

class TVXConsistList;
class TVXDataClassObject;
class TVXForm;
class TVXMReview;
class TVXReview;

// What the windowed tiers and the options tree supply; each may be left unset (tests, tools).
struct TMethodologyHooks {
    // The option "Vzhled" of the options section Program (0 "Tamvaronix", 1 "TAM3000"), read at
    // every call; unset reads 0.
    uint8_t (*ReadAppearance)() = nullptr;
    // The report-window appearance as start-up copied it from the option: 0 side bar, else tabs.
    uint8_t StartupAppearance = 0;
    // Hands the appraisal and its record to the next report window and creates it, with the pages
    // as tabs or in a side bar.
    TVXForm* (*CreateReportWindow)(TVXReview* review, bool tabs) = nullptr;
    // Rebuilds the window's list of pages with the first page selected.
    void (*RebuildPages)(TVXForm* window) = nullptr;
    // Rebuilds the window's list of pages without opening one; the open page stays unless the
    // list no longer holds it, then the first page opens.
    void (*RefillPages)(TVXForm* window) = nullptr;
    // The page creator of that name ("CreateTitlePageFrame"); for "CreateTextPageFrame" the one
    // of the text item (cp1250) it edits. Asked while the catalogue is built.
    TVXReviewInterfaceItem::PageCreator (*FindPageCreator)(const char* creator,
                                                           const char* textItem) = nullptr;
    // The bank editions' total price with its result record, and their check of the appraisal.
    TVXMReview::TotalPriceProc BuildBankValuationResult = nullptr;
    TVXMReview::CheckProc CheckBankReviewHeader = nullptr;
    // The bank editions' pages of an appraisal by its stored property type, building state and
    // ownership sheets: which are listed, their titles and parameters, and the income variants.
    void (*UpdateBankPages)(TVXReview* review) = nullptr;
    // The appraisal of the report window that the main window's active child window belongs to;
    // null when there is none (new agricultural plots take their unit price from it).
    TVXReview* (*ActiveReportReview)() = nullptr;
};
TMethodologyHooks& MethodologyHooks();

// The report-window creator of every methodology: the window (null while no window tier installed
// its hooks), after the appraisal's pages were updated.
TVXForm* CreateReportWindowOfMethodology(TVXReview* review);

// The pages of the decree methodologies: either "Úvod" and "Nález" (2, 3) or the detailed pages
// (23, 24, 25, 27 to 30), by bit 0 of "Status" and the option "Vzhled". The value is not used.
void UpdateDecreeInterfaceItems(TVXReview* review, uint32_t value);
// The side bar's rule for the page 13 of a methodology 768: shown while "Typ odhadu" is 0.
void UpdateValuationTypeItem(TVXReview* review, TVXReviewInterfaceItem* item);
// Sets "Is old RTXT mode" and "Is casti", then adds the prices of the objects of "Objects" whose
// check reports no error; the sum is also the appraisal's "Cena odhadu", which its report and the
// status bar print. The record pointer is left alone.
double SumObjectPrices(TVXReview* review, TVXDataClassObject** record);
// The savings-bank and chamber total price and check, through the bank editions' hooks: without
// them the price is not given and the check finds nothing.
double BankValuationResult(TVXReview* review, TVXDataClassObject** record);
bool BankReviewHeaderCheck(TVXReview* review, TVXConsistList& list);
// The savings-bank and chamber pages through the bank editions' hook; without it they stay as the
// methodology made them. The value is not used.
void UpdateBankInterfaceItems(TVXReview* review, uint32_t value);
// Rebuilds the page list of the appraisal's report window without opening a page; nothing without
// a window.
void RefillReportWindowPages(TVXReview* review);
// Moves pond objects into the ponds section when an appraisal comes from a decree with code 13
// or later to one up to 12, and back into the objects section the other way.
void ResectionPondObjects(TVXReview* review, TVXMReview* previous);
