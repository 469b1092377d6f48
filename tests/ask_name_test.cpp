/*
 * Opens the real name dialog through AskName and checks the name it hands back, its keys, its
 * layout, its colours and its window controls. AskName blocks in a modal event loop, so the
 * fixture's Ask queues a callback first, and each test passes a lambda that acts on the dialog
 * from inside that loop. Unless the dialog is closed by the time the lambda is done, a rescue
 * timer closes it and fails the test. The caller's string goes in by reference as the prefilled
 * name and is compared again once Ask has returned.
 */
#include "support/Fixture.h"

#include "platform/Colors.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {
// Borrowed pointers into the open dialog, all four set before a test's lambda sees them. They are
// good only while the dialog is up, so a lambda copies out what it needs later.
struct Parts {
    QDialog *dialog = nullptr;
    QLabel *label = nullptr;
    QLineEdit *edit = nullptr;
    QPushButton *button = nullptr;
};

// sendEvent delivers the key before it returns, so the caller can check the effect on the next
// line and the event can live on the stack. The target need not have the focus.
void press(QWidget *target, int key, const QString &text = QString())
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &event);
}

// Keys as a player types them: each goes to the name box.
void type(QLineEdit *edit, const QString &text)
{
    // For plain letters and digits the Qt key code equals the upper-case character code: 'e' is
    // sent as key 0x45, Qt::Key_E, with the text "e". The text is what the box inserts, so the
    // case typed is kept.
    for (const QChar ch : text)
        press(edit, ch.toUpper().unicode(), QString(ch));
}

void paste(QLineEdit *edit, const QString &text)
{
    QApplication::clipboard()->setText(text);
    // Reading the text back tells whether the platform's clipboard works. Both branches replace
    // the selection or insert at the cursor, and both obey the box's maximum length.
    if (QApplication::clipboard()->text() == text)
        edit->paste();
    else
        edit->insert(text); // no clipboard here: what a paste does
}

const QString ShortPrompt = QStringLiteral("Votre nom ?");
// Too long for one line of the 350 pixel dialog, which makes the label wrap; ShortPrompt must fit
// on one line for the layout test to tell the two apart.
const QString LongPrompt =
    QStringLiteral("Bravo, vous entrez dans le Hall of fames ! Tapez votre nom puis OK pour l'inscrire au tableau.");
} // namespace

class AskNameDialog : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Set after the base class set-up, so this is the last value given before the test body
        // runs.
        SetAskNameForTests({}); // the real dialog
    }

    // Runs the real dialog; `drive` runs once it is up and must close it.
    bool Ask(const QString &prompt, QString &text, const std::function<void(const Parts &)> &drive,
             Color back = ToonsTextBoxColor, Color font = clPurple, const QString &caption = QStringLiteral("Bravo !"))
    {
        // Shows that the lambda really ran. Without it, a dialog that never came up would skip
        // every expectation inside the lambda.
        bool driven = false;
        // A zero timer fires only when an event loop runs, and the next one to run is the dialog's
        // own, inside AskName. Capturing by reference works because these locals outlive that
        // loop.
        QTimer::singleShot(0, [&] {
            Parts parts;
            parts.dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!parts.dialog) {
                ADD_FAILURE() << "no modal dialog is up";
                return;
            }
            // findChild returns the first match of a type, so this relies on the dialog holding
            // one label, one line edit and one push button.
            parts.label = parts.dialog->findChild<QLabel *>();
            parts.edit = parts.dialog->findChild<QLineEdit *>();
            parts.button = parts.dialog->findChild<QPushButton *>();
            if (!parts.label || !parts.edit || !parts.button) {
                ADD_FAILURE() << "the dialog lacks its prompt, name box or button";
                // Ends the modal loop at once; otherwise AskName would go on blocking until the
                // rescue timer fires.
                parts.dialog->close();
                return;
            }
            driven = true;
            drive(parts);
        });
        // Fires only when a failing test left the dialog open.
        QTimer rescue;
        rescue.setSingleShot(true);
        QObject::connect(&rescue, &QTimer::timeout, [] {
            ADD_FAILURE() << "the dialog was left open";
            // Searches the top-level windows afresh rather than using the parts, which may never
            // have been found. Only visible dialogs are closed, so a main window stays as it is.
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (qobject_cast<QDialog *>(window) && window->isVisible())
                    window->close();
            }
        });
        // Must be started before AskName, which does not return while the dialog is open. The
        // timer is a local, so leaving Ask destroys it and a test that ends within five seconds
        // never sees it fire.
        rescue.start(5000);
        const bool ok = AskName(caption, prompt, text, back, font);
        EXPECT_TRUE(driven);
        return ok;
    }
};

TEST_F(AskNameDialog, TheNameNeverGrowsPastTenCharacters)
{
    struct Case {
        const char *what;
        QString prefilled;
        std::function<void(QLineEdit *)> edit;
        QString name;
    };
    // The name opens selected, so typing or pasting at once replaces "Nagix": of the twelve
    // letters A to L the last two are dropped. Added after "Anna", only six more characters fit,
    // which gives "Annabellef" and "Anna012345".
    const Case cases[] = {
        {"typing over the name", "Nagix", [](QLineEdit *e) { type(e, "ABCDEFGHIJKL"); }, "ABCDEFGHIJ"},
        {"pasting over the name", "Nagix", [](QLineEdit *e) { paste(e, "Bartholomew the Great"); }, "Bartholome"},
        {"typing after the name", "Anna",
         [](QLineEdit *e) {
             // Moves the cursor to the end and drops the selection. Without it the first key would
             // replace "Anna" instead of extending it.
             e->end(false);
             type(e, "bellefleur");
         },
         "Annabellef"},
        {"pasting after the name", "Anna",
         [](QLineEdit *e) {
             e->end(false);
             paste(e, "0123456789");
         },
         "Anna012345"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString text = c.prefilled;
        const bool ok = Ask(ShortPrompt, text, [&](const Parts &p) {
            EXPECT_EQ(p.edit->maxLength(), 10);
            c.edit(p.edit);
            // Checked before the click, to show that the limit acts in the box itself and not only
            // on the name handed back.
            EXPECT_EQ(p.edit->text(), c.name);
            p.button->click();
        });
        EXPECT_TRUE(ok);
        EXPECT_EQ(text, c.name);
    }
}

// A pasted line break would split the name's line in the scores file: it
// becomes a space at once, as does every other control character.
TEST_F(AskNameDialog, LineBreaksAndControlCharactersBecomeSpaces)
{
    struct Case {
        const char *what;
        std::function<void(QLineEdit *)> edit;
        QString name;
    };
    // Each control character becomes one space, so "\r\n" gives two and "a=77777  Z" is exactly
    // ten characters. The last case has thirteen characters and is cut after the fifth space; that
    // trailing space is kept in the box and in the result.
    const Case cases[] = {
        {"pasting a name on two lines", [](QLineEdit *e) { paste(e, "Bob\nAl"); }, "Bob Al"},
        {"pasting a forged entry", [](QLineEdit *e) { paste(e, "a=77777\r\nZ"); }, "a=77777  Z"},
        {"pasting a tab", [](QLineEdit *e) { paste(e, "Al\tBo"); }, "Al Bo"},
        {"pasting more than ten", [](QLineEdit *e) { paste(e, "1\n2\n3\n4\n5\n6\n7"); }, "1 2 3 4 5 "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString text;
        const bool ok = Ask(ShortPrompt, text, [&](const Parts &p) {
            c.edit(p.edit);
            EXPECT_EQ(p.edit->text(), c.name);
            p.button->click();
        });
        EXPECT_TRUE(ok);
        EXPECT_EQ(text, c.name);
    }
}

TEST_F(AskNameDialog, OnlyOkGivesTheNameAndEscapeLeavesTheDialogOpen)
{
    // Here text is what the caller's string holds afterwards: the typed name when ok is true, the
    // untouched "Nagix" when it is false.
    struct Case {
        const char *what;
        std::function<void(const Parts &)> drive;
        bool ok;
        QString text;
    };
    const Case cases[] = {
        {"OK button", [](const Parts &p) { type(p.edit, "Zed"); p.button->click(); }, true, "Zed"},
        {"Enter key", [](const Parts &p) { type(p.edit, "Zed"); press(p.edit, Qt::Key_Return); }, true, "Zed"},
        {"OK on an empty box",
         [](const Parts &p) {
             press(p.edit, Qt::Key_Backspace); // the whole name is selected
             EXPECT_EQ(p.edit->text(), QString());
             // An emptied box is still a valid answer: OK returns true and the caller's string
             // becomes empty.
             p.button->click();
         },
         true, ""},
        {"close control", [](const Parts &p) { type(p.edit, "Zed"); p.dialog->close(); }, false, "Nagix"},
        {"Escape, then OK",
         [](const Parts &p) {
             type(p.edit, "Zed");
             press(p.edit, Qt::Key_Escape);   // as typed: into the name box first
             press(p.dialog, Qt::Key_Escape); // and straight to the window
             EXPECT_TRUE(p.dialog->isVisible()) << "Escape closed the dialog";
             // A running dialog already reports Rejected, so this shows that the result has not
             // moved; the visibility check above is what shows the dialog stayed open.
             EXPECT_EQ(p.dialog->result(), QDialog::Rejected) << "untouched by Escape";
             EXPECT_EQ(p.edit->text(), "Zed");
             p.button->click();
         },
         true, "Zed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for each case, so that a "Zed" from the case before cannot pass for a result.
        QString text = QStringLiteral("Nagix");
        EXPECT_EQ(Ask(ShortPrompt, text, c.drive), c.ok);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(AskNameDialog, OpensWithCaptionPromptAndTheWholeNameSelected)
{
    // A name below the limit, one of exactly ten characters, and none at all, where the selection
    // is empty too.
    for (const QString &prefilled : {QStringLiteral("Nagix"), QStringLiteral("ABCDEFGHIJ"), QString()}) {
        QString text = prefilled;
        Ask(ShortPrompt, text, [&](const Parts &p) {
            EXPECT_EQ(p.dialog->windowTitle(), "Bravo !");
            EXPECT_EQ(p.label->text(), ShortPrompt);
            EXPECT_EQ(p.edit->text(), prefilled);
            EXPECT_EQ(p.edit->selectedText(), prefilled) << "all of it selected";
            // The dialog's own focusWidget names the child that has or would get the focus, so the
            // check holds even if the window system has not activated the window.
            EXPECT_EQ(p.dialog->focusWidget(), p.edit) << "typing goes to the name box";
            p.dialog->close();
        });
    }
}

TEST_F(AskNameDialog, EditAndButtonSitInARowUnderThePromptThatWrapsWhenLong)
{
    // The height with the one-line prompt is measured first, as the baseline for both prompts
    // below.
    int shortHeight = 0;
    QString text = QStringLiteral("Nagix");
    Ask(ShortPrompt, text, [&](const Parts &p) {
        EXPECT_FALSE(p.label->wordWrap());
        shortHeight = p.dialog->height();
        p.dialog->close();
    });
    // A copy of the measurements, because the checks run after Ask has returned and the dialog is
    // closed.
    struct Seen {
        QRect label, edit, button, window;
        bool wraps = false, fixed = false;
        int oneLine = 0;
    };
    auto look = [&](const QString &prompt) {
        Seen seen;
        QString name = QStringLiteral("Nagix");
        Ask(prompt, name, [&](const Parts &p) {
            // Filled by position, so the order must follow the members of Seen. Equal minimum and
            // maximum sizes are what make a window fixed.
            seen = {p.label->geometry(), p.edit->geometry(), p.button->geometry(), p.dialog->rect(),
                    p.label->wordWrap(), p.dialog->minimumSize() == p.dialog->maximumSize(),
                    p.label->fontMetrics().height()};
            p.dialog->close();
        });
        return seen;
    };
    for (const QString &prompt : {ShortPrompt, LongPrompt}) {
        SCOPED_TRACE(prompt.toStdString());
        const Seen s = look(prompt);
        EXPECT_EQ(s.window.width(), 350);
        EXPECT_TRUE(s.fixed) << "the dialog cannot be resized";
        EXPECT_EQ(s.label.topLeft(), QPoint(10, 10));
        // The label starts at 10 and may be 330 wide, which leaves 10 pixels on the right of the
        // 350. The box covers x from 100 to 199, and the button follows at 205.
        EXPECT_LE(s.label.width(), 330);
        EXPECT_EQ(s.edit.x(), 100);
        EXPECT_EQ(s.edit.width(), 100);
        EXPECT_EQ(s.button.x(), 205);
        EXPECT_EQ(s.button.width(), 40);
        EXPECT_EQ(s.button.y(), s.edit.y());
        // QRect::bottom() is the last row inside the rectangle, so strictly greater means that the
        // box and the label share no row.
        EXPECT_GT(s.edit.y(), s.label.bottom());
        EXPECT_LE(s.edit.bottom(), s.window.bottom());
        if (prompt == LongPrompt) {
            EXPECT_TRUE(s.wraps);
            EXPECT_GE(s.label.height(), 2 * s.oneLine) << "the prompt takes several lines";
            EXPECT_GT(s.window.height(), shortHeight) << "the dialog grows with its prompt";
        } else {
            EXPECT_LT(s.label.height(), 2 * s.oneLine);
            EXPECT_EQ(s.window.height(), shortHeight);
        }
    }
}

TEST_F(AskNameDialog, ShowsTheColoursItIsGiven)
{
    struct Case {
        Color back, font;
    };
    // The last pair has a different value in each colour byte, so a swap of two channels would
    // show.
    for (const Case &c : {Case{ToonsTextBoxColor, clPurple}, Case{clBlack, clYellow}, Case{0x123456, 0xFEDCBA}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.back << " " << c.font);
        QString text = QStringLiteral("Nagix");
        Ask(ShortPrompt, text,
            [&](const Parts &p) {
                EXPECT_EQ(p.dialog->palette().color(QPalette::Window), ToQColor(c.back));
                EXPECT_EQ(p.dialog->palette().color(QPalette::WindowText), ToQColor(c.font));
                EXPECT_EQ(p.label->palette().color(QPalette::WindowText), ToQColor(c.font));
                EXPECT_EQ(p.edit->palette().color(QPalette::Base), ToQColor(c.back));
                EXPECT_EQ(p.edit->palette().color(QPalette::Text), ToQColor(c.font));
                EXPECT_EQ(p.button->palette().color(QPalette::ButtonText), ToQColor(c.font));
                // Paints the dialog into an image, so that the colour really drawn is checked as
                // well as the palette.
                const QImage shot = p.dialog->grab().toImage();
                EXPECT_EQ(shot.pixelColor(2, 2), ToQColor(c.back)) << "the window is filled with it";
                // Both points lie close to a corner, away from the label that starts at (10, 10),
                // so only the background is there.
                EXPECT_EQ(shot.pixelColor(shot.width() - 3, shot.height() - 2), ToQColor(c.back));
                p.dialog->close();
            },
            c.back, c.font);
    }
}

// F10 quits the game from anywhere, the name dialog included: the dialog
// closes without OK and the main window closes behind it.
TEST_F(AskNameDialog, F10ClosesTheDialogAndTheGameWindow)
{
    // The game window has to exist before the dialog opens, since the key pressed in the name box
    // must close both.
    MainWindow &f = MakeWindow();
    QString name = QStringLiteral("Ann");
    // Nothing here closes the dialog but the key; if F10 had no effect, the rescue timer would end
    // the test with a failure.
    const bool ok = Ask(ShortPrompt, name, [](const Parts &p) { press(p.edit, Qt::Key_F10); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(name, QStringLiteral("Ann"));
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.timer.Enabled());
}

// A dialog border: a caption with a close control, and neither a minimise
// nor a maximise control (the size is fixed).
TEST_F(AskNameDialog, TheCaptionHasACloseControlOnly)
{
    struct Hint {
        const char *name;
        Qt::WindowType flag;
        bool wanted;
    };
    const Hint hints[] = {
        {"custom controls", Qt::CustomizeWindowHint, true},  {"caption", Qt::WindowTitleHint, true},
        {"close", Qt::WindowCloseButtonHint, true},           {"minimise", Qt::WindowMinimizeButtonHint, false},
        {"maximise", Qt::WindowMaximizeButtonHint, false},    {"no frame", Qt::FramelessWindowHint, false},
    };
    QString text = QStringLiteral("Nagix");
    Ask(ShortPrompt, text, [&](const Parts &p) {
        const Qt::WindowFlags flags = p.dialog->windowFlags();
        // Qt::Dialog is made of several bits, one shared with other window types, so the type is
        // masked out and compared whole instead of tested as a flag.
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
        for (const Hint &hint : hints)
            EXPECT_EQ(flags.testFlag(hint.flag), hint.wanted) << hint.name;
        EXPECT_EQ(p.dialog->minimumSize(), p.dialog->maximumSize()) << "nothing to maximise";
        p.dialog->close();
    });
}

// The game waits on the dialog: minimised by a window manager that offers
// it anyway, it comes straight back, ready for the name.
TEST_F(AskNameDialog, AMinimisedDialogComesBack)
{
    QString text = QStringLiteral("Nagix");
    Ask(ShortPrompt, text, [&](const Parts &p) {
        p.dialog->setWindowState(Qt::WindowMinimized);
        QCoreApplication::processEvents();
        // The second pass handles events that were posted while the first was running, such as a
        // restore queued in answer to the change of state.
        QCoreApplication::processEvents();
        EXPECT_FALSE(p.dialog->isMinimized());
        EXPECT_TRUE(p.dialog->isVisible());
        p.dialog->close();
    });
}
