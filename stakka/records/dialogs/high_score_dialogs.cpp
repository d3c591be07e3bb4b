/*
 * Asks for the name of a new high score and shows the table with its win counters. The name prompt
 * sends key events for itself and its controls through one event filter, which decides from the
 * time since opening and the set of held keys whether they get through. The table dialog works on
 * the caller's table by reference: a clear button changes it at once and then redraws every
 * figure, so closing has nothing to save or undo. The two functions at the end run these dialogs
 * modally.
 */
#include "records/dialogs/high_score_dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

#include "records/dialogs/dialog_ids.h"
#include "records/dialogs/dialog_widgets.h"

namespace {

constexpr int kIconSize = 32;

QLabel* NumberLabel(int id, QWidget* parent) {
    QLabel* label = ValueLabel(id, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLabel* FilledLabel(int id, int value, QWidget* parent) {
    QLabel* label = ValueLabel(id, parent);
    label->setText(QString::number(value));
    return label;
}

// A stored name on one line, cut with an ellipsis where it would not fit the column; the
// whole name stays readable in the tool tip.
void ShowName(QLabel* label, const std::string& name, int width) {
    QString text = ToQString(name);
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, width);
    label->setText(shown);
    // Refresh calls this again for the same label, so when nothing was cut an empty text removes
    // the tool tip an earlier, longer name left behind.
    label->setToolTip(shown == text ? QString() : text);
}

// A steady clock, so that a change of the system time can neither shorten nor stretch the key
// guard.
std::chrono::milliseconds MonotonicNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace

// opened_at_ is initialised by calling clock_, so clock_ must stay declared before it in the
// class: members are initialised in declaration order, whatever order is written here.
NewHighScoreDialog::NewHighScoreDialog(int player, int rank, int score, int rows, int pieces,
                                       QWidget* parent)
    : QDialog(parent), clock_(MonotonicNow), opened_at_(clock_()) {
    SetCaption(this, kDialogNewHighScore, QStringLiteral("New High Score!"));
    auto* icon = new QLabel(this);
    icon->setPixmap(QApplication::windowIcon().pixmap(kIconSize, kIconSize));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Player:"), FilledLabel(kNewScorePlayer, player, this));
    form->addRow(QStringLiteral("Rank:"), FilledLabel(kNewScoreRank, rank, this));
    form->addRow(QStringLiteral("Score:"), FilledLabel(kNewScoreScore, score, this));
    form->addRow(QStringLiteral("Rows:"), FilledLabel(kNewScoreRows, rows, this));
    form->addRow(QStringLiteral("Pieces:"), FilledLabel(kNewScorePieces, pieces, this));
    name_ = IdLineEdit(kNewScoreName, this);
    // The limit counts UTF-16 units, not bytes: 40 letters "é" fit the field, and Name() returns
    // them as 80 bytes of UTF-8.
    name_->setMaxLength(kMaxNameLength);
    form->addRow(QStringLiteral("Name:"), name_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(ControlName(kIdOk));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(ControlName(kIdCancel));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* columns = new QHBoxLayout;
    columns->addWidget(icon);
    columns->addLayout(form, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
    name_->setFocus();

    // Keys go to the focused control first, so each control is watched, not only the dialog.
    installEventFilter(this);
    // This must come after all controls are created: findChildren returns only those that exist
    // now, and a control added later would get its keys unfiltered.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

std::string NewHighScoreDialog::Name() const {
    return ToStdString(name_->text());
}

bool NewHighScoreDialog::AcceptsKeys() const {
    // The end of the guard is inclusive: opened at 1000 ms, the dialog ignores keys at 1499 and
    // takes them at 1500.
    return clock_() - opened_at_ >= kKeyGuard;
}

void NewHighScoreDialog::SetClock(Clock clock) {
    clock_ = std::move(clock);
    opened_at_ = clock_();
    keys_down_.clear();
}

// Restarts the guard from the moment of showing, so time spent between construction and exec()
// does not use it up. Keys recorded before a repeated show are forgotten too.
void NewHighScoreDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    opened_at_ = clock_();
    keys_down_.clear();
}

// Returning true ends the event here; anything else goes on to its target. A key that a control
// leaves unhandled is passed up to the dialog and filtered a second time, which is harmless
// because adding or removing the same key twice leaves keys_down_ unchanged.
bool NewHighScoreDialog::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            if (Ignores(*static_cast<QKeyEvent*>(event))) {
                // Taken as a plain key, which is then dropped: no mnemonic presses a button.
                event->accept();
                return true;
            }
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (Ignores(*static_cast<QKeyEvent*>(event))) {
                return true;
            }
            break;
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

// Decides on one key event and keeps keys_down_ current. Example: a key goes down 300 ms after
// opening and stays down. That press is ignored and not recorded, so its repeat at 600 ms is
// ignored as well. Once the key is released and pressed again, the new press is recorded and its
// repeats pass.
bool NewHighScoreDialog::Ignores(const QKeyEvent& key) {
    // The guard is tested before the set is touched; recording a key pressed during the guard
    // would let its later repeats through.
    if (!AcceptsKeys()) {
        return true;
    }
    if (key.isAutoRepeat()) {
        return !keys_down_.contains(key.key());
    }
    // A ShortcutOverride matches neither branch: it comes before the KeyPress of the same stroke,
    // and that one records the key.
    if (key.type() == QEvent::KeyPress) {
        keys_down_.insert(key.key());
    } else if (key.type() == QEvent::KeyRelease) {
        keys_down_.erase(key.key());
    }
    return false;
}

HighScoresDialog::HighScoresDialog(HighScoreTable& table, QWidget* parent)
    : QDialog(parent), table_(table) {
    SetCaption(this, kDialogHighScores, QStringLiteral("High Scores"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateTable());
    layout->addWidget(CreateCounters());
    auto* bottom = new QHBoxLayout;
    QPushButton* ok = IdButton(QStringLiteral("OK"), kIdOk, this);
    // IdButton turns auto-default off, so OK has to be made the default button explicitly.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(ok);
    bottom->addWidget(ClearButton(QStringLiteral("Clear All"), kClearAllButton, this,
                                  &HighScoresDialog::ClearAll));
    bottom->addStretch();
    layout->addLayout(bottom);
    // Must follow CreateTable and CreateCounters, which set the label pointers and name_width_
    // that Refresh uses.
    Refresh();
    ok->setFocus();
}

QWidget* HighScoresDialog::CreateTable() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    const char* headings[] = {"Rank", "Name", "Score", "Rows", "Pieces"};
    for (int column = 0; column < 5; ++column) {
        auto* heading = new QLabel(QString::fromLatin1(headings[column]), box);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        grid->addWidget(heading, 0, column);
    }
    // Grid row 0 holds the headings, so table row 0 goes to grid row 1 as rank 1, and the Clear
    // button takes the grid row after the last rank. The id arrays need an entry for each of the
    // kHighScoreRows rows.
    for (int row = 0; row < kHighScoreRows; ++row) {
        grid->addWidget(new QLabel(QString::number(row + 1), box), row + 1, 0);
        rows_[row] = {
            ValueLabel(kHighScoreNameIds[row], box), NumberLabel(kHighScoreScoreIds[row], box),
            NumberLabel(kHighScoreRowsIds[row], box), NumberLabel(kHighScorePiecesIds[row], box)};
        grid->addWidget(rows_[row].name, row + 1, 1);
        grid->addWidget(rows_[row].score, row + 1, 2);
        grid->addWidget(rows_[row].rows, row + 1, 3);
        grid->addWidget(rows_[row].pieces, row + 1, 4);
    }
    // The name column is as wide as the blank row's name, whatever a stored name holds.
    name_width_ = rows_[0].name->fontMetrics().horizontalAdvance(QString::fromLatin1(kBlankName));
    grid->setColumnMinimumWidth(1, name_width_);
    // The column may grow with the dialog, but names are still cut to name_width_, not to its
    // current width.
    grid->setColumnStretch(1, 1);
    grid->addWidget(ClearButton(QStringLiteral("Clear"), kClearEntriesButton, box,
                                &HighScoresDialog::ClearEntries),
                    kHighScoreRows + 1, 4);
    return box;
}

QWidget* HighScoresDialog::CreateCounters() {
    auto* counters = new QWidget(this);
    auto* columns = new QHBoxLayout(counters);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->addWidget(CounterGroup(QStringLiteral("Two Player"),
                                    {QStringLiteral("Player 1:"), kHighScoreDual1, &dual_1_},
                                    {QStringLiteral("Player 2:"), kHighScoreDual2, &dual_2_},
                                    kClearTwoPlayerButton, &HighScoresDialog::ClearTwoPlayer));
    columns->addWidget(CounterGroup(
        QStringLiteral("Network"), {QStringLiteral("Wins:"), kHighScoreNetworkWins, &network_wins_},
        {QStringLiteral("Loses:"), kHighScoreNetworkLoses, &network_loses_}, kClearNetworkButton,
        &HighScoresDialog::ClearNetwork));
    return counters;
}

QGroupBox* HighScoresDialog::CounterGroup(const QString& title, const Counter& first,
                                          const Counter& second, int clear_id,
                                          void (HighScoresDialog::*clear)()) {
    auto* group = new QGroupBox(title, this);
    auto* form = new QFormLayout(group);
    // Each Counter holds the address of a label member of the dialog; storing the new label there
    // is what lets Refresh reach it later.
    for (const Counter* counter : {&first, &second}) {
        *counter->label = NumberLabel(counter->id, group);
        form->addRow(counter->text, *counter->label);
    }
    form->addRow(ClearButton(QStringLiteral("Clear"), clear_id, group, clear));
    return group;
}

QPushButton* HighScoresDialog::ClearButton(const QString& text, int id, QWidget* parent,
                                           void (HighScoresDialog::*clear)()) {
    QPushButton* button = IdButton(text, id, parent);
    // The clear functions change only the table. The redraw follows here, so ClearAll also redraws
    // just once, after all three parts are cleared.
    connect(button, &QPushButton::clicked, this, [this, clear] {
        (this->*clear)();
        Refresh();
    });
    return button;
}

// Shows the entries in stored order without sorting; the fixed rank labels rely on entries[0]
// being the best result.
void HighScoresDialog::Refresh() {
    for (int row = 0; row < kHighScoreRows; ++row) {
        const HighScoreEntry& entry = table_.entries[row];
        ShowName(rows_[row].name, entry.name, name_width_);
        rows_[row].score->setText(QString::number(entry.score));
        rows_[row].rows->setText(QString::number(entry.rows));
        rows_[row].pieces->setText(QString::number(entry.pieces));
    }
    dual_1_->setText(QString::number(table_.dual_1));
    dual_2_->setText(QString::number(table_.dual_2));
    network_wins_->setText(QString::number(table_.network_wins));
    network_loses_->setText(QString::number(table_.network_loses));
}

void HighScoresDialog::ClearEntries() {
    table_.ClearEntries();
}

void HighScoresDialog::ClearTwoPlayer() {
    table_.ClearTwoPlayer();
}

void HighScoresDialog::ClearNetwork() {
    table_.ClearNetwork();
}

void HighScoresDialog::ClearAll() {
    table_.ClearEntries();
    table_.ClearTwoPlayer();
    table_.ClearNetwork();
}

// The name is written only on OK, so the caller must check the result first; an empty name still
// counts as accepted. The rank is the displayed one: QueueHighScoreEntry passes 1 for table index
// 0.
bool AskHighScoreName(QWidget* parent, int player, int rank, int score, int rows, int pieces,
                      std::string& name) {
    NewHighScoreDialog dialog(player, rank, score, rows, pieces, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    name = dialog.Name();
    return true;
}

// Returns once the dialog is closed; until then the table must stay alive, since the buttons write
// to it directly.
void ShowHighScoresDialog(QWidget* parent, HighScoreTable& table) {
    HighScoresDialog dialog(table, parent);
    dialog.exec();
}
