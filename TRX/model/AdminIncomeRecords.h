#pragma once
// Record classes of the administrative income method: a building's income part, the method's
// input, and their report and result records.

class TVXDataClass;

// Registers DC_VYNOSOVA_ADMIN, DC_VYNOSOVA, DC_VYNOSOVA_ADMIN_V and DC_VYNOSOVA_V in this order,
// after the rent rows and the linked items they list; a second call does nothing. They live until
// the program ends (destroyed in reverse order).
void RegisterAdminIncomeRecordClasses();

TVXDataClass* DC_VYNOSOVA_ADMIN();
TVXDataClass* DC_VYNOSOVA();
TVXDataClass* DC_VYNOSOVA_ADMIN_V();
TVXDataClass* DC_VYNOSOVA_V();
