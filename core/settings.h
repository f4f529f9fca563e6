#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace core {

// The application title: the executable's file name up to its first dot, first character
// unchanged and the rest in lower case ("Kalimbo.exe" -> "Kalimbo", "KALIMBO" -> "Kalimbo").
QString applicationTitle(const QString& executableFileName);

bool directoryWritable(const QString& directory);

// Where the settings files live: beside the program when its directory is writable, else in
// the fallback directory (the user's configuration directory), with the same file names.
struct SettingsLocation {
    QString directory;     // with trailing separator
    QString settingsFile;  // <title>.ini: grid colours and per-grid fonts
    QString layoutFile;    // <title>2.ini: grid column layouts
    QString installFile;   // <title>-instalasi.ini: company record of this installation
};
SettingsLocation locateSettings(const QString& programDirectory, const QString& title,
                                const QString& fallbackDirectory);

// A plain INI file (sections, key=value lines) with section names kept exactly as given;
// window captions with "/" or blanks stay readable. Names match case-insensitively. Every
// write goes straight to disk; a missing file reads as empty and is created when first written.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return path_; }
    std::optional<QString> value(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key, const QString& def) const;
    int readInteger(const QString& section, const QString& key, int def) const;
    bool readBool(const QString& section, const QString& key, bool def) const;

    // Returns false when the file cannot be written.
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);
    bool writeBool(const QString& section, const QString& key, bool value);  // "1"/"0"

    // Forgets the contents (after the file was deleted).
    void clear();
    void reload();

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
    };
    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;
    bool save() const;

    QString path_;
    std::vector<Section> sections_;
};

// Section "Grid Default": the cell colours of every entry grid, as Windows colour values.
struct GridDefaults {
    int vclGridEdit = 65535;     // yellow
    int vclGridEditFont = 0;     // black
    int vclGridRead = 15780518;  // light sky blue
    int vclGridReadFont = 128;   // maroon
};
extern const QString kGridDefaultSection;
GridDefaults readGridDefaults(const IniFile& ini);
void writeGridDefaults(IniFile& ini, const GridDefaults& colors);

// One grid's font and row height (section = window caption + "1" or "2").
struct GridFontSettings {
    int fontSize = 8;
    QString fontName = QStringLiteral("Arial");
    int fontColor = 0;   // Windows colour value
    int gridLine = 100;  // row height in percent
    bool bold = false;
    bool italic = false;
    bool strikeOut = false;
    bool underLine = false;

    QFont font() const;
    static GridFontSettings fromFont(const QFont& font, int fontColor, int gridLine);
};
GridFontSettings readGridFont(const IniFile& ini, const QString& section);
// Returns false when the file cannot be written.
bool writeGridFont(IniFile& ini, const QString& section, const GridFontSettings& s);

// The constant company record printed in report titles; values of this installation.
struct CompanyRecord {
    QString perusahaan = QStringLiteral("PT. TORAVELA");
    QString alamat1, alamat2, alamat3;
    QString telepon1, telepon2, telepon3;
    QString website, email, npwp;
};
extern const QString kCompanySection;
CompanyRecord readCompanyRecord(const IniFile& ini);

}  // namespace core
