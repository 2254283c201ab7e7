#pragma once
// Module BSlipGaji: the four commands of the payroll menu entries.
//   "GenerateSlipGaji"  MenuGenerateSlipGaji  pick a pay period, run the payroll for it
//   "DaftarSlipGaji"    MenuDaftarSlipGaji    the pay-check list screen (one instance)
//   "RinciPPh21"        MenuRinciPph21        the PPh 21 worksheet (one instance)
//   "CetakSlipGaji"     MenuCetakSlipGaji     pick a department and a pay period, preview
//                                             the department's pay slips of that period

void MenuGenerateSlipGaji();
void MenuDaftarSlipGaji();
void MenuRinciPph21();
void MenuCetakSlipGaji();
