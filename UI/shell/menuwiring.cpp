/*
 * Registers the menu's list screens and commands with the dispatch, one call per node. Each call
 * pairs a node key with a screen class or a function, and Dispatch later finds the action by that
 * key. Group nodes such as Master Data or Laporan have no call here, so a click on them finds
 * nothing registered. The keys are the same as those of the screens and commands in the table of
 * menuentries.cpp; a key changed on one side has to be changed on the other.
 */
#include "shell/menudispatch.h"

#include "absentipe/frmAbsenTipe.h"
#include "attendance/attendancescreens.h"
#include "attendance/frmAbsenGen.h"
#include "admin/frmSysLog.h"
#include "admin/frmSystemID.h"
#include "admin/frmUser.h"
#include "admin/frmsys_Grid.h"
#include "admin/frmsys_objects.h"
#include "admin/frmsystem_variable.h"
#include "admin/frmuser_group_modules.h"
#include "admin/frmuser_job.h"
#include "codes/frmDepartments.h"
#include "codes/frmDivision.h"
#include "codes/frmJenisKelamin.h"
#include "codes/frmPosition.h"
#include "codes/frmagama.h"
#include "codes/frmbank.h"
#include "codes/frmemployee_level.h"
#include "codes/frmemployee_status.h"
#include "codes/frmemployee_type.h"
#include "codes/frmstatusPerkawinan.h"
#include "employee/frmEmployee.h"
#include "employee/frmEmployeeMaster.h"
#include "employee/frmRiwayatJabatan.h"
#include "kit/report/blaporan.h"
#include "payroll/bslipgaji.h"
#include "payrollcodes/frmPPH.h"
#include "payrollcodes/frmPTKP.h"
#include "payrollcodes/frmPeriodID.h"
#include "payrollcodes/frmPeriodSC.h"
#include "payrollcodes/frmUMR.h"
#include "payrollcodes/frmjenis_potongan.h"
#include "payrollcodes/frmjenis_tunjangan.h"
#include "payrollcodes/frmperusahaan.h"

// The screens and commands of the menu tree, one line each, as they join the program.
// Keys are the node keys of the tree (exact case).

namespace menudispatch {

// Has to run before the first Dispatch, which returns false for a key not yet registered. Later
// calls return at once, so an action registered elsewhere in the meantime under one of these keys
// is not overwritten.
void WireMenuCommands()
{
    static bool wired = false;
    if (wired)
        return;
    // Set ahead of the registrations, so a call arriving while they run does not start them over.
    wired = true;

    // list screens
    RegisterListScreen<frmAbsenTipeList>(QStringLiteral("AbsenTipe"));
    // Case counts in the lookup: agama finds this screen, Agama finds nothing.
    RegisterListScreen<frmagamaList>(QStringLiteral("agama"));
    RegisterListScreen<frmbankList>(QStringLiteral("bank"));
    RegisterListScreen<frmDepartmentsList>(QStringLiteral("Departments"));
    RegisterListScreen<frmDivisionList>(QStringLiteral("Division"));
    RegisterListScreen<frmemployee_levelList>(QStringLiteral("employee_level"));
    RegisterListScreen<frmemployee_statusList>(QStringLiteral("employee_status"));
    RegisterListScreen<frmemployee_typeList>(QStringLiteral("employee_type"));
    RegisterListScreen<frmJenisKelaminList>(QStringLiteral("JenisKelamin"));
    RegisterListScreen<frmPositionList>(QStringLiteral("Position"));
    RegisterListScreen<frmstatusPerkawinanList>(QStringLiteral("statusPerkawinan"));
    RegisterListScreen<frmjenis_potonganList>(QStringLiteral("jenis_potongan"));
    RegisterListScreen<frmjenis_tunjanganList>(QStringLiteral("jenis_tunjangan"));
    // With a small p. Perusahaan with a capital is a group in the tree and stays unregistered.
    RegisterListScreen<frmperusahaanList>(QStringLiteral("perusahaan"));
    RegisterListScreen<frmPeriodIDList>(QStringLiteral("PeriodID"));
    RegisterListScreen<frmEmployeeList>(QStringLiteral("Employee"));
    RegisterListScreen<frmEmployeeMasterList>(QStringLiteral("EmployeeMaster"));
    RegisterListScreen<frmRiwayatJabatanList>(QStringLiteral("RiwayatJabatan"));
    RegisterListScreen<frmShiftList>(QStringLiteral("Shift"));
    RegisterListScreen<frmLeavesCalendarList>(QStringLiteral("LeavesCalendar"));
    RegisterListScreen<frmShiftEmployeeList>(QStringLiteral("ShiftEmployee"));
    RegisterListScreen<frmLeavesList>(QStringLiteral("Leaves"));
    // The key is spelled with a capital T although the class name is not; the tree's spelling
    // decides.
    RegisterListScreen<frmOvertimeList>(QStringLiteral("OverTime"));
    RegisterListScreen<frmTimeCardManagerList>(QStringLiteral("TimeCardManager"));
    RegisterListScreen<frmTimeCardMasterList>(QStringLiteral("TimeCardMaster"));
    RegisterListScreen<frmTimeCardHeaderList>(QStringLiteral("TimeCardHeader"));
    RegisterListScreen<frmTimeCardDetailList>(QStringLiteral("TimeCardDetail"));
    RegisterListScreen<frmAbsenList>(QStringLiteral("Absen"));
    RegisterListScreen<frmPeriodSCList>(QStringLiteral("PeriodSC"));
    RegisterListScreen<frmPPHList>(QStringLiteral("PPH"));
    RegisterListScreen<frmPTKPList>(QStringLiteral("PTKP"));
    RegisterListScreen<frmUMRList>(QStringLiteral("UMR"));
    RegisterListScreen<frmSysLogList>(QStringLiteral("SysLog"));
    RegisterListScreen<frmsys_GridList>(QStringLiteral("sys_Grid"));
    RegisterListScreen<frmsys_objectsList>(QStringLiteral("sys_objects"));
    RegisterListScreen<frmsystem_variableList>(QStringLiteral("system_variable"));
    RegisterListScreen<frmSystemIDList>(QStringLiteral("SystemID"));
    RegisterListScreen<frmUserList>(QStringLiteral("User"));
    RegisterListScreen<frmuser_group_modulesList>(QStringLiteral("user_group_modules"));
    RegisterListScreen<frmuser_jobList>(QStringLiteral("user_job"));

    // commands
    RegisterCommand(QStringLiteral("GenerateAbsensi"), ShowGenerationWizard);
    // Commands keep no instance. A click calls the function again, provided the earlier run under
    // the same key has ended.
    RegisterCommand(QStringLiteral("DaftarKaryawan"), ReportDaftarKaryawan);
    RegisterCommand(QStringLiteral("DaftarAbsensi"), ReportDaftarAbsensi);
    // A different node from DaftarSlipGaji below, though both carry the same caption in the tree;
    // swapping the two keys would not be noticed by looking at the menu.
    RegisterCommand(QStringLiteral("LaporanSlipGaji"), ReportLaporanSlipGaji);
    RegisterCommand(QStringLiteral("GenerateSlipGaji"), MenuGenerateSlipGaji);
    RegisterCommand(QStringLiteral("DaftarSlipGaji"), MenuDaftarSlipGaji);
    // The key is written PPh, the function Pph.
    RegisterCommand(QStringLiteral("RinciPPh21"), MenuRinciPph21);
    RegisterCommand(QStringLiteral("CetakSlipGaji"), MenuCetakSlipGaji);
}

} // namespace menudispatch
