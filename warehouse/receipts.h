#pragma once

#include "documents/documentdefinition.h"
#include "documents/documentwindow.h"

class TDMFrm;

namespace db {
class Connection;
}

namespace documents {
class EntryController;
}

namespace warehouse {

// The four receipt windows of the coloured-yarn warehouse.
enum class Receipt {
    HasilCelup,          // 881: fetched from a posted drying handover (796)
    KG,                  // 882, 883, 884 "DARI MITRA": typed
    ValidasiPenyerahan,  // 884 other kinds, 885: fetched from any production document or typed
    JasaKelos,           // 886: fetched from a posted kelos-service document (861)
};

inline const QString kNoSource = QStringLiteral("No Nota tidak ada !");
inline const QString kAlreadyFetched =
    QStringLiteral("No Nota Sudah di-Ambil Data !!, Silahkan masukkan No Nota lainnya !!");
inline const QString kUntranslated = QStringLiteral(
    "Masih ada Master Item yang belum di-Set Item Kelompoknya !, Silahkan Hub. Bag. PPC !, "
    "Setelah di-Set Silahkan Anda Ambil Data Ulang !");
inline const QString kCheckRatio = QStringLiteral("CEK RASIO MASTER !");

documents::DocumentDefinition receiptDefinition(TDMFrm& dm, Receipt kind);

// The fetch's work on the server, in one transaction: checks the source named `number`,
// replaces the lines of receipt `ibukti` by its lines and (881, 886) writes the number into the
// note. Refusals throw db::CheckFailed with the window's message; nothing is changed then. The
// number of lines written.
int replaceReceiptLines(db::Connection& connection, Receipt kind, const QVariant& ibukti,
                        const QString& number);

// "&Ambil Data": replaces the open receipt's lines by those of the source document named in
// "No. Bukti". The header is saved first; the old lines go, the new ones come and the note is
// written in one transaction, so a refused or failed fetch leaves the receipt as it was. True
// when the lines were replaced.
bool fetchReceipt(documents::EntryController& entry, Receipt kind);

// A receipt window: its definition, and "&Ambil Data" where the kind fetches.
class ReceiptWindow : public documents::DocumentWindow {
    Q_OBJECT
public:
    ReceiptWindow(Receipt kind, TDMFrm& dm, const char* name, QWidget* parent);

private:
    Receipt kind_;
};

class TPenerimaanHasilCelupFrm : public ReceiptWindow {
    Q_OBJECT
public:
    explicit TPenerimaanHasilCelupFrm(TDMFrm& dm, QWidget* parent = nullptr);
};

class TPenerimaanKGFrm : public ReceiptWindow {
    Q_OBJECT
public:
    explicit TPenerimaanKGFrm(TDMFrm& dm, QWidget* parent = nullptr);
};

class TValidasiPenyerahanBBFrm : public ReceiptWindow {
    Q_OBJECT
public:
    explicit TValidasiPenyerahanBBFrm(TDMFrm& dm, QWidget* parent = nullptr);
};

class TPenerimaan_JasaKelosFrm : public ReceiptWindow {
    Q_OBJECT
public:
    explicit TPenerimaan_JasaKelosFrm(TDMFrm& dm, QWidget* parent = nullptr);
};

}  // namespace warehouse
