#pragma once

#include <QWidget>
#include <vector>

namespace ui {

// Shows a text as a Code 128 barcode, bars stretched over the widget's width.
// An empty or unencodable text shows nothing.
class BarcodeLabel : public QWidget {
    Q_OBJECT
public:
    explicit BarcodeLabel(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    // The encoder's message when the last text could not be encoded.
    QString errorText() const { return error_; }
    const std::vector<bool>& modules() const { return modules_; }

    void setShowText(bool show);
    bool showText() const { return showText_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QString error_;
    std::vector<bool> modules_;
    bool showText_ = false;
};

}  // namespace ui
