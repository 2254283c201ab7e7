-- DATA.mdb: every table, index and saved query of the suite, and the seed rows the
-- programs need. This is the newest layout: a file of an earlier one is upgraded when a
-- program opens it, by the steps listed in platform/ado/layout.cpp; a change here needs a
-- step there. Storage conventions: text columns TEXT COLLATE NOCASE; dates as text
-- 'YYYY-MM-DD HH:MM:SS' (no date in a date column = '1899-12-30 12:00:00'; no time in a time
-- column is NULL, and a time of day alone lies on 1899-12-30, 12:00 there is noon); true/false as -1/0;
-- currency as REAL; counters INTEGER PRIMARY KEY AUTOINCREMENT.
--
-- Declared column types: the data layer (platform/ado) reads every column into the value
-- kind its declared type names, and writes values back in the storage form of that type.
-- Use only these words (case does not matter; a size in brackets is allowed):
--   TEXT, TEXT(n), VARCHAR(n)  text (String); n is the field's DefinedSize, 255 without one
--   MEMO                       long text (String)
--   DATETIME                   date and/or time (Date), stored as 'YYYY-MM-DD HH:MM:SS'
--   BIT                        true/false (Boolean), stored as -1/0
--   CURRENCY                   money (Currency), stored as REAL, read back to 4 decimals
--   INTEGER                    32-bit whole number (Long); also every counter key
--   SMALLINT                   16-bit whole number (Integer)
--   BYTE                       0..255 (Integer)
--   DOUBLE                     floating point (Double)
--   SINGLE                     single-precision floating point (Single)
-- A text literal compared with or written to a DATETIME column in SQL ("Tanggal='1/31/2024'")
-- is read as a date, as the old engine did.

-- ---------------------------------------------------------------------------
-- Rekamor: attendance types and the organisation code tables
-- ---------------------------------------------------------------------------
CREATE TABLE AbsenTipe (
    Kode        TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Keterangan  TEXT COLLATE NOCASE
);

CREATE TABLE JenisKelamin (
    Kode        TEXT COLLATE NOCASE NOT NULL PRIMARY KEY
);

CREATE TABLE bank (
    Code        TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Address     TEXT COLLATE NOCASE,
    Name        TEXT COLLATE NOCASE
);

CREATE TABLE Departments (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    DeptCode    TEXT COLLATE NOCASE NOT NULL UNIQUE,
    DeptName    TEXT COLLATE NOCASE
);

CREATE TABLE employee_level (
    LevelKode    TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    LevelName    TEXT COLLATE NOCASE,
    Keterangan   TEXT COLLATE NOCASE,
    CreationDate DATETIME
);

CREATE TABLE Position (
    PositionKode TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    PositionName TEXT COLLATE NOCASE,
    CreationDate DATETIME,
    Keterangan   TEXT COLLATE NOCASE
);

CREATE TABLE employee_status (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Keterangan  TEXT COLLATE NOCASE,
    Status      TEXT COLLATE NOCASE
);

CREATE TABLE agama (
    AgamaID     INTEGER PRIMARY KEY AUTOINCREMENT,
    AgamaDes    TEXT COLLATE NOCASE
);

CREATE TABLE Division (
    DivKode     TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    DivName     TEXT COLLATE NOCASE
);

CREATE TABLE employee_type (
    Kode        TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Keterangan  TEXT COLLATE NOCASE
);

CREATE TABLE statusPerkawinan (
    Code        TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE
);
-- end of Rekamor: attendance types and the organisation code tables

-- ---------------------------------------------------------------------------
-- Rekamor: payroll code tables
-- ---------------------------------------------------------------------------
CREATE TABLE jenis_potongan (
    kode        TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    keterangan  TEXT COLLATE NOCASE
);

CREATE TABLE jenis_tunjangan (
    kode        TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    keterangan  TEXT COLLATE NOCASE
);

-- The library numbers the periods itself: a new row reads 0 until Save writes the key,
-- so the key is a plain unique number column, not the row id.
CREATE TABLE PeriodID (
    PeriodID    INTEGER NOT NULL DEFAULT 0 UNIQUE,
    Tanggal     DATETIME,
    DateStart   DATETIME,
    DateEnd     DATETIME,
    Status      TEXT COLLATE NOCASE,
    Ket         TEXT COLLATE NOCASE
);
CREATE INDEX PeriodID_Ket ON PeriodID (Ket);

CREATE TABLE PeriodSC (
    PeriodID    INTEGER NOT NULL PRIMARY KEY,
    PeriodYear  TEXT COLLATE NOCASE,
    PeriodMonth TEXT COLLATE NOCASE,
    PeriodStart TEXT COLLATE NOCASE,
    PeriodEnd   TEXT COLLATE NOCASE,
    SCAmount    TEXT COLLATE NOCASE
);

CREATE TABLE perusahaan (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    kode        TEXT COLLATE NOCASE NOT NULL UNIQUE,
    nama        TEXT COLLATE NOCASE,
    alamat      TEXT COLLATE NOCASE,
    telp        TEXT COLLATE NOCASE,
    fax         TEXT COLLATE NOCASE,
    kontak      TEXT COLLATE NOCASE,
    npwp        TEXT COLLATE NOCASE
);

-- One row per layer of the PPh 21 tax; the payroll run reads the layers in the text
-- order of Kode, and PercentValue is the plain factor (0.05 for five per cent).
CREATE TABLE PPH (
    Kode         TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    LowValue     CURRENCY,
    HighValue    CURRENCY,
    PercentValue SINGLE
);

CREATE TABLE PTKP (
    no          INTEGER PRIMARY KEY AUTOINCREMENT,
    marital     TEXT COLLATE NOCASE NOT NULL UNIQUE,
    ptkp        DOUBLE
);

CREATE TABLE UMR (
    Amount      INTEGER NOT NULL PRIMARY KEY,
    Code        TEXT COLLATE NOCASE,
    Description TEXT COLLATE NOCASE
);
-- end of Rekamor: payroll code tables

-- ---------------------------------------------------------------------------
-- Rekamor: pay checks and their print copies
-- ---------------------------------------------------------------------------
-- One pay check per employee and pay period; the database numbers SalaryNo.
-- tpph is read only by the PPh 21 worksheet; the library leaves it Null.
-- Nama is the employee's name as the pay check was made for him, kept for his slips after
-- he leaves. RunUnfinished (true) marks a pay check a payroll run made and has not ended:
-- only the run writes it, and such a pay check pays no day until its run ends.
CREATE TABLE Paycheck (
    PaycheckNo      TEXT COLLATE NOCASE,
    EmployeeID      TEXT COLLATE NOCASE,
    Dept            TEXT COLLATE NOCASE,
    Divisi          TEXT COLLATE NOCASE,
    EmpLevel        TEXT COLLATE NOCASE,
    AccountNo       TEXT COLLATE NOCASE,
    PayDate         DATETIME,
    PeriodStart     DATETIME,
    PeriodEnd       DATETIME,
    PayPeriod       TEXT COLLATE NOCASE,
    PayType         TEXT COLLATE NOCASE,
    Position        TEXT COLLATE NOCASE,
    SalaryNo        INTEGER PRIMARY KEY AUTOINCREMENT,
    BJabatanG       DOUBLE,
    DayAlpha        INTEGER,
    DayIjinK        INTEGER,
    DayIjinP        INTEGER,
    DayIN           INTEGER,
    DaySDSK         INTEGER,
    DaySTSK         INTEGER,
    GrossIncome     DOUBLE,
    Incentive       DOUBLE,
    Jamsostek       DOUBLE,
    LoanInstallment DOUBLE,
    Marital         TEXT COLLATE NOCASE,
    NetIncome       DOUBLE,
    OTHour          INTEGER,
    PKP             DOUBLE,
    PotonganLain    DOUBLE,
    PPH21Dibayar    DOUBLE,
    PPH21Pemerintah DOUBLE,
    PPH21Terutang   DOUBLE,
    PTKP            DOUBLE,
    Salary          DOUBLE,
    SC              DOUBLE,
    SignAccount     DOUBLE,
    TJabatan        DOUBLE,
    TKesehatan      DOUBLE,
    TLain           DOUBLE,
    TMakan          DOUBLE,
    TotalPotongan   DOUBLE,
    TTransport      DOUBLE,
    UnpaidLeave     DOUBLE,
    WageOverTime    DOUBLE,
    tpph            DOUBLE,
    Nama            TEXT COLLATE NOCASE,
    RunUnfinished   BIT DEFAULT 0
);
CREATE INDEX Paycheck_PaycheckNo ON Paycheck (PaycheckNo);
CREATE INDEX Paycheck_EmployeeID ON Paycheck (EmployeeID, PayPeriod);
-- One pay check per employee and pay period.
CREATE UNIQUE INDEX Paycheck_PayPeriod ON Paycheck (PayPeriod, EmployeeID);
-- The pay checks that pay a span of days, by their last day: a run looks for other periods'
-- pay checks of its days among the recent ones, not the years behind them.
CREATE INDEX Paycheck_PeriodEnd ON Paycheck (PeriodEnd, PeriodStart, PayPeriod);
-- Whether an employee's day is paid: his pay checks by their last day, so the look costs a
-- few rows whatever the years of pay checks he has.
CREATE INDEX Paycheck_Paid ON Paycheck (EmployeeID, PeriodEnd, PeriodStart);

-- What each pay check paid for each of its days that had cards: the day price, the meal, the
-- overtime hours and amount its cards summed, and the card that carried the day (the first of
-- the day's cards holding a price or meal; Null when none did). Written when the pay check is
-- made or made again, from its cards as they stand then, and removed only with the pay check
-- (PaycheckDay_PayCheckDeleted). Tanggal is the day, "yyyy-MM-dd". A day of the pay check
-- without a row here had no card: it was paid as an absence.
CREATE TABLE PaycheckDay (
    SalaryNo       INTEGER NOT NULL,
    Tanggal        TEXT NOT NULL,
    TCID           TEXT COLLATE NOCASE,
    NormalAmount   DOUBLE NOT NULL DEFAULT 0,
    TotalUangMakan DOUBLE NOT NULL DEFAULT 0,
    OTHours        DOUBLE NOT NULL DEFAULT 0,
    OTAmount       DOUBLE NOT NULL DEFAULT 0,
    PRIMARY KEY (SalaryNo, Tanggal)
);
CREATE TRIGGER PaycheckDay_PayCheckDeleted AFTER DELETE ON Paycheck BEGIN
    DELETE FROM PaycheckDay WHERE SalaryNo = old.SalaryNo;
END;

-- The print copy of a pay check; the caller gives SalaryNo.
CREATE TABLE TEMP (
    AccountNo       TEXT COLLATE NOCASE,
    BJabatanG       DOUBLE,
    DayAlpha        SMALLINT,
    DayIjinK        SMALLINT,
    DayIjinP        SMALLINT,
    DayIN           SMALLINT,
    DaySDSK         SMALLINT,
    DaySTSK         SMALLINT,
    Dept            TEXT COLLATE NOCASE,
    Divisi          TEXT COLLATE NOCASE,
    EmpLevel        TEXT COLLATE NOCASE,
    EmployeeID      TEXT COLLATE NOCASE,
    EmpType         TEXT COLLATE NOCASE,
    GrossIncome     DOUBLE,
    Incentive       DOUBLE,
    Jamsostek       DOUBLE,
    LoanInstallment DOUBLE,
    Marital         TEXT COLLATE NOCASE,
    Nama            TEXT COLLATE NOCASE,
    NetIncome       DOUBLE,
    OTHour          SMALLINT,
    PaycheckNo      TEXT COLLATE NOCASE,
    PayPeriod       TEXT COLLATE NOCASE,
    PeriodEnd       TEXT COLLATE NOCASE,
    PeriodStart     TEXT COLLATE NOCASE,
    PKP             DOUBLE,
    Position        TEXT COLLATE NOCASE,
    PotonganLain    DOUBLE,
    PPH21Dibayar    DOUBLE,
    PPH21Pemerintah DOUBLE,
    PPH21Terutang   DOUBLE,
    PrintDate       TEXT COLLATE NOCASE,
    PTKP            DOUBLE,
    Salary          DOUBLE,
    SalaryNo        INTEGER NOT NULL PRIMARY KEY,
    SC              DOUBLE,
    SignAccount     DOUBLE,
    TJabatan        DOUBLE,
    TKesehatan      DOUBLE,
    TLain           DOUBLE,
    TMakan          DOUBLE,
    TotalPotongan   DOUBLE,
    TTransport      DOUBLE,
    UnpaidLeave     DOUBLE,
    WageOverTime    DOUBLE
);
-- end of Rekamor: pay checks and their print copies

-- ---------------------------------------------------------------------------
-- Rekamor: employees and their position history
-- ---------------------------------------------------------------------------
-- RateOT, the overtime rate, is a real number (1.5 stays 1.5) in every record that reads it.
CREATE TABLE Employee (
    NIP         TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Nama        TEXT COLLATE NOCASE,
    Kelamin     TEXT COLLATE NOCASE,
    Alamat      TEXT COLLATE NOCASE,
    KodePos     TEXT COLLATE NOCASE,
    Telpon      TEXT COLLATE NOCASE,
    HP          TEXT COLLATE NOCASE,
    TglLahir    DATETIME,
    Agama       TEXT COLLATE NOCASE,
    IDKTPNo     TEXT COLLATE NOCASE,
    Perusahaan  TEXT COLLATE NOCASE,
    HiredDate   DATETIME,
    Dept        TEXT COLLATE NOCASE,
    Divisi      TEXT COLLATE NOCASE,
    Position    TEXT COLLATE NOCASE,
    Supervisor  TEXT COLLATE NOCASE,
    PathImage   TEXT COLLATE NOCASE,
    AccountInfo TEXT COLLATE NOCASE,
    EmpLevel    TEXT COLLATE NOCASE,
    EmpType     TEXT COLLATE NOCASE,
    PayPeriod   TEXT COLLATE NOCASE,
    Status      TEXT COLLATE NOCASE,
    GP          DOUBLE,
    TJabatan    DOUBLE,
    TMakan      DOUBLE,
    TTransport  DOUBLE,
    TKesehatan  DOUBLE,
    TLain       DOUBLE,
    BJabatanG   DOUBLE,
    BLain       DOUBLE,
    Incentive   DOUBLE,
    IuranTHT    DOUBLE,
    RateOT      DOUBLE,
    SC          DOUBLE
);
CREATE INDEX Employee_Dept ON Employee (Dept);
CREATE INDEX Employee_Nama ON Employee (Nama);

CREATE TABLE RiwayatJabatan (
    EmployeeID   TEXT COLLATE NOCASE,
    NoJabatan    TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Tanggal      DATETIME,
    Divisi       TEXT COLLATE NOCASE,
    Jenis        TEXT COLLATE NOCASE,
    Jabatan      TEXT COLLATE NOCASE,
    Supervisor   TEXT COLLATE NOCASE,
    SKNumber     TEXT COLLATE NOCASE,
    BJabatanG    DOUBLE,
    BJabatanK    DOUBLE,
    BLain        DOUBLE,
    IuranTHT     DOUBLE,
    LastUpdate   DATETIME,
    Salary       DOUBLE,
    TFungsional  DOUBLE,
    TJabatan     DOUBLE,
    TKesehatan   DOUBLE,
    TLain        DOUBLE,
    TMakan       DOUBLE,
    TPhone       DOUBLE,
    TTransport   DOUBLE,
    WageDay      DOUBLE,
    WageHour     DOUBLE,
    WageOverTime DOUBLE
);
CREATE INDEX RiwayatJabatan_EmployeeID ON RiwayatJabatan (EmployeeID);
-- end of Rekamor: employees and their position history

-- ---------------------------------------------------------------------------
-- Rekamor: time cards, shifts and the attendance log
-- ---------------------------------------------------------------------------
-- A daily sheet: TCID "T" + yyyymmdd. The terminal writes Status as 0 (open) or 1
-- (closed); the library stores any text.
CREATE TABLE TimeCardMaster (
    TCID        TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Status      TEXT COLLATE NOCASE
);

-- One card per employee and day: TCID is the sheet's TCID + NIP, one header row per card.
-- The terminal writes the hours as decimal hours, which the library reads rounded to whole hours.
-- Origin is how the card was made (Generated, Punched, Corrected: see cardrule.h); a card
-- that names none (stored before the column came) is taken as a supervisor's, which no
-- punch writes over. Keterangan is the user's own remark and decides nothing.
CREATE TABLE TimeCardHeader (
    id             INTEGER PRIMARY KEY AUTOINCREMENT,
    TCID           TEXT COLLATE NOCASE,
    NIP            TEXT COLLATE NOCASE,
    NormalHours    SINGLE,
    OTHours        SINGLE,
    NormalAmount   DOUBLE,
    OTAmount       DOUBLE,
    Status         TEXT COLLATE NOCASE,
    TotalUangMakan DOUBLE,
    Keterangan     TEXT COLLATE NOCASE,
    Origin         TEXT COLLATE NOCASE DEFAULT 'Corrected'
);
CREATE UNIQUE INDEX TimeCardHeader_TCID ON TimeCardHeader (TCID);
CREATE INDEX TimeCardHeader_NIP ON TimeCardHeader (NIP, TCID);

-- The clock times of one card, under the card's TCID: on the card's day (a clock-out after
-- midnight on the next), NULL for none.
CREATE TABLE TimeCardDetail (
    id            INTEGER PRIMARY KEY AUTOINCREMENT,
    TCID          TEXT COLLATE NOCASE NOT NULL UNIQUE,
    Tanggal       DATETIME,
    TimeIn        DATETIME,
    TimeOut       DATETIME,
    TimeInOT      DATETIME,
    TimeOutOT     DATETIME,
    ShiftCode     TEXT COLLATE NOCASE,
    BeriUangMakan BIT
);
CREATE INDEX TimeCardDetail_Tanggal ON TimeCardDetail (Tanggal);
-- The cards that name a shift, by their ids: the days a shift's save prices.
CREATE INDEX TimeCardDetail_ShiftCode ON TimeCardDetail (ShiftCode, TCID);

-- What an upgrade of the file left for the clerk, kept until a start of the desktop program
-- has shown it, whichever program upgraded the file: each card the upgrade could not give
-- its employee's id (TCID, NIP), each pay check it could not give its employee's NIP because
-- he has another of the period (PaycheckNo, PayPeriod, NIP as stored), each other row it
-- found wrong in the clerk's words (NIP, Note: an overtime line without its times, a second
-- plan row of a day), and the copy of the file made before it (Backup). Its id is the row's
-- own (no counter: an upgrade that names nothing leaves the file as it was).
CREATE TABLE UpgradeNotice (
    id          INTEGER PRIMARY KEY,
    TCID        TEXT COLLATE NOCASE,
    NIP         TEXT COLLATE NOCASE,
    Backup      TEXT COLLATE NOCASE,
    Note        TEXT COLLATE NOCASE,
    PaycheckNo  TEXT COLLATE NOCASE,
    PayPeriod   TEXT COLLATE NOCASE
);

-- The employee-days whose inputs an upgrade of the file changed (a card's or an overtime
-- line's NIP read as the employee it names, an overtime line without a window of time that
-- now orders no overtime), each priced again by the desktop program's next
-- start, whichever program upgraded the file, and then removed. A save's own queued days are
-- the ids after the last one it read: an id is never given again once its row is gone.
CREATE TABLE UpgradeReprice (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    NIP         TEXT COLLATE NOCASE,
    Tanggal     DATETIME
);

-- The days a save of a record the card rule reads (a shift's times, the working day's hours, a
-- pay period's dates) reaches, kept as that reach in one row per span of days rather than as
-- the days: the pricing after the save reads them a few days at a time and, once it has
-- priced them, moves DayFrom on past them (what it could not price it puts in UpgradeReprice),
-- and removes the row once DayFrom reaches DayTo. A row left by a program stopped meanwhile
-- goes on at the next pricing.
-- Reach: 0 the days with cards (of NIP only when given, or of the NIPs one a line), 1 the days planned on the shifts
-- Shifts (codes, one a line) or whose cards name them, 2 the days whose plan names no shift.
-- Of a shift's, Shifts holds after its codes the starts it had and has, each after a tab, on
-- a line of their own, and on the next the other starts beside them: the unplanned cards
-- whose clock-in the rule may place on one of its starts are its days too.
-- As in UpgradeReprice, an id is never given again: a save's own rows are the ids after the
-- last one it read.
CREATE TABLE QueuedReach (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Reach       INTEGER NOT NULL,
    NIP         TEXT COLLATE NOCASE,
    Shifts      TEXT,
    DayFrom     DATETIME NOT NULL,
    DayTo       DATETIME NOT NULL
);

-- Shift times are times of day on 1899-12-30.
CREATE TABLE Shift (
    Code        TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    TimeIn      DATETIME,
    TimeOut     DATETIME
);

-- The shift plan: one row per employee and day.
CREATE TABLE ShiftEmployee (
    LineNumber  INTEGER PRIMARY KEY AUTOINCREMENT,
    NIP         TEXT COLLATE NOCASE,
    Tgl         DATETIME,
    ShiftCode   TEXT COLLATE NOCASE,
    Keterangan  TEXT COLLATE NOCASE,
    TcID        TEXT COLLATE NOCASE
);
CREATE INDEX ShiftEmployee_NIP_Tgl ON ShiftEmployee (NIP, Tgl);
CREATE INDEX ShiftEmployee_ShiftCode ON ShiftEmployee (ShiftCode, Tgl);

-- Whether a pay period's days hold an employee's day with a card or a plan row that no
-- finished pay check of his pays (Closed 0) or not (Closed -1), as the desktop program found
-- it, by the period's dates: a save of a record the card rule reads leaves a closed period's
-- days as they were paid without reading them again. A row stands only until a pay check, a
-- card, a plan row or an employee of its days is written: the triggers below take it out,
-- whichever program writes, and the desktop program's start finds it again. A delete of an
-- employee, a card or a plan row only takes unpaid days away: it takes out an open verdict
-- (the period may be wholly paid now) and keeps a closed one. The rows are trusted only while
-- every trigger PaidPeriod_* stands as declared here, and stood all the while since
-- PaidPeriodSchema.SchemaVersion (the file's PRAGMA schema_version when they were last
-- trusted); else they are emptied. A pay check's change of employee or days on days that
-- keep no verdict does nothing (WHEN). A pay check that becomes finished only pays more days:
-- it leaves a wholly paid verdict true and its trigger does nothing (WHEN), so a run's end marks thousands of
-- pay checks paid at little cost; the run takes out the open verdicts of their days itself,
-- once for the whole mark (the card store's MarkRunPaid), and an open verdict another tool's
-- mark left standing is never wrong, only slower to save. A pay check set unfinished takes
-- out the wholly paid verdicts of its days.
CREATE TABLE PaidPeriod (
    DayFirst    TEXT COLLATE NOCASE NOT NULL,
    DayAfter    TEXT COLLATE NOCASE NOT NULL,
    IdFirst     TEXT COLLATE NOCASE NOT NULL,
    IdAfter     TEXT COLLATE NOCASE NOT NULL,
    Closed      BIT NOT NULL DEFAULT 0
);
CREATE INDEX PaidPeriod_DayAfter ON PaidPeriod (DayAfter, DayFirst);
CREATE INDEX PaidPeriod_IdAfter ON PaidPeriod (IdAfter, IdFirst);
CREATE TABLE PaidPeriodSchema (
    SchemaVersion INTEGER NOT NULL
);
CREATE TRIGGER PaidPeriod_PayCheckMade AFTER INSERT ON Paycheck BEGIN
    DELETE FROM PaidPeriod WHERE DayAfter > substr(new.PeriodStart, 1, 10) AND DayFirst <= substr(new.PeriodEnd, 1, 10);
END;
CREATE TRIGGER PaidPeriod_PayCheckChanged AFTER UPDATE OF EmployeeID, PeriodStart, PeriodEnd ON Paycheck
WHEN (new.EmployeeID IS NOT old.EmployeeID OR new.PeriodStart IS NOT old.PeriodStart OR new.PeriodEnd IS NOT old.PeriodEnd)
    AND (EXISTS (SELECT 1 FROM PaidPeriod WHERE DayAfter > substr(old.PeriodStart, 1, 10) AND DayFirst <= substr(old.PeriodEnd, 1, 10))
    OR EXISTS (SELECT 1 FROM PaidPeriod WHERE DayAfter > substr(new.PeriodStart, 1, 10) AND DayFirst <= substr(new.PeriodEnd, 1, 10))) BEGIN
    DELETE FROM PaidPeriod WHERE DayAfter > substr(old.PeriodStart, 1, 10) AND DayFirst <= substr(old.PeriodEnd, 1, 10);
    DELETE FROM PaidPeriod WHERE DayAfter > substr(new.PeriodStart, 1, 10) AND DayFirst <= substr(new.PeriodEnd, 1, 10);
END;
CREATE TRIGGER PaidPeriod_PayCheckUnfinished AFTER UPDATE OF RunUnfinished ON Paycheck
WHEN new.RunUnfinished <> 0 BEGIN
    DELETE FROM PaidPeriod WHERE Closed <> 0 AND DayAfter > substr(new.PeriodStart, 1, 10) AND DayFirst <= substr(new.PeriodEnd, 1, 10);
END;
CREATE TRIGGER PaidPeriod_PayCheckDeleted AFTER DELETE ON Paycheck BEGIN
    DELETE FROM PaidPeriod WHERE DayAfter > substr(old.PeriodStart, 1, 10) AND DayFirst <= substr(old.PeriodEnd, 1, 10);
END;
CREATE TRIGGER PaidPeriod_CardMade AFTER INSERT ON TimeCardHeader BEGIN
    DELETE FROM PaidPeriod WHERE IdAfter > new.TCID AND IdFirst <= new.TCID;
END;
CREATE TRIGGER PaidPeriod_CardChanged AFTER UPDATE OF TCID, NIP ON TimeCardHeader
WHEN new.TCID IS NOT old.TCID OR new.NIP IS NOT old.NIP BEGIN
    DELETE FROM PaidPeriod WHERE IdAfter > old.TCID AND IdFirst <= old.TCID;
    DELETE FROM PaidPeriod WHERE IdAfter > new.TCID AND IdFirst <= new.TCID;
END;
CREATE TRIGGER PaidPeriod_CardDeleted AFTER DELETE ON TimeCardHeader BEGIN
    DELETE FROM PaidPeriod WHERE Closed = 0 AND IdAfter > old.TCID AND IdFirst <= old.TCID;
END;
CREATE TRIGGER PaidPeriod_CardDayMade AFTER INSERT ON TimeCardDetail BEGIN
    DELETE FROM PaidPeriod WHERE IdAfter > new.TCID AND IdFirst <= new.TCID;
    DELETE FROM PaidPeriod WHERE DayAfter > substr(new.Tanggal, 1, 10) AND DayFirst <= substr(new.Tanggal, 1, 10);
END;
CREATE TRIGGER PaidPeriod_CardDayChanged AFTER UPDATE OF TCID, Tanggal ON TimeCardDetail
WHEN new.TCID IS NOT old.TCID OR new.Tanggal IS NOT old.Tanggal BEGIN
    DELETE FROM PaidPeriod WHERE IdAfter > old.TCID AND IdFirst <= old.TCID;
    DELETE FROM PaidPeriod WHERE DayAfter > substr(old.Tanggal, 1, 10) AND DayFirst <= substr(old.Tanggal, 1, 10);
    DELETE FROM PaidPeriod WHERE IdAfter > new.TCID AND IdFirst <= new.TCID;
    DELETE FROM PaidPeriod WHERE DayAfter > substr(new.Tanggal, 1, 10) AND DayFirst <= substr(new.Tanggal, 1, 10);
END;
CREATE TRIGGER PaidPeriod_CardDayDeleted AFTER DELETE ON TimeCardDetail BEGIN
    DELETE FROM PaidPeriod WHERE Closed = 0 AND IdAfter > old.TCID AND IdFirst <= old.TCID;
    DELETE FROM PaidPeriod WHERE Closed = 0 AND DayAfter > substr(old.Tanggal, 1, 10) AND DayFirst <= substr(old.Tanggal, 1, 10);
END;
CREATE TRIGGER PaidPeriod_PlanMade AFTER INSERT ON ShiftEmployee BEGIN
    DELETE FROM PaidPeriod WHERE DayAfter > substr(new.Tgl, 1, 10) AND DayFirst <= substr(new.Tgl, 1, 10);
END;
CREATE TRIGGER PaidPeriod_PlanChanged AFTER UPDATE OF NIP, Tgl ON ShiftEmployee
WHEN new.NIP IS NOT old.NIP OR new.Tgl IS NOT old.Tgl BEGIN
    DELETE FROM PaidPeriod WHERE DayAfter > substr(old.Tgl, 1, 10) AND DayFirst <= substr(old.Tgl, 1, 10);
    DELETE FROM PaidPeriod WHERE DayAfter > substr(new.Tgl, 1, 10) AND DayFirst <= substr(new.Tgl, 1, 10);
END;
CREATE TRIGGER PaidPeriod_PlanDeleted AFTER DELETE ON ShiftEmployee BEGIN
    DELETE FROM PaidPeriod WHERE Closed = 0 AND DayAfter > substr(old.Tgl, 1, 10) AND DayFirst <= substr(old.Tgl, 1, 10);
END;
CREATE TRIGGER PaidPeriod_EmployeeMade AFTER INSERT ON Employee BEGIN
    DELETE FROM PaidPeriod WHERE EXISTS (SELECT 1 FROM TimeCardHeader h WHERE h.NIP = new.NIP AND h.TCID >= PaidPeriod.IdFirst
        AND h.TCID < PaidPeriod.IdAfter) OR EXISTS (SELECT 1 FROM ShiftEmployee p WHERE p.NIP = new.NIP
        AND p.Tgl >= PaidPeriod.DayFirst AND p.Tgl < PaidPeriod.DayAfter);
END;
CREATE TRIGGER PaidPeriod_EmployeeChanged AFTER UPDATE OF NIP ON Employee WHEN new.NIP IS NOT old.NIP BEGIN
    DELETE FROM PaidPeriod WHERE EXISTS (SELECT 1 FROM TimeCardHeader h WHERE h.NIP IN (old.NIP, new.NIP)
        AND h.TCID >= PaidPeriod.IdFirst AND h.TCID < PaidPeriod.IdAfter) OR EXISTS (SELECT 1 FROM ShiftEmployee p
        WHERE p.NIP IN (old.NIP, new.NIP) AND p.Tgl >= PaidPeriod.DayFirst AND p.Tgl < PaidPeriod.DayAfter);
END;
CREATE TRIGGER PaidPeriod_EmployeeDeleted AFTER DELETE ON Employee BEGIN
    DELETE FROM PaidPeriod WHERE Closed = 0 AND (EXISTS (SELECT 1 FROM TimeCardHeader h WHERE h.NIP = old.NIP
        AND h.TCID >= PaidPeriod.IdFirst AND h.TCID < PaidPeriod.IdAfter) OR EXISTS (SELECT 1 FROM ShiftEmployee p
        WHERE p.NIP = old.NIP AND p.Tgl >= PaidPeriod.DayFirst AND p.Tgl < PaidPeriod.DayAfter));
END;

-- The free-standing attendance log.
CREATE TABLE Absen (
    No          INTEGER PRIMARY KEY AUTOINCREMENT,
    Tgl         DATETIME,
    TimeIn      DATETIME,
    TimeOut     DATETIME,
    Total       DOUBLE,
    Employee    TEXT COLLATE NOCASE
);
-- end of Rekamor: time cards, shifts and the attendance log

-- ---------------------------------------------------------------------------
-- Rekamor: overtime orders and their lines, leave, holiday calendar
-- ---------------------------------------------------------------------------
CREATE TABLE OvertimeHeader (
    HeaderId    TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Tanggal     DATETIME,
    PeriodId    TEXT COLLATE NOCASE,
    Dept        TEXT COLLATE NOCASE,
    Keterangan  TEXT COLLATE NOCASE
);

-- The time-card generator looks a line up by employee and day.
CREATE TABLE OvertimeDetail (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    HeaderId    TEXT COLLATE NOCASE,
    Tanggal     DATETIME,
    NIP         TEXT COLLATE NOCASE,
    TimeIn      DATETIME,
    TimeOut     DATETIME,
    TimeTotal   SINGLE,
    Supervisor  TEXT COLLATE NOCASE,
    Keterangan  TEXT COLLATE NOCASE
);
CREATE INDEX OvertimeDetail_HeaderId ON OvertimeDetail (HeaderId);
CREATE INDEX OvertimeDetail_NIP_Tanggal ON OvertimeDetail (NIP, Tanggal);

CREATE TABLE Leaves (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    NIP         TEXT COLLATE NOCASE,
    DateStart   DATETIME,
    TimeStart   DATETIME,
    DateEnd     DATETIME,
    TimeEnd     DATETIME,
    LeaveType   TEXT COLLATE NOCASE,
    LeaveDay    TEXT COLLATE NOCASE
);
CREATE INDEX Leaves_NIP ON Leaves (NIP);

CREATE TABLE LeavesCalendar (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Tahun       SMALLINT,
    Keterangan  TEXT COLLATE NOCASE,
    DateStart   DATETIME,
    DateEnd     DATETIME,
    DayTotal    SMALLINT,
    ApplyTo     TEXT COLLATE NOCASE,
    ApplyValue  TEXT COLLATE NOCASE
);
-- end of Rekamor: overtime orders and their lines, leave, holiday calendar

-- ---------------------------------------------------------------------------
-- Rekamor: administration records
-- ---------------------------------------------------------------------------
-- SelectionIndex is the caller's key, written when the row is inserted.
CREATE TABLE sys_Grid (
    SelectionIndex INTEGER NOT NULL PRIMARY KEY,
    ColDate1    DATETIME,
    ColDate2    DATETIME,
    ColDate3    DATETIME,
    ColDate4    DATETIME,
    ColDate5    DATETIME,
    ColNum1     DOUBLE,
    ColNum2     DOUBLE,
    ColNum3     DOUBLE,
    ColNum4     DOUBLE,
    ColNum5     DOUBLE,
    ColNum6     DOUBLE,
    ColNum7     DOUBLE,
    ColNum8     DOUBLE,
    ColNum9     DOUBLE,
    ColNum10    DOUBLE,
    ColNum11    DOUBLE,
    ColNum12    DOUBLE,
    ColNum13    DOUBLE,
    ColNum14    DOUBLE,
    ColNum15    DOUBLE,
    ColNum16    DOUBLE,
    ColNum17    DOUBLE,
    ColNum18    DOUBLE,
    ColNum19    DOUBLE,
    ColNum20    DOUBLE,
    ColStr1     TEXT COLLATE NOCASE,
    ColStr2     TEXT COLLATE NOCASE,
    ColStr3     TEXT COLLATE NOCASE,
    ColStr4     TEXT COLLATE NOCASE,
    ColStr5     TEXT COLLATE NOCASE,
    Date_Time   TEXT COLLATE NOCASE,
    ID          TEXT COLLATE NOCASE
);

CREATE TABLE sys_objects (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    obj_child   TEXT COLLATE NOCASE,
    obj_form    TEXT COLLATE NOCASE,
    obj_index   SMALLINT,
    obj_name    TEXT COLLATE NOCASE,
    prop_name   TEXT COLLATE NOCASE,
    prop_value  TEXT COLLATE NOCASE,
    user_id     TEXT COLLATE NOCASE
);

CREATE TABLE SysLog (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Computer    TEXT COLLATE NOCASE,
    LogText     MEMO,
    TglJam      DATETIME,
    UserID      TEXT COLLATE NOCASE
);

-- The time-card generator reads the start and end of the working day by name.
CREATE TABLE system_variable (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Keterangan  TEXT COLLATE NOCASE,
    VarName     TEXT COLLATE NOCASE,
    VarValue    TEXT COLLATE NOCASE
);
CREATE INDEX system_variable_VarName ON system_variable (VarName);
INSERT INTO system_variable (Keterangan, VarName, VarValue) VALUES
    ('Jam mulai kerja', 'JamAwal', '08:00'),
    ('Jam selesai kerja', 'JamAkhir', '17:00');

-- Whom a pay period's payroll run owes: every employee its first run paid, kept with the
-- run's record (system_variable GenerateSlipGajiSelesai); a later run pays again whoever of
-- them has no pay check of the period.
CREATE TABLE PayPeriodOwed (
    PayPeriod   TEXT COLLATE NOCASE NOT NULL,
    NIP         TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (PayPeriod, NIP)
);

CREATE TABLE SystemID (
    id            INTEGER PRIMARY KEY AUTOINCREMENT,
    Code          TEXT COLLATE NOCASE NOT NULL UNIQUE,
    [Next Number] INTEGER
);

-- A user is found by the login name. Password holds the salted hash of the password
-- (libsodium crypto_pwhash_str of the password in upper case), never the password.
CREATE TABLE [User] (
    Password    TEXT NOT NULL CHECK (Password <> ''),
    Path_Image  TEXT COLLATE NOCASE,
    UserID      TEXT COLLATE NOCASE NOT NULL UNIQUE CHECK (UserID <> ''),
    UserLevel   TEXT COLLATE NOCASE,
    UserName    TEXT COLLATE NOCASE
);

-- A group holds one permission per module; group and module together are the key.
CREATE TABLE user_group_modules (
    GroupID     TEXT COLLATE NOCASE NOT NULL,
    ModuleID    TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    Permission  SMALLINT,
    UNIQUE (GroupID, ModuleID)
);

-- One row per user; the terminal's supervisor login looks for GroupID 'SPV'.
CREATE TABLE user_job (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    GroupID     TEXT COLLATE NOCASE,
    UserID      TEXT COLLATE NOCASE NOT NULL UNIQUE
);
-- end of Rekamor: administration records

-- ---------------------------------------------------------------------------
-- Saved queries, run by name with their arguments in order for the "?":
-- "sp_sel_TimeCard 'T20240131A001'"
-- ---------------------------------------------------------------------------
CREATE TABLE MSysSavedQueries (
    Name        TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    SqlText     TEXT NOT NULL
);
INSERT INTO MSysSavedQueries (Name, SqlText) VALUES
    ('sp_TimeCardDetail', 'SELECT * FROM TimeCardDetail WHERE TCID = ?'),
    ('sp_sel_TimeCard',   'SELECT * FROM TimeCardHeader WHERE TCID = ?');
-- end of saved queries

-- ---------------------------------------------------------------------------
-- Pindalo: tables only the attendance terminal uses
-- ---------------------------------------------------------------------------
-- The valid status codes of a time card; the attendance browser looks a typed status up
-- here and lists the rows by ID in its status picker, the summary report has one column
-- per row. Nothing in the suite writes it.
CREATE TABLE [Employee Status] (
    ID          INTEGER PRIMARY KEY AUTOINCREMENT,
    Status      TEXT COLLATE NOCASE,
    Description TEXT COLLATE NOCASE
);
CREATE INDEX Employee_Status_Status ON [Employee Status] (Status);
INSERT INTO [Employee Status] (Status, Description) VALUES
    ('A',   'Absen'),
    ('IN',  'Masuk, belum keluar'),
    ('OUT', 'Hadir'),
    ('PC',  'Pulang cepat');
-- end of Pindalo: tables only the attendance terminal uses
