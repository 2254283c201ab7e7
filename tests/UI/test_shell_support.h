/*
 * Test bodies attach FakeScreen objects to the global router, press buttons through click() and
 * then compare the calls list of the screen. The two masks given to a FakeScreen are what the
 * router reads to decide which buttons to show and which to enable. ShellFixture rebuilds
 * gMainForm and gToolbar around each test, so both globals are usable only between SetUp and
 * TearDown, and the main window is already attached when a test body starts.
 */
#pragma once
// Shared pieces of the shell tests: a fake screen that records what the router calls on
// it, and a fixture with a real main window and router set up as start-up leaves them
// (settings redirected to a temporary folder, message boxes answered and recorded).

#include "kit/menutree/menutree.h"
#include "kit/toolbar/ctoolbar.h"
#include "kit/toolbar/findsubtools.h"
#include "kit/toolbar/iform.h"
#include "kit/toolbar/toolbarcontrol.h"
#include "kit/base/guid.h"
#include "shell/frmmain.h"
#include "shell/global.h"
#include "ui/msgbox.h"
#include "ui/settings.h"

#include <QAction>
#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

class FakeScreen : public QWidget, public iForm {
public:
    FakeScreen(int32_t attributes, int32_t enabled) : m_attributes(attributes), m_enabled(enabled) {}

    QStringList calls;
    std::unique_ptr<cFindSubTools> tools;   // nullptr: FindSubTools gives no object
    // Makes a recording member throw after it has noted its call, so the attempt still shows in
    // calls.
    bool throwOnCall = false;

    cFindSubTools* FindSubTools() override { return tools.get(); }
    void MainMenu() override { record("MainMenu"); }
    void DeleteRow() override { record("DeleteRow"); }
    bool OpenDB() override { record("OpenDB"); return false; }
    void HelpAbout() override { record("HelpAbout"); }
    bool Save() override { record("Save"); return true; }
    void delete_() override { record("delete"); }
    void PrintOut() override { record("PrintOut"); }
    void AddNew() override { record("AddNew"); }
    void Cancel() override { record("Cancel"); }
    void Refresh() override { record("Refresh"); }
    void Find(const QString& Key) override { record("Find:" + Key); }
    void CloseMe() override { record("CloseMe"); }
    void ShowFormView() override { record("ShowFormView"); }
    int32_t Attributes() override { return m_attributes; }
    int32_t EnableAttributes() override { return m_enabled; }
    // Stores the mask and notifies nobody; a test calls RefreshEnabledState() on the router
    // afterwards to make the buttons follow.
    void setEnabledMask(int32_t e) { m_enabled = e; }

private:
    void record(const QString& call)
    {
        calls << call;
        if (throwOnCall)
            throw std::runtime_error("screen failed");
    }
    int32_t m_attributes;
    int32_t m_enabled;
};

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settingsDir.isValid());
        ui::SetSettingsDirectory(settingsDir.path());
        // Set before the window exists, like the settings folder, so loading the window already
        // uses the temporary folder and ending the program only raises a counter.
        frmMain::SetEndProgram([this] { ++programEnded; });
        gMainForm = new frmMain;
        gMainForm->Load();
        gMainForm->show();
        gToolbar = new cToolbar(gMainForm->tlBar);
        gToolbar->Attach(gMainForm, gMainForm->objectName());
    }
    void TearDown() override
    {
        // The router was built on the window's tlBar, so it is deleted before the window.
        delete gToolbar;
        gToolbar = nullptr;
        delete gMainForm;
        gMainForm = nullptr;
        // The handler captures this fixture and must not outlive it.
        frmMain::SetEndProgram(nullptr);
        ui::SetSettingsDirectory(QString());
    }

    ToolbarControl* bar() const { return gMainForm->tlBar; }
    // Lists keys in toolbar order, separators included, so expected lists must use that order too.
    QStringList visibleKeys() const
    {
        QStringList keys;
        for (const QString& key : bar()->Keys())
            if (bar()->Button(key)->isVisible())
                keys << key;
        return keys;
    }
    // QToolButton::click() does nothing on a disabled button. A failed ASSERT leaves only this
    // helper, and the calling test runs on.
    void click(const QString& key) const
    {
        QToolButton* button = bar()->ButtonWidget(key);
        ASSERT_NE(button, nullptr) << key.toStdString();
        button->click();
    }

    QTemporaryDir settingsDir;
    ui::ScopedMsgBoxResponder boxes;
    int programEnded = 0;
};
