#include "app/AskName.h"

#include "app/Application.h"
#include "halloffame/Score.h"
#include "halloffame/ScoreTable.h"
#include "platform/Font.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QValidator>

#include <cmath>
#include <memory>

namespace {
AskNameHook &hook()
{
    static AskNameHook answer;
    return answer;
}

// The dialog up at the moment; cleared when it goes.
QPointer<QDialog> &openDialog()
{
    static QPointer<QDialog> dialog;
    return dialog;
}

constexpr int LabelLeft = 10;
constexpr int LabelTop = 10;
constexpr int LabelMaxWidth = 330;
constexpr int EditOffset = 90;
constexpr int EditWidth = 100;
constexpr int ButtonWidth = 40;
constexpr int Gap = 5;

// Escape leaves the dialog open: a name is always asked for. F10, the
// game's quit key, still quits: the dialog closes without OK and every
// window of the game closes behind it.
class NameDialog : public QDialog {
public:
    NameDialog()
    {
        // A caption with a close control only; with its fixed size the
        // window manager has nothing to maximise.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    }

protected:
    // Some window managers (Openbox) offer to minimise any dialog whatever
    // its hints, and take the game's window down with it: the game waits on
    // this dialog, so it comes straight back.
    void changeEvent(QEvent *event) override
    {
        QDialog::changeEvent(event);
        if (event->type() == QEvent::WindowStateChange && isMinimized())
            QTimer::singleShot(0, this, [this] {
                setWindowState(windowState() & ~Qt::WindowMinimized);
                show();
                activateWindow();
            });
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_F10) {
            event->accept();
            reject();
            QApplication::closeAllWindows();
            return;
        }
        QDialog::keyPressEvent(event);
    }
};

// A line break, carriage return or other control character typed or pasted
// into the name becomes a space at once: every name that can be saved reads
// back from the scores file.
class SavableNameValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = SavableName(input);
        return Acceptable;
    }
};

void setColors(QWidget *widget, Color back, Color font)
{
    QPalette colors = widget->palette();
    colors.setColor(QPalette::Window, ToQColor(back));
    colors.setColor(QPalette::Base, ToQColor(back));
    colors.setColor(QPalette::WindowText, ToQColor(font));
    colors.setColor(QPalette::Text, ToQColor(font));
    widget->setPalette(colors);
}
} // namespace

bool AnswerNameDialog(bool confirm)
{
    QDialog *dialog = openDialog();
    if (!dialog)
        return false;
    if (confirm)
        dialog->accept();
    else
        dialog->reject(); // what the close control does
    return true;
}

void SetAskNameForTests(AskNameHook answer)
{
    hook() = std::move(answer);
}

bool AskName(const QString &Caption, const QString &Prompt, QString &Text, Color BackColor, Color FontColor)
{
    if (hook())
        return hook()(Caption, Prompt, Text, BackColor, FontColor);

    // Owned here: the window and its controls go on every path. In
    // fullscreen it is shown at the game's scale.
    const double scale = DialogScale();
    auto px = [scale](int pixels) { return static_cast<int>(std::lround(pixels * scale)); };
    auto dialog = std::make_unique<NameDialog>();
    dialog->setAutoFillBackground(true);
    setColors(dialog.get(), BackColor, FontColor);
    dialog->setFont(MakeFont(QStringLiteral("Lucida Console"), px(16), true));
    dialog->setWindowTitle(Caption);

    auto *label = new QLabel(Prompt, dialog.get());
    label->move(px(LabelLeft), px(LabelTop));
    label->adjustSize();
    if (label->width() > px(LabelMaxWidth)) {
        label->setWordWrap(true);
        label->resize(px(LabelMaxWidth), label->heightForWidth(px(LabelMaxWidth)));
    }

    auto *edit = new QLineEdit(dialog.get());
    edit->setAccessibleName(QStringLiteral("Votre nom"));
    edit->setAccessibleDescription(QStringLiteral("Dix caractères au plus"));
    label->setBuddy(edit); // a screen reader reads the prompt with the box
    edit->setFrame(false);
    edit->setMaxLength(MaxNameLength);
    edit->setValidator(new SavableNameValidator(edit));
    edit->setText(Text);
    edit->selectAll();
    const int editTop = label->y() + label->height() + px(Gap);
    edit->setGeometry(label->x() + px(EditOffset), editTop, px(EditWidth), edit->sizeHint().height());
    edit->setFocus();

    auto *button = new QPushButton(QStringLiteral("OK"), dialog.get());
    QPalette buttonColors = button->palette();
    buttonColors.setColor(QPalette::ButtonText, ToQColor(FontColor));
    button->setPalette(buttonColors);
    button->setAccessibleDescription(QStringLiteral("Inscrit ce nom au tableau d'honneur"));
    button->setDefault(true);
    button->setAutoDefault(true);
    QObject::connect(button, &QPushButton::clicked, dialog.get(), &QDialog::accept);
    button->setGeometry(edit->x() + edit->width() + px(Gap), editTop, px(ButtonWidth), edit->height());

    dialog->setFixedSize(px(NameDialogWidth), edit->y() + edit->height() + px(Gap));
    // On the screen of the game's window.
    const QWidget *game = QApplication::activeWindow();
    if (const QScreen *screen = game ? game->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
    }

    openDialog() = dialog.get();
    const bool ok = dialog->exec() == QDialog::Accepted;
    if (ok)
        Text = edit->text();
    return ok;
}
