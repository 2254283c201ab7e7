// Module Global: start-up, and the kit's ways to the main window.

#include "shell/global.h"

#include "ado/connection.h"
#include "automation/factory.h"
#include "PricedDays.h"
#include "cardstore.h"
#include "kit/base/connection.h"
#include "kit/base/errors.h"
#include "kit/base/frame.h"
#include "kit/grid/GridShell.h"
#include "kit/progbar/cprogbar32.h"
#include "kit/progbar/eventpace.h"
#include "kit/toolbar/ctoolbar.h"
#include "shell/frmmain.h"
#include "shell/filecheck.h"
#include "shell/frmsplash.h"
#include "shell/statusbar.h"
#include "ui/msgbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <optional>

namespace {
QString& ProgramFolderOverride()
{
    static QString folder;
    return folder;
}

// The days an upgrade of the file queued, priced as the main window shows the work: the
// status text and the bar move after each batch and the event loop runs by elapsed time
// (no transaction is open then); days of a period another program's run holds wait for it
// while the window goes on taking clicks. Closing the main window, or asking it to close
// while the save that queued the days goes on (frmMain::PricingShown), stops the pricing at
// its next batch: the days not yet written stay queued for the next start. An error ends it
// with what was written kept; its words are given back in `failed`. The triggers that keep
// the paid periods' verdicts are made whole first, their words given back in `mended`.
cardstore::UpgradePricing PriceUpgradedDaysShown(ado::Connection& db, QString& failed, QString& mended)
{
    const frmMain::PricingShown shown(gMainForm);
    const auto open = [] { return gMainForm && gMainForm->isVisible() && !gMainForm->CloseAsked(); };
    // Shown once there is work: a start with nothing queued shows nothing.
    std::optional<CProgBar32> bar;
    const auto status = [&bar](const QString& text) {
        if (!bar) {
            bar.emplace();
            ShowStatusProgress(*bar);
        }
        if (gMainForm)
            gMainForm->SetStatus(text);
    };
    cardstore::PricingPace pace;
    pace.step = [&](int done, int total) {
        status(QStringLiteral("Menghitung ulang kartu absen: %1 dari %2 hari...")
                   .arg(done)
                   .arg(total));
        bar->SetProgBarPos(qint16(qint64(done) * 100 / qMax(total, 1)));
        bar->PaceEvents();
        return open();
    };
    // A reach a save kept whole read a few days a step: the window takes its events once a step has
    // gone on for a moment (the save has just let them through), then at the bar's pace.
    QElapsedTimer expanding;
    pace.going = [&] {
        status(QStringLiteral("Menyiapkan kartu absen yang perlu dihitung ulang..."));
        if (!expanding.isValid()) {
            expanding.start();
        } else if (expanding.elapsed() >= EventPace::RepaintIntervalMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            expanding.start();
        }
        return open();
    };
    pace.wait = [&](const QString& why) {
        status(QStringLiteral("Menunggu untuk menghitung ulang kartu absen: ") + why);
        QEventLoop moment;
        QTimer::singleShot(250, &moment, &QEventLoop::quit);
        moment.exec();
        return open();
    };
    cardstore::UpgradePricing priced;
    try {
        priced = cardstore::PriceUpgradedDays(db, pace);
        // Whether each pay period is wholly paid, found once where it is not kept yet, on
        // the triggers that keep it made whole.
        mended = cardstore::MendPaidVerdictTriggers(db);
        cardstore::KeepPaidVerdicts(db, [&](int done, int total) {
            status(QStringLiteral("Memeriksa periode yang sudah dibayar: %1 dari %2...").arg(done).arg(total));
            bar->SetProgBarPos(qint16(qint64(done) * 100 / qMax(total, 1)));
            bar->PaceEvents();
            return open();
        });
    } catch (...) {
        failed = ErrorOf(std::current_exception()).description;
    }
    if (bar && gMainForm)
        gMainForm->SetStatus(QString());
    return priced;
}

// The days a save of a record the rule reads queued (more than a moment's work), priced once
// the save is over as the start prices an upgrade's, the main window showing the work; what
// is left, stale or could not be worked out is told with the save.
QString PriceSavedDays()
{
    if (!gConnect || !gConnect->IsConnected())
        return QString();
    QString failed, mended;
    const cardstore::UpgradePricing priced = PriceUpgradedDaysShown(*gConnect->ConnnectionObject(), failed, mended);
    QStringList words = priced.told;
    if (!mended.isEmpty())
        words << mended;
    for (const QString& problem : priced.problems)
        words << problem + QStringLiteral("; kartu tidak dihitung ulang");
    if (priced.left > 0 || !failed.isEmpty())
        words << QStringLiteral("%1 hari kartu absen belum dihitung ulang%2. Hari itu dihitung ulang saat Salvora dibuka "
                                "lagi; generate slip gaji periodenya menunggu sampai selesai.")
                     .arg(priced.left > 0 ? QString::number(priced.left) : QStringLiteral("Sebagian"),
                          !failed.isEmpty()              ? QStringLiteral(": ") + failed
                          : priced.leftWhy.isEmpty() ? QString()
                                                     : QStringLiteral(": ") + priced.leftWhy);
    return words.join(QLatin1Char('\n'));
}

// The judging a save of a record the rule reads needs before its transaction, shown as the
// start's: the bar and the words once there is a period to judge, the window's events taken
// at the bar's pace, a period at a time.
QString JudgingShown(const std::function<QString(const priceddays::JudgeStep&)>& judge)
{
    const frmMain::PricingShown shown(gMainForm);
    std::optional<CProgBar32> bar;
    const QString note = judge([&bar](int done, int total) {
        if (total == 0) {
            // Nothing counted yet: the window's events taken, nothing shown.
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            return true;
        }
        if (!bar) {
            bar.emplace();
            ShowStatusProgress(*bar);
        }
        if (gMainForm)
            gMainForm->SetStatus(QStringLiteral("Memeriksa periode yang sudah dibayar: %1 dari %2...").arg(done).arg(total));
        bar->SetProgBarPos(qint16(qint64(done) * 100 / qMax(total, 1)));
        bar->PaceEvents();
        return true;
    });
    if (bar && gMainForm)
        gMainForm->SetStatus(QString());
    return note;
}

// Set once this program is loaded: the records' saves leave it their queued days and the
// judging before them.
const bool savedDaysPriced = [] {
    priceddays::SetQueuePricing(PriceSavedDays);
    priceddays::SetJudgingShown(JudgingShown);
    return true;
}();

// After an upgrade of the file to the newest layout, whichever program made it: the days it
// gave their employee's NIP priced again, then the cards the upgrade could not give their
// employee's id (that id was taken on their sheet), the pay checks it could not give their
// employee's NIP (he has another of the period), those days' cards that could not be worked
// out, the other rows it found wrong (an overtime line without its times, a second plan row
// of a day) and the paid pay checks the priced days no longer match, named once with what to
// do, and then cleared from the file.
void TellMisnamedCards()
{
    if (!gConnect || !gConnect->IsConnected())
        return;
    const std::shared_ptr<ado::Connection> connection = gConnect->ConnnectionObject();
    // The days whose cards, overtime lines or plan rows the upgrade gave their employee's NIP
    // are paid as they now read; a card that cannot be worked out is named with the notice.
    QString failed, mended;
    const cardstore::UpgradePricing priced = PriceUpgradedDaysShown(*connection, failed, mended);
    if (!gMainForm || !gMainForm->isVisible() || gMainForm->CloseAsked())
        return;   // closed meanwhile: the next start tells it all
    const cardstore::UpgradeNotice notice = cardstore::ReadUpgradeNotice(*connection);
    const QStringList& cards = notice.cards;
    const QStringList& unpriced = priced.problems;
    const QString backup = notice.backup.isEmpty() ? connection->UpgradeBackup() : notice.backup;
    if (cards.isEmpty() && unpriced.isEmpty() && notice.notes.isEmpty() && notice.payChecks.isEmpty()
        && priced.told.isEmpty() && priced.left == 0 && failed.isEmpty() && mended.isEmpty()) {
        if (notice.last)
            cardstore::ClearUpgradeNotice(*connection, notice);
        return;
    }
    constexpr int Shown = 20;
    const auto list = [](const QStringList& lines, const QString& others = QStringLiteral("kartu")) {
        QString text = lines.mid(0, Shown).join(QStringLiteral("\r\n"));
        if (lines.size() > Shown)
            text += QStringLiteral("\r\ndan %1 %2 lain.").arg(lines.size() - Shown).arg(others);
        return text;
    };
    // Days a save queued and the pricing after it did not finish (the window closed) are priced
    // now too: without an upgrade they are told as what they are.
    const bool upgraded = notice.last != 0 || !backup.isEmpty() || !cards.isEmpty() || !notice.payChecks.isEmpty()
        || !notice.notes.isEmpty();
    const QString queuedCards = upgraded ? QStringLiteral("kartu absen yang NIP-nya dibetulkan")
                                         : QStringLiteral("kartu absen yang menunggu dihitung ulang");
    QString text = !upgraded ? QString()
        : backup.isEmpty()
        ? QStringLiteral("File data sudah diperbarui.")
        : QStringLiteral("File data sudah diperbarui (salinan sebelumnya: %1).").arg(QDir::toNativeSeparators(backup));
    if (!cards.isEmpty())
        text += QStringLiteral("\r\nKartu berikut adalah kartu karyawan lain, tetapi id-nya masih id karyawan "
                               "sebelumnya, karena id karyawannya sudah dipakai di lembar itu:\r\n")
            + list(cards)
            + QStringLiteral("\r\nBuka System > Time Card Header, lalu berikan lagi setiap kartu itu ke karyawannya "
                             "atau hapus kartu yang dobel.");
    if (!notice.payChecks.isEmpty())
        text += QStringLiteral("\r\nSlip gaji berikut menyebut NIP karyawan yang sudah punya slip gaji lain di periode "
                               "itu, jadi NIP-nya tidak dibetulkan:\r\n")
            + list(notice.payChecks, QStringLiteral("slip gaji"))
            + QStringLiteral("\r\nBuka Daftar Slip Gaji, lalu simpan satu slip gaji saja untuk setiap karyawan per periode "
                             "(hapus yang dobel sesudah nilainya dipindahkan).");
    if (!unpriced.isEmpty())
        text += (upgraded ? QStringLiteral("\r\nKartu berikut tidak bisa dihitung lagi sesudah NIP-nya dibetulkan:\r\n")
                          : QStringLiteral("\r\nKartu berikut tidak bisa dihitung ulang:\r\n"))
            + list(unpriced);
    if (!notice.notes.isEmpty())
        text += QStringLiteral("\r\nPerlu diperiksa:\r\n") + list(notice.notes, QStringLiteral("baris"));
    for (const QString& paid : priced.told)
        text += QStringLiteral("\r\n\r\n%1 sudah dihitung ulang. ").arg(queuedCards.at(0).toUpper() + queuedCards.mid(1))
            + QString(paid).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (priced.left > 0 || !failed.isEmpty())
        text += QStringLiteral("\r\n\r\n%1 hari %3 belum dihitung ulang%2. Hari itu dihitung ulang saat Salvora "
                               "dibuka lagi; tutup lalu buka Salvora sesudahnya.")
                    .arg(priced.left > 0 ? QString::number(priced.left) : QStringLiteral("Sebagian"),
                         !failed.isEmpty() ? QStringLiteral(": ") + failed
                         : priced.leftWhy.isEmpty() ? QString()
                                                    : QStringLiteral(": ") + priced.leftWhy,
                         queuedCards);
    if (!mended.isEmpty())
        text += QStringLiteral("\r\n\r\n") + mended;
    while (text.startsWith(QLatin1String("\r\n")))
        text.remove(0, 2);
    ui::MsgBox(text, ui::vbExclamation | ui::vbOKOnly);
    cardstore::ClearUpgradeNotice(*connection, notice);
}

} // namespace

QString ProgramFolder()
{
    return ProgramFolderOverride().isEmpty() ? QCoreApplication::applicationDirPath() : ProgramFolderOverride();
}

void SetProgramFolder(const QString& folder)
{
    ProgramFolderOverride() = folder;
}

void Main()
{
    try {
        {
            frmSplash splash;
            splash.exec();
        }
        const QString connectString = ProgramConnectionString(ProgramFolder());
        gConnect = automation::CreateObjectAs<rekamor::Connect>(QStringLiteral("Rekamor.Connect"));
        gConnect->Connect(connectString, 2);
        gMainForm = new frmMain;
        gMainForm->Load();
        gMainForm->show();
        // The clerk starts in the menu tree, by keyboard as by mouse.
        gMainForm->activateWindow();
        gMainForm->FocusMenuTree();
        gToolbar = new cToolbar(gMainForm->tlBar);
        gToolbar->Attach(gMainForm, gMainForm->objectName());
        // The engine's deeper check of the file, in the background once the window shows.
        StartFileCheck();
        TellMisnamedCards();
    } catch (...) {
        const CaughtError e = ErrorOf(std::current_exception());
        ReportError(e.number, e.description, QStringLiteral("Main"), QStringLiteral("Global"));
    }
}

namespace {

// The grid's progress bar: a CProgBar32 in the main window's status bar.
class StatusProgress : public grid::LoadProgress {
public:
    StatusProgress() { ShowStatusProgress(m_bar); }
    void SetProgBarPos(int16_t& ProgPos) override { m_bar.SetProgBarPos(ProgPos); }
    void DestroyProgBar() override { m_bar.DestroyProgBar(); }

private:
    CProgBar32 m_bar;
};

} // namespace

void WireKitToShell()
{
    SetMainFrameSource([]() -> ScreenFrame* { return gMainForm; });

    grid::ShellHooks& hooks = grid::Shell();
    hooks.showStatusProgress = []() -> std::unique_ptr<grid::LoadProgress> {
        return std::make_unique<StatusProgress>();
    };
    hooks.setStatus = [](const QString& text) {
        if (gMainForm)
            gMainForm->SetStatus(text);
    };
    hooks.reportError = [](int32_t number, const QString& description, const QString& procedure,
                           const QString& module) { ReportError(number, description, procedure, module); };
}
