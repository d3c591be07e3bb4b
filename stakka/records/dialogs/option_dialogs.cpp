/*
 * Builds four modal option dialogs and carries their values between the widgets and the game's
 * settings. RunOptionDialog turns the settings into a fields struct, fills a dialog from it, runs
 * it and, on OK, applies what Fields() returns. Dialogs with typed numbers check them in their own
 * accept() and store the result, so their Fields() is to be read after OK. Those with just combo
 * boxes and check boxes read the widgets directly and leave range tests to the apply functions.
 */
#include "records/dialogs/option_dialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "engine/game.h"
#include "records/dialogs/dialog_ids.h"

namespace {

// OK and Cancel under the dialog's controls, named by their ids.
QDialogButtonBox* OkCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(ControlName(kIdOk));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(ControlName(kIdCancel));
    // QDialog::accept is virtual, so this connection reaches the overrides in GameSpeedDialog and
    // NetworkSettingsDialog, and their number checks run before the dialog can close.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QCheckBox* IdCheckBox(const QString& text, int id, bool checked, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(ControlName(id));
    box->setChecked(checked);
    return box;
}

// Rows of a label, a field and an optional unit text ("ms", "rows"), in aligned columns.
class FieldGrid {
public:
    // The grid is created without a parent. The dialog's box layout takes it over in addLayout, so
    // the FieldGrid itself can be a local that ends with the dialog's constructor, but its
    // Layout() must be handed on.
    explicit FieldGrid(QWidget* parent) : parent_(parent), grid_(new QGridLayout) {
        // Only the field column stretches, so labels and units keep their natural width when the
        // dialog widens.
        grid_->setColumnStretch(1, 1);
    }
    FieldGrid& Add(const QString& label, QWidget* field, const QString& unit = {}) {
        auto* text = new QLabel(label, parent_);
        text->setBuddy(field);
        grid_->addWidget(text, rows_, 0);
        grid_->addWidget(field, rows_, 1);
        // Without a unit, column 2 stays empty in this row and the field still keeps to column 1,
        // in line with the others.
        if (!unit.isEmpty()) {
            grid_->addWidget(new QLabel(unit, parent_), rows_, 2);
        }
        ++rows_;
        return *this;
    }
    QGridLayout* Layout() const { return grid_; }

private:
    QWidget* parent_;
    QGridLayout* grid_;
    int rows_ = 0;
};

// Shows the plain decimal value, without the two blanks that ComboText adds; the accept()
// overrides read it back through CheckInteger.
QLineEdit* NumberEdit(int id, int32_t value, QWidget* parent) {
    QLineEdit* edit = IdLineEdit(id, parent);
    edit->setText(QString::number(value));
    return edit;
}

// Keeps the blanks after the number; LeadingNumber stops at the last digit, so they do no harm
// later.
QString Text(const QComboBox* combo) {
    return combo->currentText();
}

}  // namespace

GameSpeedDialog::GameSpeedDialog(const SpeedFields& fields, QWidget* parent)
    : IntegerExchangeDialog(parent) {
    SetCaption(this, kDialogGameSpeed, QStringLiteral("Game Speed"));
    // The arguments run from 1000 down to 100 in steps of -50. These are the speed settings 19 to
    // 1: 50 x 19 + 50 = 1000 and 50 x 1 + 50 = 100.
    const QStringList speeds =
        NumberItems(static_cast<int>(kSpeedMsMax), static_cast<int>(kSpeedMsMin),
                    -static_cast<int>(kSpeedMsStep));
    initial_ = NumberCombo(kSpeedInitialCombo, speeds, this);
    initial_->setCurrentText(ToQString(fields.initial));
    final_ = NumberCombo(kSpeedFinalCombo, speeds, this);
    final_->setCurrentText(ToQString(fields.final_speed));
    pieces_ = NumberEdit(kSpeedPiecesEdit, fields.pieces, this);
    speedup_ = IdCheckBox(QStringLiteral("Use Speedups"), kSpeedUseSpeedups, fields.speedup, this);

    FieldGrid grid(this);
    grid.Add(QStringLiteral("Initial Speed:"), initial_, QStringLiteral("ms"))
        .Add(QStringLiteral("Final Speed:"), final_, QStringLiteral("ms"))
        .Add(QStringLiteral("Speedup every "), pieces_, QStringLiteral("pieces."));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid.Layout());
    layout->addWidget(speedup_);
    layout->addWidget(OkCancel(this));
}

// The speeds and the switch come from the widgets, but the piece count is the one accept() stored:
// before OK it is still kSpeedPiecesMin, whatever the edit box shows. The order must follow the
// members of SpeedFields.
SpeedFields GameSpeedDialog::Fields() const {
    return {ToStdString(Text(initial_)), ToStdString(Text(final_)), accepted_pieces_,
            speedup_->isChecked()};
}

// A failed check returns without calling QDialog::accept, which keeps the dialog open and exec()
// running. The count is stored before the base call, so it is ready when RunOptionDialog calls
// Fields().
void GameSpeedDialog::accept() {
    const std::optional<int32_t> pieces = CheckInteger(pieces_, kSpeedPiecesMin, kSpeedPiecesMax);
    if (!pieces) {
        return;
    }
    accepted_pieces_ = *pieces;
    QDialog::accept();
}

// There is no accept() override: the numbers come from combo boxes, and ApplyLevelFields keeps the
// old setting for a text that is out of range.
LevelDialog::LevelDialog(const LevelFields& fields, QWidget* parent) : QDialog(parent) {
    SetCaption(this, kDialogLevel, QStringLiteral("Level Configuration"));
    start_ = NumberCombo(kLevelStartCombo, NumberItems(0, kLevelStartMax, 1), this);
    start_->setCurrentText(ToQString(fields.start));
    // The row counts are offered in steps of 5, but ApplyLevelFields tests only the range, not the
    // step.
    rows_ = NumberCombo(kLevelRowsCombo, NumberItems(kLevelRowsMin, kLevelRowsMax, 5), this);
    rows_->setCurrentText(ToQString(fields.rows));
    free_ = NumberCombo(kLevelFreeCombo, NumberItems(kFreeMin, kFreeMax, 1), this);
    free_->setCurrentText(ToQString(fields.free_blocks));
    reset_ = IdCheckBox(QStringLiteral("Reset Speed at the start of each new level."),
                        kLevelResetCheck, fields.reset, this);
    use_levels_ =
        IdCheckBox(QStringLiteral("Use Levels"), kLevelUseLevels, fields.use_levels, this);

    FieldGrid grid(this);
    grid.Add(QStringLiteral("Starting Level:"), start_)
        .Add(QStringLiteral("New Level Every "), rows_, QStringLiteral("rows"))
        .Add(QStringLiteral("Free blocks left in each generated level:"), free_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(use_levels_);
    layout->addLayout(grid.Layout());
    layout->addWidget(reset_);
    layout->addWidget(OkCancel(this));
}

// Reads the widgets as they are now, so the dialog must still exist; RunOptionDialog calls it
// after exec() returns and before its local dialog is destroyed.
LevelFields LevelDialog::Fields() const {
    return {ToStdString(Text(start_)), ToStdString(Text(rows_)), ToStdString(Text(free_)),
            reset_->isChecked(), use_levels_->isChecked()};
}

// The free blocks have the same bounds as in LevelDialog but go to a setting of their own,
// penalty_free instead of level_free.
PenaltyDialog::PenaltyDialog(const PenaltyFields& fields, QWidget* parent) : QDialog(parent) {
    SetCaption(this, kDialogPenalty, QStringLiteral("Penalty Settings"));
    free_ = NumberCombo(kPenaltyFreeCombo, NumberItems(kFreeMin, kFreeMax, 1), this);
    free_->setCurrentText(ToQString(fields.free_blocks));
    use_penalties_ = IdCheckBox(QStringLiteral("Use penalties"), kPenaltyUsePenalties,
                                fields.use_penalties, this);
    FieldGrid grid(this);
    grid.Add(QStringLiteral("Number of free block in penalty rows:"), free_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(use_penalties_);
    layout->addLayout(grid.Layout());
    layout->addWidget(OkCancel(this));
}

PenaltyFields PenaltyDialog::Fields() const {
    return {ToStdString(Text(free_)), use_penalties_->isChecked()};
}

// accepted_ starts as the values passed in, so Fields() returns those until accept() succeeds;
// typing alone does not change it.
NetworkSettingsDialog::NetworkSettingsDialog(const NetworkFields& fields, QWidget* parent)
    : IntegerExchangeDialog(parent), accepted_(fields) {
    SetCaption(this, kDialogNetworkSettings, QStringLiteral("TCP/IP Configuation"));
    server_port_ = NumberEdit(kNetServerPortEdit, fields.server_port, this);
    address_ = IdLineEdit(kNetAddressEdit, this);
    address_->setText(ToQString(fields.client_address));
    client_port_ = NumberEdit(kNetClientPortEdit, fields.client_port, this);

    // The edits are created as children of the dialog. Adding them to a form layout that belongs
    // to a group box makes that group their parent and owner.
    auto* server = new QGroupBox(QStringLiteral("[Server] Port for Clients to Connect To"), this);
    auto* server_form = new QFormLayout(server);
    server_form->addRow(QStringLiteral("Port:"), server_port_);
    auto* client = new QGroupBox(QStringLiteral("[Client] Address of Server to Connect To"), this);
    auto* client_form = new QFormLayout(client);
    client_form->addRow(QStringLiteral("IP Address:"), address_);
    client_form->addRow(QStringLiteral("Port:"), client_port_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(server);
    layout->addWidget(client);
    layout->addWidget(OkCancel(this));
}

// Both ports must pass before anything is stored, so accepted_ never holds a new port beside an
// old one. A failed server port returns at once, and the client port is not looked at until the
// next OK.
void NetworkSettingsDialog::accept() {
    const std::optional<int32_t> server = CheckInteger(server_port_, kPortMin, kPortMax);
    if (!server) {
        return;
    }
    const std::optional<int32_t> client = CheckInteger(client_port_, kPortMin, kPortMax);
    if (!client) {
        return;
    }
    // The address is taken as typed; only the ports are checked.
    accepted_ = {*server, *client, ToStdString(address_->text())};
    QDialog::accept();
}

namespace {

// Runs a dialog of fields taken from the settings and, on OK, stores what it holds; the
// shared ones then go to the peer.
template <class Dialog, class Fields>
bool RunOptionDialog(Game& game, QWidget* parent, Fields (*fields_of)(const GameSettings&),
                     void (*apply)(const Fields&, GameSettings&), bool shared) {
    // The dialog gets a copy of its fields, so Cancel has nothing to undo.
    Dialog dialog(fields_of(game.settings), parent);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // Writes into the settings as they are now, not into a snapshot from before exec(), so other
    // settings changed while the dialog was open are kept.
    apply(dialog.Fields(), game.settings);
    // Sending comes after the apply step, so that the peer receives the new values.
    if (shared) {
        game.SendSettings(false);
    }
    return true;
}

}  // namespace

// Only the dialog type is named. Fields is deduced from the two function pointers, which must
// therefore agree on one struct.
bool EditGameSpeed(Game& game, QWidget* parent) {
    return RunOptionDialog<GameSpeedDialog>(game, parent, SpeedFieldsOf, ApplySpeedFields, true);
}

bool EditLevel(Game& game, QWidget* parent) {
    return RunOptionDialog<LevelDialog>(game, parent, LevelFieldsOf, ApplyLevelFields, true);
}

bool EditPenalty(Game& game, QWidget* parent) {
    return RunOptionDialog<PenaltyDialog>(game, parent, PenaltyFieldsOf, ApplyPenaltyFields, true);
}

// The refusal returns the same false as Cancel, without opening the dialog. The last argument
// below keeps the ports and the address from being sent to the peer.
bool EditNetworkSettings(Game& game, QWidget* parent) {
    if (game.IsNetworkGame()) {
        return false;
    }
    return RunOptionDialog<NetworkSettingsDialog>(game, parent, NetworkFieldsOf, ApplyNetworkFields,
                                                  false);
}
