/*
 * Tests the settings layer against real files: how a program file name becomes the application
 * title, how grid colours and grid fonts are read and written in INI files, and where the settings
 * files are placed. The tests also cover how the session module TDMFrm loads colours, file paths
 * and company data when it is built, and how it wipes them on reset. Missing or unreadable values
 * fall back to fixed defaults. Each test works inside its own QTemporaryDir, so no file outlives a
 * test. TDMFrm is built from an Options triple: program directory, base name and fallback
 * directory.
 */
#include "core/settings.h"
#include "core/dmfrm.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Returns an empty string when the file cannot be opened, so a missing file and an empty file look
// the same to the text searches below.
QString readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(f.readAll());
}

TEST(ApplicationTitle, FileNameUpToTheFirstDotFirstLetterKept) {
    const struct {
        const char* file;
        const char* title;
    } cases[] = {{"kalimbo", "kalimbo"},
                 {"Kalimbo.exe", "Kalimbo"},
                 {"KALIMBO.EXE", "Kalimbo"},
                 {"/opt/x/kalimbo.bin.old", "kalimbo"},
                 {"dyeing", "dyeing"}};
    // Each case traces one rule. "/opt/x/kalimbo.bin.old" loses its directory and everything from
    // the first dot. "KALIMBO.EXE" keeps its first letter and has the rest lowercased. A name
    // without a dot stays as it is.
    for (const auto& c : cases) {
        EXPECT_EQ(core::applicationTitle(c.file), QString::fromLatin1(c.title)) << c.file;
    }
}

TEST(GridSettings, DefaultsWithNoFile) {
    QTemporaryDir dir;
    // The INI path does not exist; reading through it must give defaults and must not create the
    // file, as the last check of this test asserts.
    const core::IniFile ini(dir.filePath("none.ini"));
    const core::GridDefaults colors = core::readGridDefaults(ini);
    const struct {
        const char* key;
        int actual;
        int expected;
    } colorCases[] = {{"vclGridEdit", colors.vclGridEdit, 65535},
                      {"vclGridEditFont", colors.vclGridEditFont, 0},
                      {"vclGridRead", colors.vclGridRead, 15780518},
                      {"vclGridReadFont", colors.vclGridReadFont, 128}};
    for (const auto& c : colorCases) {
        // The streamed key names the field when one of the table rows fails.
        EXPECT_EQ(c.actual, c.expected) << c.key;
    }

    const core::GridFontSettings s = core::readGridFont(ini, "792. HASIL PENCELUPAN1");
    EXPECT_EQ(s.fontSize, 8);
    EXPECT_EQ(s.fontName, "Arial");
    EXPECT_EQ(s.fontColor, 0);
    EXPECT_EQ(s.gridLine, 100);
    EXPECT_FALSE(s.bold);
    EXPECT_FALSE(s.italic);
    EXPECT_FALSE(s.strikeOut);
    EXPECT_FALSE(s.underLine);
    EXPECT_FALSE(QFile::exists(dir.filePath("none.ini")));
}

TEST(GridSettings, SessionModuleStartsWithTheDefaultColours) {
    QTemporaryDir dir;
    TDMFrm dm(TDMFrm::Options{dir.path(), "kalimbo", dir.filePath("fallback")});
    EXPECT_EQ(dm.vclGridEdit, 65535);
    EXPECT_EQ(dm.vclGridEditFont, 0);
    EXPECT_EQ(dm.vclGridRead, 15780518);
    EXPECT_EQ(dm.vclGridReadFont, 128);
    // The integer fields and gridColors() must describe the same colours. 65535 is 0x00FFFF and
    // becomes QColor(255,255,0), and 15780518 is 0xF0CAA6 and becomes QColor(0xA6,0xCA,0xF0), so
    // the lowest byte is read as red.
    EXPECT_EQ(dm.gridColors().edit, QColor(255, 255, 0));
    EXPECT_EQ(dm.gridColors().read, QColor(0xA6, 0xCA, 0xF0));
    EXPECT_EQ(dm.gridColors().readFont, QColor(0x80, 0, 0));
    // Both file names are derived from the base name: base + ".ini" for settings and base +
    // "2.ini" for the layout, inside the program directory.
    EXPECT_EQ(dm.settingsFilePath(), dir.filePath("kalimbo.ini"));
    EXPECT_EQ(dm.layoutFilePath(), dir.filePath("kalimbo2.ini"));
    // The application directory carries a trailing slash, so callers can append a file name
    // directly.
    EXPECT_EQ(dm.applicationDirectory(), dir.path() + "/");
    EXPECT_EQ(dm.company().perusahaan, "PT. TORAVELA");
}

TEST(GridSettings, WrittenValuesReadBackAndBooleansAreOneOrZero) {
    QTemporaryDir dir;
    const QString path = dir.filePath("k.ini");
    const QString section = "10. Lokasi/ Proses/ Mesin di SoftCone1";
    core::GridFontSettings s;
    s.fontSize = 12;
    s.fontName = "DejaVu Sans";
    s.fontColor = 255;
    s.gridLine = 300;
    s.bold = true;
    s.underLine = true;
    {
        core::IniFile ini(path);
        core::writeGridFont(ini, section, s);
    }
    const QString text = readAll(path);
    EXPECT_TRUE(text.contains("[" + section + "]")) << text.toStdString();
    // The exact line with "\n" is matched, so booleans must be written as 1 or 0 with plain line
    // ends; "true" or "\r\n" would fail.
    EXPECT_TRUE(text.contains("FontBold=1\n"));
    EXPECT_TRUE(text.contains("FontItalic=0\n"));
    EXPECT_TRUE(text.contains("GridLine=300\n"));

    const core::IniFile again(path);
    const core::GridFontSettings r = core::readGridFont(again, section);
    EXPECT_EQ(r.fontSize, 12);
    EXPECT_EQ(r.fontName, "DejaVu Sans");
    EXPECT_EQ(r.fontColor, 255);
    EXPECT_EQ(r.gridLine, 300);
    EXPECT_TRUE(r.bold);
    EXPECT_FALSE(r.italic);
    EXPECT_FALSE(r.strikeOut);
    EXPECT_TRUE(r.underLine);
    // Another section is untouched by the write.
    EXPECT_EQ(core::readGridFont(again, "Other1").fontSize, 8);
}

TEST(GridSettings, UnreadableValuesFallBackToTheDefaults) {
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // "kuning" is not an integer, so it falls back to 65535, while "255" is used as is. An empty
    // FontSize and a FontBold of "ya" also fall back.
    f.write("[Grid Default]\nvclGridEdit=kuning\nvclGridRead=255\n[X1]\nFontSize=\nFontBold=ya\n");
    f.close();
    const core::IniFile ini(path);
    EXPECT_EQ(core::readGridDefaults(ini).vclGridEdit, 65535);
    EXPECT_EQ(core::readGridDefaults(ini).vclGridRead, 255);
    // This passes whether or not section names match case-insensitively, since the stored FontSize
    // is empty and gives 8 either way.
    EXPECT_EQ(core::readGridFont(ini, "x1").fontSize, 8);
    EXPECT_FALSE(core::readGridFont(ini, "X1").bold);
}

TEST(SettingsLocation, BesideTheProgramWhenWritableElseConfigDirectory) {
    QTemporaryDir program;
    QTemporaryDir config;
    const struct {
        const char* what;
        QString programDir;
        QString expectedDir;
    } cases[] = {
        {"writable program directory", program.path(), program.path() + "/"},
        {"read-only program directory", "/proc", config.path() + "/"},
        {"missing program directory", program.filePath("missing/dir"), config.path() + "/"},
    };
    for (const auto& c : cases) {
        const core::SettingsLocation loc =
            core::locateSettings(c.programDir, "kalimbo", config.path());
        EXPECT_EQ(loc.directory, c.expectedDir) << c.what;
        EXPECT_EQ(loc.settingsFile, c.expectedDir + "kalimbo.ini") << c.what;
        EXPECT_EQ(loc.layoutFile, c.expectedDir + "kalimbo2.ini") << c.what;
    }
}

TEST(SettingsLocation, FallbackFileIsWrittenAndReadThere) {
    QTemporaryDir config;
    // The fallback directory "sub/kalimbo" does not exist yet; the second TDMFrm reading 1 and 4
    // proves the write created it.
    const QString fallback = config.filePath("sub/kalimbo");
    {
        TDMFrm dm(TDMFrm::Options{"/proc", "kalimbo", fallback});
        EXPECT_EQ(dm.settingsFilePath(), fallback + "/kalimbo.ini");
        core::writeGridDefaults(dm.settings(), core::GridDefaults{1, 2, 3, 4});
    }
    TDMFrm dm(TDMFrm::Options{"/proc", "kalimbo", fallback});
    EXPECT_EQ(dm.vclGridEdit, 1);
    EXPECT_EQ(dm.vclGridReadFont, 4);
}

TEST(GridReset, ColoursBackToDefaultsAndBothFilesDeleted) {
    QTemporaryDir dir;
    TDMFrm dm(TDMFrm::Options{dir.path(), "kalimbo", dir.filePath("fallback")});
    core::writeGridDefaults(dm.settings(), core::GridDefaults{1, 2, 3, 4});
    // Both settings sections and a separate layout file exist before the reset, so the test can
    // show that both files go.
    core::writeGridFont(dm.settings(), "A1", core::GridFontSettings{});
    QFile layout(dm.layoutFilePath());
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
    layout.write("[A1]\nColumns=x\n");
    layout.close();
    dm.vclGridEdit = 1;
    dm.vclGridRead = 3;

    dm.resetGridSettings();

    EXPECT_EQ(dm.vclGridEdit, 65535);
    EXPECT_EQ(dm.vclGridRead, 15780518);
    EXPECT_FALSE(QFile::exists(dm.settingsFilePath()));
    EXPECT_FALSE(QFile::exists(dm.layoutFilePath()));
    // A later write starts a fresh file without the old sections.
    dm.settings().writeInteger("B1", "FontSize", 10);
    // After the reset the next write must not bring back sections held in memory from before.
    EXPECT_FALSE(readAll(dm.settingsFilePath()).contains("Grid Default"));
}

TEST(CompanyRecord, InstallationValuesOverrideAndAreCutToTheirWidths) {
    QTemporaryDir dir;
    // The installation file sits in the program directory as base name + "-instalasi.ini" and
    // overrides only the keys it sets.
    QFile f(dir.filePath("kalimbo-instalasi.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "[Perusahaan]\nALAMAT1=Jl. Raya Industri No. 7, Kabupaten Bandung Barat Jawa Barat\n"
        "NPWP=01.234.567.8-901.000\n");
    f.close();
    TDMFrm dm(TDMFrm::Options{dir.path(), "kalimbo", dir.filePath("fallback")});
    EXPECT_EQ(dm.company().perusahaan, "PT. TORAVELA");
    EXPECT_EQ(dm.company().alamat1.size(), 36);
    EXPECT_EQ(dm.company().npwp, "01.234.567.8-901");
    EXPECT_TRUE(dm.company().website.isEmpty());
}

}  // namespace
