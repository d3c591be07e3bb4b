#pragma once

#include <QDialog>
#include <functional>

class Shell;

// The advertisement shown when the About box closes: "OK" (accept) closes it, the web button,
// Esc and the close box reject it.
class PromotionDialog final : public QDialog {
    Q_OBJECT

public:
    explicit PromotionDialog(QWidget* parent = nullptr);
};

// The About box. Its help buttons open their pages and leave it open; OK runs the promotion
// dialog and opens the maker's web page when that dialog was rejected.
class AboutBox final : public QDialog {
    Q_OBJECT

public:
    // working_directory ends with a separator (or is empty); the shell is borrowed.
    AboutBox(const QString& working_directory, Shell& shell, QWidget* parent = nullptr);

    // How the promotion dialog is run; returns its result code. For tests.
    void SetPromotionRunner(std::function<int(QWidget*)> runner) { run_promotion_ = runner; }

private:
    void OnOk();
    void OpenPage(const QString& relative);
    QWidget* CreateMoreInformation();

    QString working_directory_;
    Shell& shell_;
    std::function<int(QWidget*)> run_promotion_;
};

// The maker's web page, opened with the desktop's handler.
void OpenMakerWebPage(Shell& shell);
