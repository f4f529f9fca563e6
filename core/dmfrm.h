#pragma once

#include "core/rights.h"
#include "core/settings.h"
#include "db/dataset.h"
#include "db/session.h"
#include "ui/gridcolors.h"

#include <QFont>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QWidget;

namespace ui {
class DataGrid;
}

// The session module: the one database session, the user and server-clock datasets, the
// company record, the shared pick lists, the rights of the window being opened, the grid
// colours and the settings file. One instance per run, reached through DMFrm.
class TDMFrm : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString programDirectory;   // empty: the executable's directory
        QString title;              // empty: from the executable's file name
        QString fallbackDirectory;  // empty: the user's configuration directory
    };

    explicit TDMFrm(QObject* parent = nullptr);
    TDMFrm(const Options& options, QObject* parent = nullptr);
    ~TDMFrm() override;

    db::Session* OS;

    db::Dataset* QTime;
    db::Dataset* QUserTime;
    db::Dataset* QHak_jam;
    db::Dataset* QDateTime;
    db::Dataset* QUser;
    db::Dataset* QMenuUser;
    db::Dataset* QMyInfo;
    db::Dataset* Perusahaan;
    db::Dataset* QDivisi;
    db::Dataset* QItemAll;
    db::Dataset* QSatuan;
    db::Dataset* QMU;
    db::Dataset* QJnsItem;
    db::Dataset* QWarna;
    // Colour names as the stock views name them (with '-' for goods without colour).
    db::Dataset* QWarnaStok;
    db::Dataset* QMesin;
    db::Dataset* QBenang;
    db::Dataset* QResep;
    db::Dataset* QMitra_Kerja;
    db::Dataset* QKonstruksi;
    db::Dataset* FNoUrut;
    db::Dataset* FNoUrut2;

    // Rights of the window being opened, set by its opener before the window is created.
    bool inputRight = false;
    bool designRight = false;
    bool exportRight = false;
    void setRights(const core::MenuRights& rights);

    // "Grid Default" colours (Windows colour values).
    int vclGridEdit = 65535;
    int vclGridEditFont = 0;
    int vclGridRead = 15780518;
    int vclGridReadFont = 128;
    ui::GridColors gridColors() const;

    // Grid appearance shared by the administration windows; empty until one stores it.
    QString sharedFontName;
    int sharedFontSize = 0;
    int sharedFontColor = 0;
    int sharedRowHeight = 0;

    // Set by each document window for its barcode label.
    QFont barcodeFont;

    static constexpr const char* kDefaultAlias = "TVPROD";
    QString defaultAlias() const { return QString::fromLatin1(kDefaultAlias); }

    // Program directory with trailing separator (button pictures live in its "Images").
    QString applicationDirectory() const { return applicationDirectory_; }
    QString title() const { return title_; }
    const core::SettingsLocation& settingsLocation() const { return location_; }
    QString settingsFilePath() const { return location_.settingsFile; }
    // The grid-layout file, read and written by the grids themselves.
    QString layoutFilePath() const { return location_.layoutFile; }
    core::IniFile& settings() { return *settings_; }
    const core::CompanyRecord& company() const { return company_; }

    // Applies / stores one grid's font and row height; title is not used.
    void ProcReadIni(const QString& title, const QString& section, ui::DataGrid* grid);
    // False when the settings file cannot be written.
    bool ProcWtiteIni(const QString& title, const QString& section, ui::DataGrid* grid);
    // A settings file could not be written: the message to show, the first time in this run
    // only (the same file fails again at every window that closes).
    std::optional<QString> settingsWriteFailure(const QString& path);

    // Connects the session and runs the after-logon sequence. Throws db::DbError.
    void logon(const QString& user, const QString& password, const QString& alias);
    // Same over a base connection string instead of a service alias (administration, tests).
    void logonWith(const QString& baseConninfo, const QString& user, const QString& password);
    void logoff();

    // After every successful logon: company record, clock, banner, lists, user and rights.
    void OSAfterLogOn();

    // Grid reset: colours back to their defaults, both settings files deleted.
    void resetGridSettings();

    // Shared dialogs of the export and grid-font commands.
    QString askExportFileName(QWidget* parent, const QString& proposed) const;
    QString askPictureFileName(QWidget* parent, const QString& proposed) const;
    bool askGridFont(QWidget* parent, QFont& font) const;
    static bool launchFile(const QString& path);

private:
    void createDatasets();
    db::Dataset* makeDataset(const char* name);
    void attachConnection();
    void detachConnection();
    void QTimeBeforeOpen();
    void QMyInfoBeforePost();

    QString applicationDirectory_;
    QString title_;
    core::SettingsLocation location_;
    std::unique_ptr<core::IniFile> settings_;
    core::CompanyRecord company_;
    std::vector<db::Dataset*> datasets_;
    bool settingsFailureShown_ = false;
};

extern TDMFrm* DMFrm;
