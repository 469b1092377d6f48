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

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
AskNameHook &hook()
{
    static AskNameHook answer;
    return answer;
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
//
// Its prompt, name box and button are laid out at a scale: the game's in
// fullscreen, so that it reads from a sofa. F11 while it waits lays it out
// again at the new one.
class NameDialog : public QDialog {
public:
    NameDialog(const QString &prompt, Color fontColor)
        : label(new QLabel(prompt, this)), edit(new QLineEdit(this)), button(new QPushButton(QStringLiteral("OK"), this))
    {
        // A caption with a close control only; with its fixed size the
        // window manager has nothing to maximise.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
        QPalette buttonColors = button->palette();
        buttonColors.setColor(QPalette::ButtonText, ToQColor(fontColor));
        button->setPalette(buttonColors);
    }

    // Sizes and places the controls `scale` times their own size, and the
    // dialog in the middle of `over`.
    void LayOut(double scale, const QRect &over)
    {
        auto px = [scale](int pixels) { return static_cast<int>(std::lround(pixels * scale)); };
        setFont(MakeFont(QStringLiteral("Lucida Console"), px(16), true));
        label->setWordWrap(false);
        label->move(px(LabelLeft), px(LabelTop));
        label->adjustSize();
        if (label->width() > px(LabelMaxWidth)) {
            label->setWordWrap(true);
            label->resize(px(LabelMaxWidth), label->heightForWidth(px(LabelMaxWidth)));
        }
        const int editTop = label->y() + label->height() + px(Gap);
        edit->setGeometry(label->x() + px(EditOffset), editTop, px(EditWidth), edit->sizeHint().height());
        button->setGeometry(edit->x() + edit->width() + px(Gap), editTop, px(ButtonWidth), edit->height());
        setFixedSize(px(NameDialogWidth), edit->y() + edit->height() + px(Gap));
        move(over.center() - QPoint(width() / 2, height() / 2));
    }

    QLabel *const label;
    QLineEdit *const edit;
    QPushButton *const button;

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

// The dialog up at the moment; cleared when it goes.
QPointer<NameDialog> &openDialog()
{
    static QPointer<NameDialog> dialog;
    return dialog;
}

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

void ScaleNameDialog(double scale, const QRect &over)
{
    if (NameDialog *dialog = openDialog())
        dialog->LayOut(std::max(1.0, scale), over);
}

void SetAskNameForTests(AskNameHook answer)
{
    hook() = std::move(answer);
}

bool AskName(const QString &Caption, const QString &Prompt, QString &Text, Color BackColor, Color FontColor)
{
    if (hook())
        return hook()(Caption, Prompt, Text, BackColor, FontColor);

    // Owned here: the window and its controls go on every path.
    auto dialog = std::make_unique<NameDialog>(Prompt, FontColor);
    dialog->setAutoFillBackground(true);
    setColors(dialog.get(), BackColor, FontColor);
    dialog->setWindowTitle(Caption);

    QLineEdit *edit = dialog->edit;
    edit->setAccessibleName(QStringLiteral("Votre nom"));
    edit->setAccessibleDescription(QStringLiteral("Dix caractères au plus"));
    dialog->label->setBuddy(edit); // a screen reader reads the prompt with the box
    edit->setFrame(false);
    edit->setMaxLength(MaxNameLength);
    edit->setValidator(new SavableNameValidator(edit));
    edit->setText(Text);
    edit->selectAll();
    edit->setFocus();

    QPushButton *button = dialog->button;
    button->setAccessibleDescription(QStringLiteral("Inscrit ce nom au tableau d'honneur"));
    button->setDefault(true);
    button->setAutoDefault(true);
    QObject::connect(button, &QPushButton::clicked, dialog.get(), &QDialog::accept);

    // On the screen of the game's window.
    const QWidget *game = QApplication::activeWindow();
    const QScreen *screen = game ? game->screen() : QGuiApplication::primaryScreen();
    dialog->LayOut(DialogScale(), screen ? screen->availableGeometry() : QRect());

    openDialog() = dialog.get();
    const bool ok = dialog->exec() == QDialog::Accepted;
    if (ok)
        Text = edit->text();
    return ok;
}
