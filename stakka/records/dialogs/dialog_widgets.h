#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

#include "records/dialogs/option_exchange.h"

// The object name a control with this id gets: "control_<id>".
QString ControlName(int id);

// The dialog's caption; its object name "dialog_<id>" carries its resource id.
void SetCaption(QDialog* dialog, int resource_id, const QString& caption);

// A combo box with `items` that also takes typed text, named by its id.
QComboBox* NumberCombo(int id, const QStringList& items, QWidget* parent);
// The numbers from..to in `step`, as list items ("5", "10", ...); step may be negative.
QStringList NumberItems(int from, int to, int step);
QLabel* ValueLabel(int id, QWidget* parent);
QLineEdit* IdLineEdit(int id, QWidget* parent);
QPushButton* IdButton(const QString& text, int id, QWidget* parent);

QString ToQString(const std::string& text);
std::string ToStdString(const QString& text);

// Shows why an entry was refused; the dialog stays open. The default is a warning box;
// tests replace it.
using FieldMessage = std::function<void(QWidget* dialog, const QString& text)>;

// A dialog with the framework's integer exchange: an edit box that must hold a whole number
// in a range, or OK keeps the dialog open with a message and the field selected.
class IntegerExchangeDialog : public QDialog {
    Q_OBJECT

public:
    explicit IntegerExchangeDialog(QWidget* parent = nullptr);
    void SetFieldMessage(FieldMessage message) { message_ = std::move(message); }

protected:
    // The number in `edit`, or nothing after telling the user and selecting the field.
    std::optional<int32_t> CheckInteger(QLineEdit* edit, int32_t min, int32_t max);

private:
    FieldMessage message_;
};

// The texts of the refusal messages.
QString NotAnIntegerText();
QString IntegerRangeText(int32_t min, int32_t max);
