#pragma once
// The construction-progress protocols of a bank appraisal ("Protokoly" of its record): a new
// protocol from the appraisal's building valuation (or the default elements) with the collateral
// values of both states, the prices at the inspection date, the buildings taken over from the
// valued objects, the take-over of the previous protocol, and the texts of the list's lines.

#include "VXString.h"

#include <QString>

#include <cstdint>

class TVXDataObject;
class TVXMethod;
class TVXReview;

// One of the 23 elements of a building used when the appraisal has no building valuation.
struct TProtocolElement {
    uint8_t code;
    double share;
    const char* name; // UTF-8
};
// The table, ended by a row with a null name; the shares add up to 100.
const TProtocolElement* DefaultConstructionElements();

// The first method of an object of the section "SG_OBJEKTY" valued as a building (cost value by
// price indicators or a building kind of the decree); null when there is none.
TVXMethod* FindProtocolCostMethod(TVXReview* review);

// Fills a new protocol from the appraisal: the elements of its building valuation (the default
// elements without one), the completion computed from them, and the prices of both states.
void FillNewProtocol(TVXReview* review, TVXDataObject* protocol);

// The prices at the inspection date for the completion (percent): the building's part of its
// price after completion, the property's price with the land.
void ApplyInspectionPrices(TVXDataObject* protocol, double completion);
// "Obvyklá cena" = building + land at the inspection date.
void SumProtocolPrice(TVXDataObject* protocol);

// The buildings list "Stavby" anew from the valued objects of the section "SG_OBJEKTY", their
// element rows from the building valuation or the unfinished-building adjustment.
void TransferProtocolBuildings(TVXReview* review, TVXDataObject* protocol);

// The protocol before this one in the appraisal's list, null for the first or one not listed.
TVXDataObject* PreviousProtocol(TVXReview* review, TVXDataObject* protocol);
// Everything of the previous protocol copied into this one but its own number and date of
// issue; false, with nothing changed, when there is none.
bool TakeOverPreviousProtocol(TVXReview* review, TVXDataObject* protocol);

// The texts of a line of the list: "1.", "2." …; the usual price with 2 decimals after rounding to
// 8 significant digits (exponent notation beyond 8 integer digits), the locale's separator, " Kč".
QString ProtocolLineCaption(int position);
QString ProtocolLinePrice(double price);
