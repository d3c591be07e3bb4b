#include "records/dialogs/keyboard_dialog.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/game.h"
#include "platform/ui/win_keys.h"
#include "records/dialogs/dialog_ids.h"
#include "records/dialogs/dialog_widgets.h"
#include "records/dialogs/key_names.h"

namespace {

// The fields of a set in id order, with their labels.
struct FieldRow {
    const char* label;
    KeyAction action;
};
constexpr FieldRow kFieldRows[kKeyActions] = {
    {"Left:", kActionLeft}, {"Right:", kActionRight}, {"Rotate:", kActionRotate},
    {"Down:", kActionDown}, {"Drop:", kActionDrop},
};

bool IsEnter(int qt_key) {
    return qt_key == Qt::Key_Return || qt_key == Qt::Key_Enter;
}

// Keys that move the focus or close the dialog rather than being captured.
bool IsDialogKey(int qt_key) {
    return qt_key == Qt::Key_Tab || qt_key == Qt::Key_Backtab || qt_key == Qt::Key_Escape;
}

}  // namespace

KeyCaptureEdit::KeyCaptureEdit(QWidget* parent) : QLineEdit(parent) {
    // The text is always the key's name: no typing, pasting, dropping or input method.
    setReadOnly(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void KeyCaptureEdit::SetKey(const KeyBinding& key) {
    code = key.code;
    data = key.data;
    setText(QString::fromStdString(KeyNameOf(key.data)));
}

bool KeyCaptureEdit::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // Every key but the dialog's own is a key to capture, not a shortcut.
        auto* key = static_cast<QKeyEvent*>(event);
        if (!IsDialogKey(key->key()) && !IsEnter(key->key())) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void KeyCaptureEdit::keyPressEvent(QKeyEvent* event) {
    if (IsDialogKey(event->key()) || IsEnter(event->key())) {
        event->ignore();  // the dialog closes on Esc and captures Enter itself
        return;
    }
    Capture(*event);
    event->accept();
}

void KeyCaptureEdit::Capture(const QKeyEvent& event) {
    const WinKeyPress key = WinKeyFromQt(event.key(), event.modifiers(), event.nativeScanCode());
    if (key.vk != 0) {
        SetKey({key.vk, key.data});
    }
}

void KeyCaptureEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    emit FocusGained(this);
}

KeyboardDialog::KeyboardDialog(const KeyTable& keys, QWidget* parent)
    : QDialog(parent), keys_(keys) {
    SetCaption(this, kDialogKeyboard, QStringLiteral("Keyboard Configuration"));
    auto* two_player = new QGroupBox(QStringLiteral("Two Player"), this);
    auto* players = new QHBoxLayout(two_player);
    players->addWidget(
        CreateSet(QStringLiteral("Player 1 (Left)"), kKeySetPlayer1, kKeysPlayer1First));
    players->addWidget(
        CreateSet(QStringLiteral("Player 2 (Right)"), kKeySetPlayer2, kKeysPlayer2First));
    auto* sets = new QHBoxLayout;
    sets->addWidget(
        CreateSet(QStringLiteral("Single Player /  Network"), kKeySetSingle, kKeysSingleFirst));
    sets->addWidget(two_player, 2);

    // Neither button is a default button: Enter belongs to the key fields.
    QPushButton* ok = IdButton(QStringLiteral("OK"), kKeysOkButton, this);
    QPushButton* cancel = IdButton(QStringLiteral("Cancel"), kIdCancel, this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sets);
    layout->addLayout(buttons);
    fields_[kKeySetSingle][kActionLeft]->setFocus();
}

QWidget* KeyboardDialog::CreateSet(const QString& title, int set, int first_id) {
    auto* group = new QGroupBox(title, this);
    auto* form = new QFormLayout(group);
    for (int i = 0; i < kKeyActions; ++i) {
        auto* field = new KeyCaptureEdit(group);
        field->setObjectName(ControlName(first_id + i));
        field->SetKey(keys_.sets[set][kFieldRows[i].action]);
        connect(field, &KeyCaptureEdit::FocusGained, this,
                [this](KeyCaptureEdit* gained) { current_ = gained; });
        fields_[set][kFieldRows[i].action] = field;
        form->addRow(QString::fromLatin1(kFieldRows[i].label), field);
    }
    return group;
}

KeyTable KeyboardDialog::Keys() const {
    KeyTable keys = keys_;
    for (int set : {kKeySetSingle, kKeySetPlayer1, kKeySetPlayer2}) {
        for (int action = 0; action < kKeyActions; ++action) {
            keys.sets[set][action] = fields_[set][action]->Key();
        }
    }
    return keys;
}

KeyCaptureEdit* KeyboardDialog::Field(int set, KeyAction action) const {
    if (set < 0 || set >= kKeySets || action < 0 || action >= kKeyActions) {
        return nullptr;
    }
    return fields_[set][action];
}

void KeyboardDialog::keyPressEvent(QKeyEvent* event) {
    if (IsEnter(event->key())) {
        // A focused button is pressed, as Space would. Otherwise Enter is the dialog's OK
        // action, which here puts Enter into the current field and keeps the dialog open. The
        // keypad's Enter keeps its extended flag, so that it is the key the game then sees.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
            button->click();
        } else if (current_ != nullptr) {
            current_->Capture(*event);
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool EditKeyboard(Game& game, QWidget* parent) {
    KeyboardDialog dialog(game.keys, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    game.keys = dialog.Keys();
    return true;
}
