#pragma once

#include <QDialog>
#include <QLineEdit>
#include <array>

#include "records/settings.h"

// An edit box that captures one key: a press stores the key's virtual-key code and key data
// and shows the key's name instead of any typed character. Tab and Esc keep their dialog
// meaning; Enter is left to the dialog.
class KeyCaptureEdit final : public QLineEdit {
    Q_OBJECT

public:
    explicit KeyCaptureEdit(QWidget* parent = nullptr);

    // Shows the name of the key; a key without a name shows empty but keeps its values.
    void SetKey(const KeyBinding& key);
    // Takes the pressed key; a key without a virtual-key code leaves the field as it is.
    void Capture(const QKeyEvent& event);
    KeyBinding Key() const { return {code, data}; }

    int32_t data = 0;
    int32_t code = 0;

signals:
    void FocusGained(KeyCaptureEdit* field);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};

// "Keyboard Configuration": fifteen key fields for the single, player1 and player2 sets.
// Enter (main or keypad) goes into the field that last had the focus; only the OK button
// closes it with OK (Enter on the focused button presses it).
class KeyboardDialog final : public QDialog {
    Q_OBJECT

public:
    explicit KeyboardDialog(const KeyTable& keys, QWidget* parent = nullptr);
    // `keys` with the fifteen fields' bindings; duplicates are allowed.
    KeyTable Keys() const;
    // The field of a set and an action; set is single, player1 or player2.
    KeyCaptureEdit* Field(int set, KeyAction action) const;
    KeyCaptureEdit* CurrentField() const { return current_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* CreateSet(const QString& title, int set, int first_id);

    KeyTable keys_;
    std::array<std::array<KeyCaptureEdit*, kKeyActions>, kKeySets> fields_{};
    // The field that last gained the focus; it belongs to this dialog, so it never outlives it.
    KeyCaptureEdit* current_ = nullptr;
};

class Game;
// Runs the dialog on the game's key table and takes the keys over on OK. Nothing is sent to
// the peer. Returns whether the user confirmed.
bool EditKeyboard(Game& game, QWidget* parent);
