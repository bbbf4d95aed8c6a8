#pragma once
// The program's vocabulary of report templates: the conditions ("if("), functions ("func(") and
// loops ("for(") that the templates of every methodology call by name, registered with the main
// window's report generator at start-up.

#include "DataStack.h"
#include "VXString.h"

#include <cstdint>

class TVXDataClassObject;
class TVXDataObject;
class TVXMethod;
class TVXObject;
class TVXReporter;

// Registers every name in the program's order and sets the index mask; null does nothing.
void RegisterReportFunctions(TVXReporter* reporter);
// The mask of the index fields: one level "A.", two levels only the second as "a)".
constexpr const char* kReportIndexMask = "An .a .)1 ))";

// The first method (or the object itself) of the first valued object of the appraisal's bundle
// whose section has the grid key; "Is used" is not looked at. Null without "Posudek".
TVXMethod* FindFirstSectionMethod(const char* bundle, const char* gridKey, TDataStack* stack);
TVXObject* FindFirstSectionObject(const char* bundle, const char* gridKey, TDataStack* stack);

// The state selection of the templates: the bundle of valued objects and the units overview that
// the state-dependent functions read ("Objects" / "Přehled jednotek" for the current state).
struct TReportStateSelection {
    TVXString CurrentObjectsBundle;
    TVXString CurrentUnitsOverview;
};
TReportStateSelection& ReportStateSelection();
void ResetReportStateSelection();

// The records that functions make for one call belong to the report run: they stay until the run
// has cleared its data stack and then releases them here.
TVXDataObject* KeepForReportRun(TVXDataClassObject* record);
void ReleaseReportRunRecords();
uint32_t ReportRunRecordCount();

// Computations of the land and income subsystems that the item functions call; the subsystems
// that own them fill the entries at start-up. An unset entry makes its function answer nothing.
using TGrowthCalc = TVXDataClassObject* (*)(TVXDataObject* entry, uint8_t decree);
using TFruitCalc = void (*)(TVXDataObject* entry, uint8_t decree, TVXDataClassObject* result);
struct TReportPluginHooks {
    TGrowthCalc CalcChmelnice = nullptr;
    TGrowthCalc CalcVinice = nullptr;
    TGrowthCalc CalcOkrasne = nullptr;
    TGrowthCalc CalcLesni = nullptr;
    TGrowthCalc CalcMaleLesni = nullptr;
    TFruitCalc CalcOvocne = nullptr;
    TFruitCalc CalcOvocne5 = nullptr;
    TFruitCalc CalcOvocneExt = nullptr;
    // The nested price-correction record "Korekce" of a method's input.
    TVXDataObject* (*GetKorekce)(TVXDataObject* input) = nullptr;
    // A new report-data record of the administrative income method.
    TVXDataClassObject* (*PrepareVynosAdminReportData)(TVXDataObject* input, uint8_t decree) = nullptr;
};
TReportPluginHooks& ReportPluginHooks();
// Fills every entry with the land, decree and income computations; app/ calls it at start-up.
void InstallReportPlugins();

// The eight loops over parts, sections, objects and methods.
void* PartForFce(TForFceMode mode, TForItem* loop, const char* name, uint8_t& type, TDataStack* stack);
void* SectionForFce(TForFceMode mode, TForItem* loop, const char* name, uint8_t& type, TDataStack* stack);
void* SectionPudaForFce(TForFceMode mode, TForItem* loop, const char* name, uint8_t& type, TDataStack* stack);
void* SectionFForFce(TForFceMode mode, TForItem* loop, const char* name, uint8_t& type, TDataStack* stack);
void* ObjectForFce(TForFceMode mode, TForItem* loop, const char* name, uint8_t& type, TDataStack* stack);
void* ObjectFForFce(TForFceMode mode, TForItem* loop, const char* name, uint8_t& type, TDataStack* stack);
void* MethodForFce(TForFceMode mode, TForItem* loop, const char* name, uint8_t& type, TDataStack* stack);
// The record that stands for all parts of the appraisal in the part loop ("Id" 43981).
TVXDataObject* PseudoPartRecord();

// The data-stack look-ups the plug-ins share.
class TVXReview;
TVXReview* StackReview(TDataStack* stack);
TVXObject* StackObject(TDataStack* stack);
TVXMethod* StackMethod(TDataStack* stack);
class TVXList;
class TVXMSection;
TVXMSection* StackSection(TDataStack* stack);
// The nearest record, list or Double of the name; null or false when no entry answers it.
TVXDataObject* StackRecord(TDataStack* stack, const char* name);
TVXList* StackList(TDataStack* stack, const char* name);
bool StackDouble(TDataStack* stack, const char* name, double& value);
