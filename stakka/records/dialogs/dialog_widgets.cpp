/*
 * Builds the controls that the record dialogs share and names them by id, so they can be found by
 * object name. The widgets belong to the parent passed in, which deletes them. The integer dialog
 * leaves parsing to ParseIntegerField and reports a refusal through a replaceable callback, so the
 * check itself does not depend on a message box.
 */
#include "records/dialogs/dialog_widgets.h"

#include <QMessageBox>

namespace {

constexpr const char* kMessageTitle = "stakka";

}  // namespace

QString ControlName(int id) {
    return QStringLiteral("control_%1").arg(id);
}

void SetCaption(QDialog* dialog, int resource_id, const QString& caption) {
    dialog->setWindowTitle(caption);
    dialog->setObjectName(QStringLiteral("dialog_%1").arg(resource_id));
}

QComboBox* NumberCombo(int id, const QStringList& items, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(ControlName(id));
    combo->setEditable(true);
    // Typed text is read at OK; it must not become a list item on Enter.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Nor may the list complete it: typed "100" would become the listed "1000".
    combo->setCompleter(nullptr);
    combo->addItems(items);
    return combo;
}

QStringList NumberItems(int from, int to, int step) {
    QStringList items;
    // The sign of step picks the end test: 10 to 0 by -5 gives "10", "5", "0", while 0 to 12 by 5
    // stops at "10". The step must not be 0, or value never moves towards the end.
    for (int value = from; step > 0 ? value <= to : value >= to; value += step) {
        items << QString::number(value);
    }
    return items;
}

QLabel* ValueLabel(int id, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(ControlName(id));
    // Names come from users and hand-edited stores: never read them as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLineEdit* IdLineEdit(int id, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(ControlName(id));
    return edit;
}

QPushButton* IdButton(const QString& text, int id, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(ControlName(id));
    // In a QDialog an auto-default button becomes the default one as soon as it has the focus,
    // which would take Enter away from the button marked with setDefault.
    button->setAutoDefault(false);
    return button;
}

QString ToQString(const std::string& text) {
    return QString::fromStdString(text);
}

std::string ToStdString(const QString& text) {
    return text.toStdString();
}

QString NotAnIntegerText() {
    return QStringLiteral("Please enter an integer.");
}

QString IntegerRangeText(int32_t min, int32_t max) {
    return QStringLiteral("Please enter an integer between %1 and %2.").arg(min).arg(max);
}

IntegerExchangeDialog::IntegerExchangeDialog(QWidget* parent)
    : QDialog(parent), message_([](QWidget* dialog, const QString& text) {
          QMessageBox::warning(dialog, QString::fromLatin1(kMessageTitle), text);
      }) {}

std::optional<int32_t> IntegerExchangeDialog::CheckInteger(QLineEdit* edit, int32_t min,
                                                           int32_t max) {
    const IntegerField field = ParseIntegerField(ToStdString(edit->text()), min, max);
    if (field.check == IntegerCheck::kValid) {
        return field.value;
    }
    // Every result but kValid and kNotANumber is reported with the allowed range.
    message_(this, field.check == IntegerCheck::kNotANumber ? NotAnIntegerText()
                                                            : IntegerRangeText(min, max));
    // Runs once the message call has returned; with the whole text selected, the next typed
    // character replaces the refused entry.
    edit->setFocus();
    edit->selectAll();
    return std::nullopt;
}
