#pragma once
// Price corrections of the land market methods: a chain of named steps (add, subtract, multiply,
// divide, set) applied to a computed price, and its check.

#include "VXBasic.h"

class TVXConsistList;
class TVXDataObject;

// The multiplication and division signs that generated text uses (cp1250 characters); the report
// generator sets them, "x" and the division sign 0xF7 until it does.
struct TReportOperatorSigns {
    char Multiply = 'x';
    char Divide = '\xF7';
};
TReportOperatorSigns& ReportOperatorSigns();

const SelItem* KorekceOperatorItems();

// Applies the steps of the correction record ("DC KOREKCE CENY") to the price: writes the price
// before them into "Korekce V cena" and each step's "Mezivysledek" and "Op_str". A clear
// "Is_korekce" returns the price untouched. A value not given, or a division by 0, makes the price
// not given (NaN) until a step sets one.
double ApplyKorekce(TVXDataObject* record, double price);
int CheckKorekce(TVXDataObject* record, TVXConsistList& list);

// The two correction records belong to the market land records; registering them again does nothing.
void RegisterKorekce();
void UnregisterKorekce();
