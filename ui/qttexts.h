#pragma once

#include <QTranslator>

namespace ui {

// Indonesian for the texts of Qt's own dialogs and menus that the program shows: the font and
// file dialogs, the edit fields' context menus, the standard buttons of message boxes and
// button boxes. Debian ships no Indonesian Qt translation, so the table lives here; a text it
// does not know stays as Qt wrote it.
class QtTexts : public QTranslator {
    Q_OBJECT
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override { return false; }

    // Installs the texts in the running application, once however often it is called.
    static void install();
};

}  // namespace ui
