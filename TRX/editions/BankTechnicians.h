#pragma once
// The mortgage bank's list of its technicians (a code from 1000 upwards and a name per row). The
// list is data of the bank's edition: until that edition supplies it, it is empty.

#include "CodeTables.h"

const TCodeTable& BankTechnicians();
// The edition hands its list over here.
void SetBankTechnicians(TCodeTable table);
