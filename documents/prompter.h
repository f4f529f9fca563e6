#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace documents {

// Every question and message of a document window goes through here, so the controllers run
// without a screen: the window uses message boxes, tests script the answers.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual void inform(const QString& message) = 0;
    // A refused operation or a server error (a warning box); the same as inform unless the
    // prompter tells them apart.
    virtual void warn(const QString& message) { inform(message); }
    virtual bool askYesNo(const QString& question) = 0;
    virtual bool askOkCancel(const QString& question) = 0;
    // A line of text; nullopt when cancelled.
    virtual std::optional<QString> askText(const QString& title, const QString& label,
                                           const QString& initial) = 0;
    // A file name to write; empty when cancelled. filters are "Name (*.EXT)" entries, of which
    // `selected` is chosen when the dialog opens.
    virtual QString askSaveFileName(const QString& proposed, const QStringList& filters,
                                    const QString& selected, const QString& defaultSuffix) = 0;
    // Opens a file with the program associated to its type; false when there is none.
    virtual bool openFile(const QString& path) = 0;
};

// Message boxes, input box and save dialog over a parent window.
class DialogPrompter : public Prompter {
public:
    explicit DialogPrompter(QWidget* parent) : parent_(parent) {}
    void inform(const QString& message) override;
    void warn(const QString& message) override;
    bool askYesNo(const QString& question) override;
    bool askOkCancel(const QString& question) override;
    std::optional<QString> askText(const QString& title, const QString& label,
                                   const QString& initial) override;
    QString askSaveFileName(const QString& proposed, const QStringList& filters,
                            const QString& selected, const QString& defaultSuffix) override;
    bool openFile(const QString& path) override;

private:
    QWidget* parent_;
};

// Runs an operation the user started: a failed check or a server error is shown as its own
// message, an abandon stays silent. Returns whether the operation completed.
template <typename Fn>
bool guarded(Prompter& prompter, Fn&& fn);

}  // namespace documents

#include "documents/prompter_impl.h"
