/*
 * Decides where the settings files live and reads and writes them through IniFile. IniFile is an
 * in-memory INI model that is loaded on construction and rewritten whole on every write. Sections
 * and entries keep file order in vectors, lookups are linear and case-insensitive, and the first
 * match wins when names repeat. The free functions map fixed sections onto plain structs: grid
 * colours, one grid's font and row height, and the company record. Each falls back to its struct's
 * default member values for any missing or unreadable key.
 */
#include "core/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTextStream>

namespace core {

const QString kGridDefaultSection = QStringLiteral("Grid Default");
const QString kCompanySection = QStringLiteral("Perusahaan");

// The directory is stripped before the first dot is searched. For example, "/srv/TOOL.v2.exe"
// gives base "TOOL.v2.exe" and stem "TOOL", which becomes "Tool". A name such as ".hidden" has an
// empty stem and returns "".
QString applicationTitle(const QString& executableFileName) {
    const QString base = QFileInfo(executableFileName).fileName();
    const qsizetype dot = base.indexOf(QLatin1Char('.'));
    QString stem = dot >= 0 ? base.left(dot) : base;
    if (stem.isEmpty()) {
        return stem;
    }
    return stem.left(1) + stem.mid(1).toLower();
}

// A path that is not an existing directory is never writable. QTemporaryFile removes the probe
// file when it goes out of scope.
bool directoryWritable(const QString& directory) {
    if (!QFileInfo(directory).isDir()) {
        return false;
    }
    // Permission bits say little for root or ACLs: try it.
    QTemporaryFile probe(QDir(directory).filePath(QStringLiteral(".probe-XXXXXX")));
    return probe.open();
}

// The result of mkpath is ignored. cleanPath drops any trailing slash, so one is added back. For
// example, "C:/App/" with title "Tool" gives "C:/App/Tool.ini", "C:/App/Tool2.ini" and
// "C:/App/Tool-instalasi.ini".
SettingsLocation locateSettings(const QString& programDirectory, const QString& title,
                                const QString& fallbackDirectory) {
    QString dir = directoryWritable(programDirectory) ? programDirectory : fallbackDirectory;
    QDir().mkpath(dir);
    dir = QDir::cleanPath(dir);
    if (!dir.endsWith(QLatin1Char('/'))) {
        dir += QLatin1Char('/');
    }
    return SettingsLocation{dir, dir + title + QStringLiteral(".ini"),
                            dir + title + QStringLiteral("2.ini"),
                            dir + title + QStringLiteral("-instalasi.ini")};
}

// ---- IniFile

IniFile::IniFile(QString path) : path_(std::move(path)) {
    reload();
}

// Touches only memory; the next write saves just the values written after this.
void IniFile::clear() {
    sections_.clear();
}

// An unreadable or missing file leaves the model empty. Lines are trimmed, and ';' lines are
// skipped. A bracketed name merges into an existing section of the same name, ignoring case. Lines
// before any section, or without a key before '=', are dropped. The key is trimmed but the value
// is not: "Size = 8" gives key "Size" and value " 8".
void IniFile::reload() {
    sections_.clear();
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return;
    }
    QTextStream in(&f);
    Section* current = nullptr;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // The text between the brackets is kept untrimmed, so "[ A ]" names section " A ".
            const QString name = line.mid(1, line.size() - 2);
            current = findSection(name);
            if (current == nullptr) {
                sections_.push_back(Section{name, {}});
                current = &sections_.back();
            }
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (current == nullptr || eq <= 0) {
            continue;
        }
        current->entries.push_back(Entry{line.left(eq).trimmed(), line.mid(eq + 1)});
    }
}

// Returns a pointer into sections_ that a later push_back can invalidate. That is why callers take
// &back() again right after appending.
IniFile::Section* IniFile::findSection(const QString& name) {
    for (Section& s : sections_) {
        if (s.name.compare(name, Qt::CaseInsensitive) == 0) {
            return &s;
        }
    }
    return nullptr;
}

// Delegates to the non-const lookup, which only reads.
const IniFile::Section* IniFile::findSection(const QString& name) const {
    return const_cast<IniFile*>(this)->findSection(name);
}

// When a section holds the same key twice, the first entry wins.
std::optional<QString> IniFile::value(const QString& section, const QString& key) const {
    const Section* s = findSection(section);
    if (s == nullptr) {
        return std::nullopt;
    }
    for (const Entry& e : s->entries) {
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
            return e.value;
        }
    }
    return std::nullopt;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    return value(section, key).value_or(def);
}

// The value is trimmed, and a "0x" prefix in either case selects base 16: "0x1F" gives 31. "1F"
// without the prefix, or "-0x10", fails to parse and returns the default.
int IniFile::readInteger(const QString& section, const QString& key, int def) const {
    const auto v = value(section, key);
    if (!v) {
        return def;
    }
    bool ok = false;
    const QString t = v->trimmed();
    const int n = t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? t.mid(2).toInt(&ok, 16)
                                                                         : t.toInt(&ok);
    return ok ? n : def;
}

// Accepts "true" or "false" in any case, or any integer (non-zero is true). Anything else, such as
// "yes", returns the default.
bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
    const auto v = value(section, key);
    if (!v) {
        return def;
    }
    const QString t = v->trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? n != 0 : def;
}

// A new section is appended at the end. An existing key is replaced in place and keeps its stored
// spelling and position. Memory is updated even when the following save fails.
bool IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    // Line breaks would split the entry; the files hold single-line values only.
    QString v = value;
    v.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    Section* s = findSection(section);
    if (s == nullptr) {
        sections_.push_back(Section{section, {}});
        s = &sections_.back();
    }
    bool found = false;
    for (Entry& e : s->entries) {
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
            e.value = v;
            found = true;
            break;
        }
    }
    if (!found) {
        s->entries.push_back(Entry{key, v});
    }
    return save();
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value) {
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value) {
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
// leaves the old file intact. Sections are separated by a blank line, and entries are written as
// key=value with no spaces.
bool IniFile::save() const {
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        return false;
    }
    QTextStream out(&f);
    bool firstSection = true;
    for (const Section& s : sections_) {
        if (!firstSection) {
            out << '\n';
        }
        firstSection = false;
        out << '[' << s.name << "]\n";
        for (const Entry& e : s.entries) {
            out << e.key << '=' << e.value << '\n';
        }
    }
    out.flush();
    return f.commit();
}

// ---- grid settings

GridDefaults readGridDefaults(const IniFile& ini) {
    // `d` supplies the struct's defaults for keys that are missing or not integers.
    const GridDefaults d;
    GridDefaults g;
    g.vclGridEdit =
        ini.readInteger(kGridDefaultSection, QStringLiteral("vclGridEdit"), d.vclGridEdit);
    g.vclGridEditFont =
        ini.readInteger(kGridDefaultSection, QStringLiteral("vclGridEditFont"), d.vclGridEditFont);
    g.vclGridRead =
        ini.readInteger(kGridDefaultSection, QStringLiteral("vclGridRead"), d.vclGridRead);
    g.vclGridReadFont =
        ini.readInteger(kGridDefaultSection, QStringLiteral("vclGridReadFont"), d.vclGridReadFont);
    return g;
}

// Each of the four writes rewrites the whole file, and their results are ignored.
void writeGridDefaults(IniFile& ini, const GridDefaults& colors) {
    ini.writeInteger(kGridDefaultSection, QStringLiteral("vclGridEdit"), colors.vclGridEdit);
    ini.writeInteger(kGridDefaultSection, QStringLiteral("vclGridEditFont"),
                     colors.vclGridEditFont);
    ini.writeInteger(kGridDefaultSection, QStringLiteral("vclGridRead"), colors.vclGridRead);
    ini.writeInteger(kGridDefaultSection, QStringLiteral("vclGridReadFont"),
                     colors.vclGridReadFont);
}

// A size of zero or less falls back to 8 points.
QFont GridFontSettings::font() const {
    QFont f(fontName);
    f.setPointSize(fontSize > 0 ? fontSize : 8);
    f.setBold(bold);
    f.setItalic(italic);
    f.setStrikeOut(strikeOut);
    f.setUnderline(underLine);
    return f;
}

// QFont::pointSize() returns -1 for pixel-sized fonts, which is stored as 8.
GridFontSettings GridFontSettings::fromFont(const QFont& font, int color, int line) {
    GridFontSettings s;
    s.fontSize = font.pointSize() > 0 ? font.pointSize() : 8;
    s.fontName = font.family();
    s.fontColor = color;
    s.gridLine = line;
    s.bold = font.bold();
    s.italic = font.italic();
    s.strikeOut = font.strikeOut();
    s.underLine = font.underline();
    return s;
}

GridFontSettings readGridFont(const IniFile& ini, const QString& section) {
    const GridFontSettings d;
    GridFontSettings s;
    s.fontSize = ini.readInteger(section, QStringLiteral("FontSize"), d.fontSize);
    s.fontName = ini.readString(section, QStringLiteral("FontName"), d.fontName);
    s.fontColor = ini.readInteger(section, QStringLiteral("FontColor"), d.fontColor);
    s.gridLine = ini.readInteger(section, QStringLiteral("GridLine"), d.gridLine);
    s.bold = ini.readBool(section, QStringLiteral("FontBold"), d.bold);
    s.italic = ini.readBool(section, QStringLiteral("FontItalic"), d.italic);
    s.strikeOut = ini.readBool(section, QStringLiteral("FontStrikeOut"), d.strikeOut);
    s.underLine = ini.readBool(section, QStringLiteral("FontUnderLine"), d.underLine);
    return s;
}

// Each call comes before `&& ok`, so every key is still written after an earlier failure. The
// result is false if any of the eight writes failed.
bool writeGridFont(IniFile& ini, const QString& section, const GridFontSettings& s) {
    bool ok = ini.writeInteger(section, QStringLiteral("FontSize"), s.fontSize);
    ok = ini.writeInteger(section, QStringLiteral("FontColor"), s.fontColor) && ok;
    ok = ini.writeString(section, QStringLiteral("FontName"), s.fontName) && ok;
    ok = ini.writeBool(section, QStringLiteral("FontBold"), s.bold) && ok;
    ok = ini.writeBool(section, QStringLiteral("FontItalic"), s.italic) && ok;
    ok = ini.writeBool(section, QStringLiteral("FontStrikeOut"), s.strikeOut) && ok;
    ok = ini.writeBool(section, QStringLiteral("FontUnderLine"), s.underLine) && ok;
    return ini.writeInteger(section, QStringLiteral("GridLine"), s.gridLine) && ok;
}

// Each value is cut to a fixed maximum length; for example, a 40-character PERUSAHAAN keeps its
// first 29 characters. Missing keys take CompanyRecord's defaults.
CompanyRecord readCompanyRecord(const IniFile& ini) {
    const CompanyRecord d;
    auto rd = [&](const char* key, const QString& def, int width) {
        return ini.readString(kCompanySection, QString::fromLatin1(key), def).left(width);
    };
    CompanyRecord r;
    r.perusahaan = rd("PERUSAHAAN", d.perusahaan, 29);
    r.alamat1 = rd("ALAMAT1", d.alamat1, 36);
    r.alamat2 = rd("ALAMAT2", d.alamat2, 29);
    r.alamat3 = rd("ALAMAT3", d.alamat3, 32);
    r.telepon1 = rd("TELEPON1", d.telepon1, 47);
    r.telepon2 = rd("TELEPON2", d.telepon2, 47);
    r.telepon3 = rd("TELEPON3", d.telepon3, 47);
    r.website = rd("WEBSITE", d.website, 23);
    r.email = rd("EMAIL", d.email, 22);
    r.npwp = rd("NPWP", d.npwp, 16);
    return r;
}

}  // namespace core
