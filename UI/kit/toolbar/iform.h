#pragma once
// iForm: what every screen of the desktop program (and the main window itself) offers
// the toolbar router. A screen derives from its widget class and from iForm, attaches
// itself to gToolbar when it loads, activates itself when it gets the focus and detaches
// itself when it unloads. The two masks say which toolbar buttons the screen shows
// (Attributes) and which of those can be used now (EnableAttributes).

#include <QString>
#include <cstdint>

class cFindSubTools;

// Toolbar button bits, the same in both masks.
enum ToolbarButtonBit : int32_t {
    tbSave = 0x2,        // "Save" and the separator "DBBar"
    tbDelete = 0x4,
    tbNew = 0x8,
    tbCancel = 0x10,
    tbFind = 0x20,       // "Find" and the separator "FINDBar"
    tbRefresh = 0x40,
    tbClose = 0x80,      // "Close" and the separator "CLOSEBar"
    tbForm = 0x100,      // "Form" and the separator "FORMBar"
    tbOpen = 0x400,
    tbHelp = 0x800,
    tbPrint = 0x1000,
    tbDeleteRow = 0x2000,
    tbMain = 0x4000,
};

// The masks the screens show.
inline constexpr int32_t DetailScreenButtons = 210;    // Save, Cancel, Refresh, Close
inline constexpr int32_t ListScreenButtons = 4606;     // Save, Delete, New, Cancel, Find, Refresh, Close, Form, Print
inline constexpr int32_t MainWindowButtons = 19584;    // Main, Open, Help, Close

class iForm {
public:
    virtual ~iForm() = default;

    // The screen's find options for the Find button's menu; nullptr leaves the menu as it is.
    virtual cFindSubTools* FindSubTools() = 0;
    virtual void MainMenu() = 0;
    virtual void DeleteRow() = 0;
    virtual bool OpenDB() = 0;
    virtual void HelpAbout() = 0;
    virtual bool Save() = 0;
    // The toolbar's "Delete" (the member is called delete; a trailing underscore keeps it
    // clear of the C++ keyword).
    virtual void delete_() = 0;
    virtual void PrintOut() = 0;
    virtual void AddNew() = 0;
    virtual void Cancel() = 0;
    virtual void Refresh() = 0;
    virtual void Find(const QString& Key) = 0;
    virtual void CloseMe() = 0;
    virtual void ShowFormView() = 0;
    // Mask of the buttons to show.
    virtual int32_t Attributes() = 0;
    // Mask of the buttons to enable.
    virtual int32_t EnableAttributes() = 0;
};

// A window of the window area that offers the toolbar only a few commands (the print
// preview, the PPh 21 worksheet): every command does nothing unless the window declares
// it; each declares its own buttons.
class iFewCommandsForm : public iForm {
public:
    cFindSubTools* FindSubTools() override { return nullptr; }
    void MainMenu() override {}
    void DeleteRow() override {}
    bool OpenDB() override { return false; }
    void HelpAbout() override {}
    bool Save() override { return false; }
    void delete_() override {}
    void PrintOut() override {}
    void AddNew() override {}
    void Cancel() override {}
    void Refresh() override {}
    void Find(const QString&) override {}
    void CloseMe() override {}
    void ShowFormView() override {}
};
