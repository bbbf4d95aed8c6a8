#pragma once
// The ten record classes of the savings bank's report tables, registered after the template
// records (TemplateRecords.h) and destroyed before them.

void RegisterBankTableClasses();
void UnregisterBankTableClasses();
