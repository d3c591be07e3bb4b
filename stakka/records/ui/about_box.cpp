/*
 * Builds two modal dialogs in code, an information box and the promotion it runs on OK, and
 * reaches the desktop only through a borrowed Shell. The constructors lay out labels and buttons
 * and wire the clicks. CreateMoreInformation ties each help button to one page, which OpenPage
 * resolves against the working directory. OnOk runs the promotion through run_promotion_, opens
 * the web page if the result code is a rejection, and then closes the box.
 */
#include "records/ui/about_box.h"

#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ui/shell.h"
#include "records/ui/app_info.h"

namespace {

// Control ids of the About box buttons.
constexpr int kHelpButton = 1044;
constexpr int kLicenceButton = 1045;
constexpr int kQuillmarkButton = 1046;

// A dialog's size given in dialog units: a quarter of the average character width across,
// an eighth of the font height down.
QSize DialogUnits(const QWidget& dialog, int width, int height) {
    const QFontMetrics metrics(dialog.font());
    // Multiplying before dividing keeps the fraction: with an average character width of 7, 234
    // units give 1638 / 4 = 409 pixels, whereas 7 / 4 taken first would give 234.
    return QSize(width * metrics.averageCharWidth() / 4, height * metrics.height() / 8);
}

QLabel* PictureLabel(const QString& resource, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(QPixmap(resource));
    label->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    return label;
}

QPushButton* IdButton(const QString& text, int id, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    // The id lives on only in the object name: 1044 becomes "button_1044", which findChild can
    // look up.
    button->setObjectName(QStringLiteral("button_%1").arg(id));
    // Otherwise Qt makes the button the default while it has the focus, and Enter would press it
    // instead of OK.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

PromotionDialog::PromotionDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Try velmor Kubrola 3D..."));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PictureLabel(QStringLiteral(":/stakka/bitmaps/181.png"), this));
    auto* text = new QLabel(
        QStringLiteral("From the makers of Duofall32: cubes that tumble into a glass well in "
                       "three dimensions, with bonus objects and a mode for every mood."),
        this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("button_1"));
    ok->setDefault(true);
    auto* visit = new QPushButton(QStringLiteral("Visit Velmor Software on the WWW..."), this);
    visit->setObjectName(QStringLiteral("button_2"));
    visit->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(visit);
    layout->addLayout(buttons);
    // Neither button opens anything here; the dialog only ends with a result code, and OnOk acts
    // on it.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(visit, &QPushButton::clicked, this, &QDialog::reject);
    setFixedWidth(DialogUnits(*this, 320, 210).width());
}

// The initial runner blocks in exec on a temporary dialog until the user answers. The shell is
// kept by reference, so it must outlive the box.
AboutBox::AboutBox(const QString& working_directory, Shell& shell, QWidget* parent)
    : QDialog(parent),
      working_directory_(working_directory),
      shell_(shell),
      run_promotion_([](QWidget* owner) { return PromotionDialog(owner).exec(); }) {
    setWindowTitle(QString::asprintf(kAboutCaptionFormat, kVersion));
    auto* columns = new QHBoxLayout(this);
    columns->addWidget(PictureLabel(QStringLiteral(":/stakka/bitmaps/148.png"), this));
    auto* text = new QVBoxLayout;
    auto* heading = new QHBoxLayout;
    heading->addWidget(PictureLabel(QStringLiteral(":/stakka/bitmaps/icon_32.png"), this));
    auto* product = new QLabel(QString::asprintf(kProductFormat, kVersion), this);
    product->setObjectName(QStringLiteral("product"));
    heading->addWidget(product, 1);
    text->addLayout(heading);
    auto* company = new QLabel(QString::fromUtf8(kCompanyLine), this);
    company->setWordWrap(true);
    text->addWidget(company);
    // The terms end in "at", so the address has to follow them to finish the sentence.
    auto* terms = new QLabel(QStringLiteral("%1 %2").arg(kTermsOfUse, kMakerEmail), this);
    terms->setWordWrap(true);
    text->addWidget(terms);
    text->addWidget(CreateMoreInformation());
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("button_1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &AboutBox::OnOk);
    text->addWidget(ok, 0, Qt::AlignRight);
    columns->addLayout(text, 1);
    // Its width in dialog units; the wrapped texts decide the height.
    const int width = DialogUnits(*this, 234, 135).width();
    // heightForWidth returns -1 for a layout whose height does not depend on its width; the
    // maximum then falls back to the minimum hint.
    setFixedSize(width, std::max(heightForWidth(width), minimumSizeHint().height()));
}

QWidget* AboutBox::CreateMoreInformation() {
    auto* group = new QGroupBox(QStringLiteral("More Information"), this);
    auto* row = new QHBoxLayout(group);
    const struct {
        const char* text;
        int id;
        const char* page;
    } buttons[] = {{"Help", kHelpButton, "help/help.html"},
                   {"Licence", kLicenceButton, "help/licence.html"},
                   {"Quillmark", kQuillmarkButton, "help/quillmark.html"}};
    for (const auto& entry : buttons) {
        QPushButton* button = IdButton(QString::fromLatin1(entry.text), entry.id, group);
        const QString page = QString::fromLatin1(entry.page);
        // The page is captured by value because a click arrives after the loop's locals are gone.
        connect(button, &QPushButton::clicked, this, [this, page] { OpenPage(page); });
        row->addWidget(button);
    }
    return group;
}

void AboutBox::OpenPage(const QString& relative) {
    // Plain concatenation: "/data/" gives "/data/help/help.html", but without the final separator
    // the folder and page names would run together.
    shell_.OpenFile(working_directory_ + QDir::toNativeSeparators(relative));
}

// Only the OK button leads here; Esc goes straight to QDialog::reject, so it closes the box
// without a promotion.
void AboutBox::OnOk() {
    if (run_promotion_(this) == QDialog::Rejected) {
        OpenMakerWebPage(shell_);
    }
    accept();
}

void OpenMakerWebPage(Shell& shell) {
    shell.OpenAddress(QString::fromLatin1(kMakerWebAddress));
}
