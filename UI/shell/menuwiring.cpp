#include "shell/menudispatch.h"

#include "absentipe/frmAbsenTipe.h"
#include "kit/report/blaporan.h"

// The screens and commands of the menu tree, one line each, as they join the program.
// Keys are the node keys of the tree (exact case).

namespace menudispatch {

void WireMenuCommands()
{
    static bool wired = false;
    if (wired)
        return;
    wired = true;

    // list screens
    RegisterListScreen<frmAbsenTipeList>(QStringLiteral("AbsenTipe"));

    // commands
    RegisterCommand(QStringLiteral("DaftarKaryawan"), ReportDaftarKaryawan);
    RegisterCommand(QStringLiteral("DaftarAbsensi"), ReportDaftarAbsensi);
    RegisterCommand(QStringLiteral("LaporanSlipGaji"), ReportLaporanSlipGaji);
}

} // namespace menudispatch
