/*
 * Builds the menu's table on first use and hands out the same vector afterwards. An entry's
 * constructor decides its kind: three texts make a group, a factory makes a list screen, a plain
 * function makes a command. IsGroup and IsListScreen read the kind back from which of the two
 * functions is set. No form is created while the table is built, since Screen only wraps the
 * creation in a function. ListScreenKeys filters the same table, so a changed key shows up there
 * without further work.
 */
#include "shell/menuentries.h"

#include "absentipe/frmAbsenTipe.h"
#include "admin/frmSysLog.h"
#include "admin/frmSystemID.h"
#include "admin/frmUser.h"
#include "admin/frmsys_Grid.h"
#include "admin/frmsys_objects.h"
#include "admin/frmsystem_variable.h"
#include "admin/frmuser_group_modules.h"
#include "admin/frmuser_job.h"
#include "attendance/attendancescreens.h"
#include "attendance/frmAbsenGen.h"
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

#include <QStringList>

namespace menuentries {

// Makes a group, with both functions left empty. QLatin1String takes the texts as Latin-1, one
// byte per character, so a caption with characters outside that set would come out garbled. In the
// initialiser list the name outside the brackets is the member, the one inside the argument.
MenuEntry::MenuEntry(const char* parent, const char* key, const char* caption)
    : parent(QLatin1String(parent)), key(QLatin1String(key)), caption(QLatin1String(caption))
{
}

// Makes a list screen entry. The group constructor fills the three texts; C++ allows no member
// initialisers beside a delegated constructor, so the factory is set in the body. The parameter
// hides the member of the same name, hence this->.
MenuEntry::MenuEntry(const char* parent, const char* key, const char* caption, ScreenFactory screen)
    : MenuEntry(parent, key, caption)
{
    this->screen = std::move(screen);
}

// Makes a command entry. The plain function pointer keeps the overloads apart: a function that
// returns nothing cannot become a ScreenFactory, and a ScreenFactory cannot become a function
// pointer, so a table line fits one constructor. A lambda with captures does not fit here. A null
// pointer would leave the command empty and the entry would count as a group.
MenuEntry::MenuEntry(const char* parent, const char* key, const char* caption, void (*command)())
    : MenuEntry(parent, key, caption)
{
    this->command = command;
}

// The reference stays valid until the program ends. A parent's line has to stand before its
// children's, as Master Data stands before Karyawan. Two keys differ by case alone: Perusahaan is
// a group, perusahaan a list screen, so lookups must not fold case. Captions may repeat:
// DaftarSlipGaji and LaporanSlipGaji both read "Daftar Slip Gaji", so the key identifies an entry,
// not the caption.
const std::vector<MenuEntry>& Entries()
{
    // Parent, key (the table's name for a list screen), caption, and what a click opens.
    static const std::vector<MenuEntry> entries = {
        {"", "a0", "DATA Verandil!"},
        {"a0", "Master Data", "Master Data"},
        {"Master Data", "Karyawan", "Karyawan"},
        {"Karyawan", "EmployeeMaster", "Employee Master", Screen<frmEmployeeMasterList>()},
        {"Karyawan", "employee_level", "Employee Level", Screen<frmemployee_levelList>()},
        {"Karyawan", "employee_status", "Employee Status", Screen<frmemployee_statusList>()},
        {"Karyawan", "employee_type", "Employee Type", Screen<frmemployee_typeList>()},
        {"Karyawan", "RiwayatJabatan", "Riwayat Jabatan", Screen<frmRiwayatJabatanList>()},
        {"Master Data", "Perusahaan", "Perusahaan"},
        {"Perusahaan", "bank", "Bank", Screen<frmbankList>()},
        {"Perusahaan", "Departments", "Departments", Screen<frmDepartmentsList>()},
        {"Perusahaan", "Division", "Division", Screen<frmDivisionList>()},
        {"Perusahaan", "jenis_potongan", "Jenis Potongan", Screen<frmjenis_potonganList>()},
        {"Perusahaan", "jenis_tunjangan", "Jenis Tunjangan", Screen<frmjenis_tunjanganList>()},
        {"Perusahaan", "Position", "Position", Screen<frmPositionList>()},
        {"Perusahaan", "LeavesCalendar", "Hari Libur Nasional", Screen<frmLeavesCalendarList>()},
        {"Master Data", "User", "User", Screen<frmUserList>()},
        {"Master Data", "user_job", "User Job", Screen<frmuser_jobList>()},
        {"Master Data", "Shift", "Shift", Screen<frmShiftList>()},
        {"a0", "Proses Transaksi", "Proses Transaksi"},
        {"Proses Transaksi", "PeriodID", "Daftar Periode", Screen<frmPeriodIDList>()},
        {"Proses Transaksi", "Paycheck", "Slip Gaji"},
        {"Paycheck", "GenerateSlipGaji", "Generate Slip Gaji", MenuGenerateSlipGaji},
        {"Paycheck", "DaftarSlipGaji", "Daftar Slip Gaji", MenuDaftarSlipGaji},
        {"Paycheck", "RinciPPh21", "Rincian Perhitungan PPH21", MenuRinciPph21},
        {"Proses Transaksi", "Absensi", "A b s e n s i"},
        {"Absensi", "ShiftEmployee", "Daftar Shift Karyawan", Screen<frmShiftEmployeeList>()},
        {"Absensi", "Leaves", "Daftar Cuti Karyawan", Screen<frmLeavesList>()},
        {"Absensi", "OverTime", "Daftar Over Time", Screen<frmOvertimeList>()},
        {"Absensi", "GenerateAbsensi", "Generate Data Absen", ShowGenerationWizard},
        {"Absensi", "TimeCardManager", "Daftar Absensi Karyawan", Screen<frmTimeCardManagerList>()},
        {"a0", "Master Setting", "Master Setting"},
        {"Master Setting", "PPH", "P P H", Screen<frmPPHList>()},
        {"Master Setting", "PTKP", "P T K P", Screen<frmPTKPList>()},
        {"Master Setting", "PeriodSC", "Periode SC", Screen<frmPeriodSCList>()},
        {"Master Data", "perusahaan", "Perusahaan", Screen<frmperusahaanList>()},
        {"Master Setting", "System", "System"},
        {"System", "sys_Grid", "Sys Grid", Screen<frmsys_GridList>()},
        {"System", "sys_objects", "Sys Objects", Screen<frmsys_objectsList>()},
        {"System", "SysLog", "Sys Log", Screen<frmSysLogList>()},
        {"System", "system_variable", "Sys Variable", Screen<frmsystem_variableList>()},
        {"System", "SystemID", "Sys ID", Screen<frmSystemIDList>()},
        {"System", "JenisKelamin", "Jenis Kelamin", Screen<frmJenisKelaminList>()},
        {"System", "AbsenTipe", "Absen Tipe", Screen<frmAbsenTipeList>()},
        {"System", "agama", "Agama", Screen<frmagamaList>()},
        {"System", "user_group_modules", "User Group Module", Screen<frmuser_group_modulesList>()},
        {"System", "statusPerkawinan", "Status Perkawinan", Screen<frmstatusPerkawinanList>()},
        {"System", "UMR", "U M R", Screen<frmUMRList>()},
        {"System", "TimeCardMaster", "Time Card Master", Screen<frmTimeCardMasterList>()},
        {"System", "TimeCardHeader", "Time Card Header", Screen<frmTimeCardHeaderList>()},
        {"System", "TimeCardDetail", "Time Card Detail", Screen<frmTimeCardDetailList>()},
        {"System", "Absen", "Absensi", Screen<frmAbsenList>()},
        {"System", "Employee", "Employee", Screen<frmEmployeeList>()},
        {"a0", "Laporan", "Laporan"},
        {"Laporan", "DaftarKaryawan", "Daftar Karyawan", ReportDaftarKaryawan},
        {"Laporan", "DaftarAbsensi", "Daftar Absensi", ReportDaftarAbsensi},
        {"Laporan", "LaporanSlipGaji", "Daftar Slip Gaji", ReportLaporanSlipGaji},
        {"Laporan", "CetakSlipGaji", "Cetak Slip Gaji", MenuCetakSlipGaji},
    };
    return entries;
}

// Groups and commands are left out. The result follows the table's lines, from EmployeeMaster to
// Employee.
QStringList ListScreenKeys()
{
    QStringList keys;
    for (const MenuEntry& e : Entries())
        if (e.IsListScreen())
            keys << e.key;
    return keys;
}

} // namespace menuentries
