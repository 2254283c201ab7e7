// The settings store, the INI reader and the registry stand-in, each over files in a
// temporary folder.
#include "ui/inifile.h"
#include "ui/registry.h"
#include "ui/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// Replaces whatever the file held. The QFile closes when it goes out of scope, so the text is on
// disk before the caller has it read.
void writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// The settings folder is state of the whole process, so each test points it at a new temporary
// folder. TearDown lets go of that folder before dir is destroyed and deletes it.
class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override { SetSettingsDirectory(dir.path()); }
    void TearDown() override { SetSettingsDirectory(QString()); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(SettingsStore, SavedValuesReadBackAndMissingOnesGiveTheDefault)
{
    // Asked before anything is saved: a store with no file yet gives the default too.
    EXPECT_EQ(GetSetting("Salvora", "Settings", "MainLeft", "1000"), "1000");
    SaveSetting("Salvora", "Settings", "MainLeft", "1234.5");
    SaveSetting("Salvora", "Settings", "MainTop", "");
    // The same section and key under another application, which must not overwrite the 1234.5
    // saved above.
    SaveSetting("Lain", "Settings", "MainLeft", "7");
    EXPECT_EQ(GetSetting("Salvora", "Settings", "MainLeft", "1000"), "1234.5");
    EXPECT_EQ(GetSetting("Salvora", "Settings", "MainTop", "1000"), "");   // stored empty is not missing
    EXPECT_EQ(GetSetting("Salvora", "Other", "MainLeft"), "");
    EXPECT_EQ(GetSetting("Lain", "Settings", "MainLeft"), "7");
    // Each application has a file named after it. The temporary folder started empty, so saving
    // also had to create the subfolder.
    EXPECT_TRUE(QFile::exists(dir.path() + "/VB and VBA Program Settings/Salvora.ini"));
}

TEST_F(SettingsStore, DeleteRemovesAKeyASectionOrTheApplication)
{
    // Three values in two sections, so that every deletion has a neighbour to spare: MainTop
    // outlives MainLeft, and Width outlives the whole Settings section. The default "x" is never
    // saved, so reading it back means the value is gone.
    SaveSetting("Salvora", "Settings", "MainLeft", "1");
    SaveSetting("Salvora", "Settings", "MainTop", "2");
    SaveSetting("Salvora", "Grid", "Width", "3");
    DeleteSetting("Salvora", "Settings", "MainLeft");
    EXPECT_EQ(GetSetting("Salvora", "Settings", "MainLeft", "x"), "x");
    EXPECT_EQ(GetSetting("Salvora", "Settings", "MainTop", "x"), "2");
    DeleteSetting("Salvora", "Settings");
    EXPECT_EQ(GetSetting("Salvora", "Settings", "MainTop", "x"), "x");
    EXPECT_EQ(GetSetting("Salvora", "Grid", "Width", "x"), "3");
    DeleteSetting("Salvora");
    EXPECT_EQ(GetSetting("Salvora", "Grid", "Width", "x"), "x");
}

TEST(IniFile, ReadsBySectionAndKeyInAnyCase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("setting.ini");
    // Starts with a UTF-8 byte order mark and a comment line, which must not hide the first
    // section. The lines end in CR LF, and neither that CR nor the blanks around a plain value may
    // come back with it.
    writeFile(path, "\xEF\xBB\xBF; terminal settings\r\n"
                    "[Main]\r\n"
                    "server = DBSERVER01 \r\n"
                    "Quoted=\"  spaced  \"\r\n"
                    "Empty=\r\n"
                    "server=second\r\n"
                    "[Other]\r\n"
                    "only=here\r\n"
                    "[MAIN]\r\n"
                    "late=yes\r\n");
    const struct {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Main", "server", "DBSERVER01"},   // trimmed; the first occurrence wins
        {"main", "SERVER", "DBSERVER01"},
        {"Main", "Quoted", "  spaced  "},
        {"Main", "Empty", ""},              // present and empty: not the default
        {"Main", "late", "yes"},            // the section again, in capitals
        {"Main", "only", "<default>"},      // belongs to another section
        {"Nowhere", "server", "<default>"},
        {"Main", "missing", "<default>"},
    };
    const IniFile ini(path);
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadValue(c.section, c.key, "<default>"), c.expected) << c.section << "/" << c.key;
    // Without a default argument a file that does not exist reads as empty text.
    EXPECT_EQ(ReadIniValue(dir.filePath("absent.ini"), "Main", "server"), "");
    EXPECT_EQ(IniFile().ReadValue("Main", "server", "d"), "d");
}

TEST(Registry, ReadsTheValuesOfTheFileAndNothingElse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("registry.ini");
    // A section is named by the root and the key path joined with backslashes, and the value's
    // name is the key inside it.
    writeFile(path, "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\n"
                    "PATH=/opt/sysinfo/msinfo\n"
                    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location]\n"
                    "MSINFO=\n");
    SetRegistryFile(path);
    // Tells three near misses from a hit: the same path under another root, a parent path that is
    // only the beginning of a section's name, and an unknown value in a known key. An empty MSINFO
    // still counts as found, which the text alone could not show.
    const struct {
        RegistryRoot root;
        const char* key;
        const char* value;
        bool found;
        const char* text;
    } cases[] = {
        {RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", true, "/opt/sysinfo/msinfo"},
        {RegistryRoot::LocalMachine, "software\\microsoft\\shared tools\\msinfo", "path", true, "/opt/sysinfo/msinfo"},
        {RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", true, ""},
        {RegistryRoot::CurrentUser, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", false, ""},
        {RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Shared Tools", "PATH", false, ""},
        {RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "Other", false, ""},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of what is expected, so a call that never sets the flag fails the
        // check.
        bool found = !c.found;
        EXPECT_EQ(RegistryGetString(c.root, c.key, c.value, &found), c.text) << c.key << " " << c.value;
        EXPECT_EQ(found, c.found) << c.key << " " << c.value;
    }
    // A registry file that does not exist acts like one without values. The flag starts true to
    // show that it is cleared.
    SetRegistryFile(dir.filePath("none.ini"));
    bool found = true;
    EXPECT_TRUE(RegistryGetString(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", &found).isEmpty());
    EXPECT_FALSE(found);
    // The file set just before was none.ini, so this ending can only come from the default path.
    // It also keeps later tests off the temporary folder.
    SetRegistryFile(QString());
    EXPECT_TRUE(RegistryFile().endsWith("/registry.ini"));
}
