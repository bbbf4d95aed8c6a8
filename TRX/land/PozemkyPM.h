#pragma once
// Land valued by comparison with comparable plots ("Pozemky PM", object kind 202): the average
// adjusted unit price of the comparables as a guide, each valued plot priced for the current and
// the future state (a unit takes its co-ownership share), and the other structures on the land
// valued at cost with wear and degree of completion.

#include <cstdint>

struct CalcInfo;
class TVXConsistList;
class TVXDataClassObject;
class TVXForm;
class TVXFrame;
class TVXMethod;
class TVXReview;

// The frames of the market land methods come from the widget layer; frameParam is what the frame
// creator stores as the object window's frame parameter. While a hook is unset no frame is made.
using TMarketLandFrameCreator = TVXFrame* (*)(TVXMethod* method, TVXForm* objectWindow, uint8_t frameParam);
struct TMarketLandFrameHooks {
    TMarketLandFrameCreator PozemkyPM = nullptr;
    TMarketLandFrameCreator PozemkyTP = nullptr;
    TMarketLandFrameCreator PozemkyIM = nullptr;
    TMarketLandFrameCreator PozemkyCM = nullptr;
    TMarketLandFrameCreator PozemkySIM = nullptr;
};
TMarketLandFrameHooks& MarketLandFrameHooks();

// The method has no check of its own: adds nothing, answers false.
bool CheckPozemkyPM(TVXMethod* method, TVXConsistList& list);
// The frame through the hook, with the variant's bank-edition flag (0) as the frame parameter.
TVXFrame* CreatePozemkyPMFrame(TVXMethod* method, TVXForm* objectWindow);
// Prices the plots; writes the input's totals, the plots' and structures' prices, the result
// record (when given), the appraisal's "Plocha pozemku" and "Cena pozemku" and the price record;
// returns the price rounded to hundredths. The adjustment chain is never applied here.
double CalcPozemkyPM(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result);
// The first valuation of object kind 210 of the objects of the section "SG_OBJEKTY"; null when none.
TVXMethod* FindKind210Valuation(TVXReview* review);

// Registers the market land records (once) and completes the kind "Pozemky PM"; a repeated call
// completes it again.
void RegisterPozemkyPM();
// Gives the kind back its declared operations; the records stay registered.
void UnregisterPozemkyPM();
