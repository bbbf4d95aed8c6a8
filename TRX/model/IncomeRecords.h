#pragma once
// Record classes of the income methods that an appraisal's own record nests: the rent row, the rent
// analysis by kind of space, and the market income method's input with its two result classes.

class TVXDataClass;

// Registers DC_VYNOS_ITEM, DC_ANALYZA, then DC_VYNOSOVA_TRH, DC_VYNOSOVA_TRH_V and
// DC_VYNOSOVA_TRH_BUZ_V (after the units-overview classes, whose coefficient rows it lists); a
// second call does nothing. They live until the program ends (destroyed in reverse order).
void RegisterIncomeRecordClasses();

TVXDataClass* DC_VYNOS_ITEM();
TVXDataClass* DC_ANALYZA();
TVXDataClass* DC_VYNOSOVA_TRH();
TVXDataClass* DC_VYNOSOVA_TRH_V();
TVXDataClass* DC_VYNOSOVA_TRH_BUZ_V();
