/*
 * A QTranslator answers Qt's own strings from a fixed table of context, source text, Indonesian
 * text and optional disambiguation, searched in order. Only exact matches count: context and
 * source compare byte for byte, and disambiguations compare equal when both are missing or empty.
 * Any other text yields an empty string, which tells Qt this translator has no answer, so Qt keeps
 * its own text. isEmpty always reports false because the table is built in rather than loaded.
 * install creates one instance owned by the application object, and later calls find that child
 * and stop.
 */
#include "ui/qttexts.h"

#include <QCoreApplication>

#include <cstring>
#include <iterator>

namespace ui {

namespace {

// One table row; the Indonesian text is UTF-8 and may put its "&" accelerator on a different
// letter than the source.
struct Text {
    const char* context;
    const char* source;
    const char* indonesian;
    // Rows without a fourth value match only a missing or empty disambiguation; "Type" and
    // "Folder" carry the one Qt passes for them.
    const char* disambiguation = nullptr;
};

// Contexts and source texts as Qt 6 passes them to translate(). Shortcut names ("Alt+Left")
// are left alone: they must stay parseable.
constexpr Text kTexts[] = {
    // Standard buttons of QMessageBox and QDialogButtonBox.
    {"QPlatformTheme", "OK", "OK"},
    {"QPlatformTheme", "Cancel", "Batal"},
    {"QPlatformTheme", "&Yes", "&Ya"},
    {"QPlatformTheme", "&No", "&Tidak"},
    {"QPlatformTheme", "Yes to &All", "Ya untuk &Semua"},
    {"QPlatformTheme", "N&o to All", "T&idak untuk Semua"},
    {"QPlatformTheme", "Save", "Simpan"},
    {"QPlatformTheme", "Save All", "Simpan Semua"},
    {"QPlatformTheme", "Open", "Buka"},
    {"QPlatformTheme", "Close", "Tutup"},
    {"QPlatformTheme", "Discard", "Buang"},
    {"QPlatformTheme", "Don't Save", "Jangan Simpan"},
    {"QPlatformTheme", "Close without Saving", "Tutup tanpa Menyimpan"},
    {"QPlatformTheme", "Apply", "Terapkan"},
    {"QPlatformTheme", "Reset", "Atur Ulang"},
    {"QPlatformTheme", "Restore Defaults", "Kembalikan Bawaan"},
    {"QPlatformTheme", "Help", "Bantuan"},
    {"QPlatformTheme", "Abort", "Batalkan"},
    {"QPlatformTheme", "Retry", "Coba Lagi"},
    {"QPlatformTheme", "Ignore", "Abaikan"},
    {"QMessageBox", "Show Details...", "Tampilkan Rincian..."},
    {"QMessageBox", "Hide Details...", "Sembunyikan Rincian..."},

    // The font dialog.
    {"QFontDialog", "Select Font", "Pilih Huruf"},
    {"QFontDialog", "&Font", "&Huruf"},
    {"QFontDialog", "Font st&yle", "&Gaya huruf"},
    {"QFontDialog", "&Size", "&Ukuran"},
    {"QFontDialog", "Effects", "Efek"},
    {"QFontDialog", "Stri&keout", "&Coret"},
    {"QFontDialog", "&Underline", "&Garis bawah"},
    {"QFontDialog", "Sample", "Contoh"},
    {"QFontDialog", "Wr&iting System", "&Sistem tulisan"},
    {"QFontDatabase", "Any", "Semua"},

    // The file dialog: labels, tool buttons with their tooltips, context menu, questions.
    {"QFileDialog", "Look in:", "Lihat di:"},
    {"QFileDialog", "File &name:", "&Nama file:"},
    {"QFileDialog", "Files of type:", "Jenis file:"},
    {"QFileDialog", "&Open", "&Buka"},
    {"QFileDialog", "&Save", "&Simpan"},
    {"QFileDialog", "&Choose", "&Pilih"},
    {"QFileDialog", "Open", "Buka"},
    {"QFileDialog", "Save As", "Simpan Sebagai"},
    {"QFileDialog", "Find Directory", "Cari Folder"},
    {"QFileDialog", "Directory:", "Folder:"},
    {"QFileDialog", "Directories", "Folder"},
    {"QFileDialog", "All Files (*)", "Semua File (*)"},
    {"QFileDialog", "Back", "Kembali"},
    {"QFileDialog", "Go back", "Kembali ke folder sebelumnya"},
    {"QFileDialog", "Forward", "Maju"},
    {"QFileDialog", "Go forward", "Maju ke folder berikutnya"},
    {"QFileDialog", "Parent Directory", "Folder Induk"},
    {"QFileDialog", "Go to the parent directory", "Ke folder induk"},
    {"QFileDialog", "Create New Folder", "Buat Folder Baru"},
    {"QFileDialog", "Create a New Folder", "Buat folder baru"},
    {"QFileDialog", "List View", "Tampilan Daftar"},
    {"QFileDialog", "Change to list view mode", "Tampilkan sebagai daftar"},
    {"QFileDialog", "Detail View", "Tampilan Rinci"},
    {"QFileDialog", "Change to detail view mode", "Tampilkan dengan rincian"},
    {"QFileDialog", "Sidebar", "Panel samping"},
    {"QFileDialog", "List of places and bookmarks", "Daftar tempat dan penanda"},
    {"QFileDialog", "Files", "File"},
    {"QFileDialog", "Recent Places", "Tempat Terakhir"},
    {"QFileDialog", "Show ", "Tampilkan "},
    {"QFileDialog", "&Rename", "&Ganti Nama"},
    {"QFileDialog", "&Delete", "&Hapus"},
    {"QFileDialog", "Show &hidden files", "Tampilkan file &tersembunyi"},
    {"QFileDialog", "&New Folder", "Folder &Baru"},
    {"QFileDialog", "New Folder", "Folder Baru"},
    {"QFileDialog", "Delete", "Hapus"},
    {"QFileDialog", "Are you sure you want to delete '%1'?", "Yakin akan menghapus '%1' ?"},
    {"QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?",
     "'%1' dilindungi dari penulisan.\nTetap dihapus ?"},
    {"QFileDialog", "Could not delete directory.", "Folder tidak dapat dihapus !"},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?",
     "%1 sudah ada.\nGanti file itu ?"},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
     "%1\nFile tidak ditemukan.\nPeriksa nama file yang diisi."},
    {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
     "%1\nFolder tidak ditemukan.\nPeriksa nama folder yang diisi."},
    {"QFileSystemModel", "Name", "Nama"},
    {"QFileSystemModel", "Size", "Ukuran"},
    {"QFileSystemModel", "Type", "Jenis", "All other platforms"},
    {"QFileSystemModel", "Date Modified", "Tanggal Diubah"},
    {"QFileSystemModel", "Computer", "Komputer"},
    {"QAbstractFileIconProvider", "Folder", "Folder", "All other platforms"},
    {"QAbstractFileIconProvider", "Drive", "Drive"},

    // Context menus of the edit fields (line edits, spin boxes, text edits).
    {"QLineEdit", "&Undo", "&Batalkan"},
    {"QLineEdit", "&Redo", "&Ulangi"},
    {"QLineEdit", "Cu&t", "&Potong"},
    {"QLineEdit", "&Copy", "&Salin"},
    {"QLineEdit", "&Paste", "&Tempel"},
    {"QLineEdit", "Delete", "Hapus"},
    {"QLineEdit", "Select All", "Pilih Semua"},
    {"QWidgetTextControl", "&Undo", "&Batalkan"},
    {"QWidgetTextControl", "&Redo", "&Ulangi"},
    {"QWidgetTextControl", "Cu&t", "&Potong"},
    {"QWidgetTextControl", "&Copy", "&Salin"},
    {"QWidgetTextControl", "Copy &Link Location", "Salin Alamat &Tautan"},
    {"QWidgetTextControl", "&Paste", "&Tempel"},
    {"QWidgetTextControl", "Delete", "Hapus"},
    {"QWidgetTextControl", "Select All", "Pilih Semua"},
    {"QAbstractSpinBox", "&Step up", "&Naik"},
    {"QAbstractSpinBox", "Step &down", "T&urun"},
};

// Null and "" count as the same; same(nullptr, "") is true, same(nullptr, "x") is false.
bool same(const char* a, const char* b) {
    if (a == nullptr || b == nullptr)
        return (a == nullptr || *a == '\0') && (b == nullptr || *b == '\0');
    return std::strcmp(a, b) == 0;
}

}  // namespace

// n is ignored: the table has no plural forms.
QString QtTexts::translate(const char* context, const char* sourceText, const char* disambiguation,
                           int /*n*/) const {
    // Nothing can match without a context and a source text.
    if (context == nullptr || sourceText == nullptr)
        return {};
    // Linear search in table order; the first matching row wins, so a later duplicate of the same
    // key would never be used.
    for (const Text& t : kTexts) {
        if (std::strcmp(t.context, context) == 0 && std::strcmp(t.source, sourceText) == 0 &&
            same(t.disambiguation, disambiguation)) {
            // The table's literals are UTF-8, hence fromUtf8.
            return QString::fromUtf8(t.indonesian);
        }
    }
    // An empty result lets Qt use its source text.
    return {};
}

void QtTexts::install() {
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application there is nothing to install into; a direct QtTexts child means an
    // earlier call already installed one, so repeated calls are harmless.
    if (app == nullptr || app->findChild<QtTexts*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    // The application object becomes the parent and deletes the translator with itself.
    QCoreApplication::installTranslator(new QtTexts(app));
}

}  // namespace ui
