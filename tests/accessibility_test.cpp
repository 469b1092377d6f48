// What a screen reader reads of the game, through Qt's accessibility
// interface: the score panel as the game changes it, the intro's page, the
// menus, the record dialog and the error box, all named in French.

#include "support/GameDriver.h"

#include "app/Accessible.h"
#include "app/Application.h"
#include "platform/AppDir.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <set>
#include <functional>
#include <string>
#include <vector>

namespace {

// Every child of `parent` with its role and name, depth first.
void collect(QAccessibleInterface *parent, std::vector<QAccessibleInterface *> &found)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface *child = parent->child(i);
        found.push_back(child);
        collect(child, found);
    }
}

QAccessibleInterface *findByRole(QAccessibleInterface *parent, QAccessible::Role role)
{
    std::vector<QAccessibleInterface *> found;
    collect(parent, found);
    for (QAccessibleInterface *child : found) {
        if (child->role() == role)
            return child;
    }
    return nullptr;
}

QStringList childNames(QObject *object)
{
    QStringList names;
    QAccessibleInterface *parent = QAccessible::queryAccessibleInterface(object);
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->role() != QAccessible::Separator)
            names << parent->child(i)->text(QAccessible::Name);
    }
    return names;
}

// Runs `look` once a modal window is up, from inside its own event loop,
// then closes that window; a window that never comes fails the test.
class WhileModal {
public:
    explicit WhileModal(std::function<void(QWidget *)> look)
    {
        QObject::connect(&watch_, &QTimer::timeout, [this, look] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                watch_.stop();
                seen = true;
                look(modal);
                modal->close();
            }
        });
        watch_.start(0);
    }
    bool seen = false;

private:
    QTimer watch_;
};

class Accessibility : public WindowGameTest {
protected:
    void SetUp() override
    {
        WindowGameTest::SetUp();
        SetAccessibleListenerForTests([this](QAccessibleEvent *event) {
            heard.push_back({event->object(), event->type(),
                             event->type() == QAccessible::ValueChanged
                                 ? static_cast<QAccessibleValueChangeEvent *>(event)->value().toInt()
                                 : 0});
            // A notice is said as it shows, with the name it has then.
            QAccessibleInterface *told = event->accessibleInterface();
            if (event->type() == QAccessible::ObjectShow && told->role() == QAccessible::Notification)
                notices.push_back({told->text(QAccessible::Name), told->object(), told->parent()->object(),
                                   static_cast<QWidget *>(told->object())->isVisible()});
        });
    }
    void TearDown() override
    {
        SetAccessibleListenerForTests({});
        WindowGameTest::TearDown();
    }

    struct Heard {
        QObject *object;
        QAccessible::Event type;
        int value;
    };
    // The values announced for `object`, in order.
    std::vector<int> ValuesAnnounced(QObject *object) const
    {
        std::vector<int> values;
        for (const Heard &event : heard) {
            if (event.object == object && event.type == QAccessible::ValueChanged)
                values.push_back(event.value);
        }
        return values;
    }
    int NamesAnnounced(QObject *object) const
    {
        return static_cast<int>(std::count_if(heard.begin(), heard.end(), [object](const Heard &event) {
            return event.object == object && event.type == QAccessible::NameChanged;
        }));
    }

    // Whether `object` was last told shown (true) or hidden (false).
    std::optional<bool> ToldShowing(QObject *object) const
    {
        std::optional<bool> told;
        for (const Heard &event : heard) {
            if (event.object == object && event.type == QAccessible::ObjectShow)
                told = true;
            if (event.object == object && event.type == QAccessible::ObjectHide)
                told = false;
        }
        return told;
    }
    QStringList NoticesSaid() const
    {
        QStringList said;
        for (const Notice &notice : notices)
            said << notice.text;
        return said;
    }

    std::vector<Heard> heard;
    struct Notice {
        QString text;
        QObject *object;
        QObject *statusBar;
        bool shownOnScreen;
    };
    std::vector<Notice> notices;
};

// What the game only draws or plays is said as a notice of the status bar
// on show, which Orca speaks as it shows, without its role; the notice
// itself never shows on the screen.
TEST_F(Accessibility, WhatTheGameSaysIsANoticeOfThePanelOnShow)
{
    MainWindow &f = StartGame(StartRow({{10, 'S'}, {30, 'P'}}), 2);
    EXPECT_EQ(NoticesSaid(), (QStringList{"Au tour du joueur 1", "A vos marques...", "Prêt ?", "Partez !!!"}));
    for (const Notice &notice : notices) {
        EXPECT_EQ(notice.statusBar, f.scorePanel);
        EXPECT_FALSE(notice.shownOnScreen);
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(f.scorePanel)->role(), QAccessible::StatusBar);
    f.game.SetLives(0, 1);
    f.game.SetLives(1, 0);
    namesToGive = {"Zoé"};
    f.game.SetPoints(0, 99999);
    Step();
    RunOutOfTime();
    ASSERT_EQ(f.game.Mode, 0);
    const QStringList said = NoticesSaid();
    ASSERT_EQ(said.size(), 7) << said.join(" | ").toStdString();
    EXPECT_EQ(said[4], QStringLiteral("Joueur 1 : une vie perdue, il n'en reste aucune."));
    EXPECT_EQ(said[5], QStringLiteral("Partie terminée. Nouveau record du joueur 1 !"));
    EXPECT_TRUE(said[6].startsWith(QStringLiteral("Hall of fames. 1. Zoé : 99999 points."))) << said[6].toStdString();
    EXPECT_EQ(notices.back().statusBar, f.introPanel) << "said by the intro, which shows then";
    // A screen reader asks a notice its words a while after it showed: the
    // last ones said still hold their own.
    std::set<QObject *> objects;
    for (const Notice &notice : notices) {
        objects.insert(notice.object);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(notice.object)->text(QAccessible::Name), notice.text);
    }
    EXPECT_EQ(objects.size(), notices.size());
}

// The game's area holds the focus, so that "where am I" says where the
// player is rather than the menu item last used: the intro, or the game and
// whose turn it is.
TEST_F(Accessibility, TheGameHoldsTheFocusNamedForWhereThePlayerIs)
{
    MainWindow &f = Open(StartRow({{10, 'S'}, {30, 'P'}}), 2);
    QAccessibleInterface *game = QAccessible::queryAccessibleInterface(f.stage);
    EXPECT_EQ(f.focusWidget(), f.stage);
    EXPECT_EQ(game->role(), QAccessible::Canvas) << "Orca takes its name changes for no news";
    EXPECT_EQ(game->text(QAccessible::Name), QStringLiteral("Écran d'accueil"));
    StartNewGame();
    EXPECT_EQ(game->text(QAccessible::Name), QStringLiteral("Partie, au tour du joueur 1"));
    Step();
    RunOutOfTime();
    EXPECT_EQ(game->text(QAccessible::Name), QStringLiteral("Partie, au tour du joueur 2"));
    f.keyDown(VK_ESCAPE);
    EXPECT_EQ(game->text(QAccessible::Name), QStringLiteral("Écran d'accueil"));
    EXPECT_EQ(f.focusWidget(), f.stage);
}

// A screen reader that first looked while the score panel or player 2's
// labels were hidden finds them once they show: the window tells it, as Qt
// does not.
TEST_F(Accessibility, PanelsAndLabelsShownLaterAreToldShowing)
{
    MainWindow &f = Open(StartRow({{10, 'S'}, {30, 'P'}}), 2);
    heard.clear();
    StartNewGame();
    for (QObject *shown : std::initializer_list<QObject *>{f.scorePanel, f.pointsLabel[0], f.livesLabel[1],
                                                           f.nameLabel[1], f.timeLabel, f.fieldView})
        EXPECT_EQ(ToldShowing(shown), true) << shown->metaObject()->className();
    EXPECT_EQ(ToldShowing(f.introPanel), false);
    EXPECT_EQ(ToldShowing(f.introView), false);
    f.onOnePlayer(); // between games, as the menu does
    Step();
    EXPECT_EQ(ToldShowing(f.livesLabel[1]), false);
}

// Without an accessibility client nothing is said nor made: a game costs
// what it did.
TEST_F(Accessibility, NothingIsSaidWithoutAClient)
{
    SetAccessibleListenerForTests({});
    ASSERT_FALSE(QAccessible::isActive());
    MainWindow &f = Open(StartRow({{10, 'S'}, {30, 'P'}}), 2);
    const qsizetype before = f.scorePanel->children().size();
    StartNewGame();
    Step();
    RunOutOfTime();
    EXPECT_EQ(f.scorePanel->children().size(), before) << "no notice made";
}

// The score panel draws its values itself: a screen reader reads each one
// by its French name with the value shown, and hears of every change, the
// count-up of a bonus step by step.
TEST_F(Accessibility, ThePointsReadAloudFollowTheBonusAsItCountsUp)
{
    MainWindow &f = StartGame(StartRow({{10, 'S'}, {11, 'P'}, {12, 'P'}, {30, 'P'}}));
    QAccessibleInterface *points = QAccessible::queryAccessibleInterface(f.pointsLabel[0]);
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->role(), QAccessible::StaticText);
    EXPECT_EQ(points->text(QAccessible::Name), QStringLiteral("Points du joueur 1 : 0"));

    Step();
    Step(); // two foods eaten
    heard.clear();
    RunOutOfTime(); // a life lost: the food bonus counts up, a food a step
    const int32_t total = f.game.GetPoints(0);
    ASSERT_GT(total, 0);
    const QString shown = QString::number(total);
    EXPECT_EQ(points->text(QAccessible::Name), QStringLiteral("Points du joueur 1 : ") + shown);
    EXPECT_EQ(points->text(QAccessible::Value), shown);
    ASSERT_NE(points->valueInterface(), nullptr);
    EXPECT_EQ(points->valueInterface()->currentValue().toInt(), total);

    const std::vector<int> values = ValuesAnnounced(f.pointsLabel[0]);
    ASSERT_EQ(values.size(), 2u) << "each step of the count-up is heard";
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(values.back(), total);
    EXPECT_EQ(NamesAnnounced(f.pointsLabel[0]), static_cast<int>(values.size()));
}

struct ValueCase {
    const char *name;
    std::function<Label *(MainWindow &)> label;
    QString accessibleName; // before " : " and the value
    std::function<int32_t(const Game &)> value;
};

void PrintTo(const ValueCase &c, std::ostream *out)
{
    *out << c.name;
}

class AccessibleValues : public Accessibility, public ::testing::WithParamInterface<ValueCase> {};

// Lives and the clock of both players are read the same way, as a
// two-player game goes on; the panel's name says whose turn it is.
TEST_P(AccessibleValues, EachValueOfTheScorePanelIsReadWithItsName)
{
    const ValueCase &c = GetParam();
    MainWindow &f = StartGame(StartRow({{10, 'S'}, {30, 'P'}}), 2);
    QAccessibleInterface *panel = QAccessible::queryAccessibleInterface(f.scorePanel);
    EXPECT_EQ(panel->text(QAccessible::Name), QStringLiteral("Au tour du joueur 1"));
    Step();
    RunOutOfTime(); // the turn passes
    EXPECT_EQ(panel->text(QAccessible::Name), QStringLiteral("Au tour du joueur 2"));
    Step();
    Step();

    Label *label = c.label(f);
    const QString value = QString::number(c.value(f.game));
    ASSERT_EQ(label->Caption(), value) << "the panel shows the game's value";
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(label);
    EXPECT_EQ(read->text(QAccessible::Name), c.accessibleName + QStringLiteral(" : ") + value);
    EXPECT_EQ(read->valueInterface()->currentValue().toInt(), c.value(f.game));
    const std::vector<int> values = ValuesAnnounced(label);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), c.value(f.game));
}

INSTANTIATE_TEST_SUITE_P(
    Accessibility, AccessibleValues,
    ::testing::Values(ValueCase{"LivesOfPlayer1", [](MainWindow &f) { return f.livesLabel[0]; },
                                QStringLiteral("Vies du joueur 1"), [](const Game &g) { return g.GetLives(0); }},
                      ValueCase{"LivesOfPlayer2", [](MainWindow &f) { return f.livesLabel[1]; },
                                QStringLiteral("Vies du joueur 2"), [](const Game &g) { return g.GetLives(1); }},
                      ValueCase{"Clock", [](MainWindow &f) { return f.timeLabel; }, QStringLiteral("Chrono"),
                                [](const Game &g) { return g.GameTime; }}),
    [](const auto &info) { return std::string(info.param.name); });

// Captions are read as they stand.
TEST_F(Accessibility, ACaptionOfThePanelIsReadAsItStands)
{
    MainWindow &f = Open(StartRow({{10, 'S'}, {30, 'P'}}));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(f.nameLabel[0])->text(QAccessible::Name), QStringLiteral("Joueur 1"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(f.timeCaption)->text(QAccessible::Name), QStringLiteral("TEMPS"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(f.timeCaption)->valueInterface(), nullptr) << "no number";
}

// The intro's page is a picture: its text is the picture's name, which flat
// review and "read status bar" say (the intro is a status bar), and it
// follows the page shown. The hall of fame is said, not spelled: no run of
// full stops.
TEST_F(Accessibility, TheIntroPageIsReadAsItsTitleAndLines)
{
    MainWindow &f = Open(StartRow({{10, 'S'}, {30, 'P'}}));
    QAccessibleInterface *panel = QAccessible::queryAccessibleInterface(f.introPanel);
    EXPECT_EQ(panel->role(), QAccessible::StatusBar);
    EXPECT_EQ(panel->text(QAccessible::Name), QStringLiteral("Écran d'accueil"));
    QAccessibleInterface *intro = QAccessible::queryAccessibleInterface(f.introView);
    const QString hallOfFame = intro->text(QAccessible::Name);
    EXPECT_TRUE(hallOfFame.startsWith(QStringLiteral("Hall of fames\n1. Nagix : 50000 points\n2. Nagix : 40000 points")))
        << hallOfFame.toStdString();
    EXPECT_FALSE(hallOfFame.contains(QStringLiteral(".."))) << hallOfFame.toStdString();
    for (int tick = 0; tick < 100; ++tick)
        Step();
    ASSERT_EQ(f.game.Mode, 1);
    const QString instructions = intro->text(QAccessible::Name);
    EXPECT_TRUE(instructions.startsWith(QStringLiteral("Instructions 1/3\n"))) << instructions.toStdString();
    EXPECT_TRUE(instructions.contains(f.drawing.Instructions[0]));
}

// The menus read as their captions, without the access key's mark, and
// "Son" tells its check mark.
TEST_F(Accessibility, TheMenusReadInFrench)
{
    MainWindow &f = Open(StartRow({{10, 'S'}, {30, 'P'}}));
    EXPECT_EQ(childNames(f.menuBar()), (QStringList{"Jeu", "Options"}));
    EXPECT_EQ(childNames(f.gameMenu->menu()), (QStringList{"Nouvelle Partie", "Quitter"}));
    EXPECT_EQ(childNames(f.optionsMenu->menu()), (QStringList{"Style", "Joueurs", "Son", "Reset des Scores"}));
    EXPECT_EQ(childNames(f.styleMenu->menu()), (QStringList{"8 bits des années 80", "Toons"}));
    EXPECT_EQ(childNames(f.playersMenu->menu()), (QStringList{"1 Joueur", "2 Joueurs"}));
    QAccessibleInterface *options = QAccessible::queryAccessibleInterface(f.optionsMenu->menu());
    QAccessibleInterface *sound = options->child(2);
    ASSERT_EQ(sound->text(QAccessible::Name), QStringLiteral("Son"));
    EXPECT_TRUE(sound->state().checkable);
    EXPECT_TRUE(sound->state().checked);
    f.soundAction->trigger();
    EXPECT_FALSE(sound->state().checked);
}

// The record dialog: its caption, a name box named in French and labelled
// by the prompt, holding the name, and the OK button. The prompt is the
// box's label only: a screen reader says it once, with the box.
TEST_F(Accessibility, TheRecordDialogsPartsAreNamedInFrench)
{
    SetAskNameForTests({}); // the real dialog
    const QString caption = QStringLiteral("C'est un nouveau record !");
    const QString prompt = QStringLiteral("Joueur 1, quel est votre nom ?");
    WhileModal look([&](QWidget *dialog) {
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(dialog);
        EXPECT_EQ(window->role(), QAccessible::Dialog);
        EXPECT_EQ(window->text(QAccessible::Name), caption);
        EXPECT_EQ(window->text(QAccessible::Description), QString());
        QAccessibleInterface *label = findByRole(window, QAccessible::StaticText);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(QAccessible::Name), prompt);
        QAccessibleInterface *edit = findByRole(window, QAccessible::EditableText);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(QAccessible::Name), QStringLiteral("Votre nom"));
        EXPECT_EQ(edit->text(QAccessible::Description), QStringLiteral("Dix caractères au plus"));
        EXPECT_EQ(edit->text(QAccessible::Value), QStringLiteral("Zoé"));
        const auto labelledBy = edit->relations(QAccessible::Label);
        ASSERT_EQ(labelledBy.size(), 1);
        EXPECT_EQ(labelledBy[0].first->text(QAccessible::Name), prompt);
        QAccessibleInterface *ok = findByRole(window, QAccessible::Button);
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(QAccessible::Name), QStringLiteral("OK"));
        EXPECT_EQ(ok->text(QAccessible::Description), QStringLiteral("Inscrit ce nom au tableau d'honneur"));
    });
    QString name = QStringLiteral("Zoé");
    ::AskName(caption, prompt, name, ToonsWindowColor, clPurple);
    EXPECT_TRUE(look.seen);
}

// The error box says what it is, then its message once, as its text's
// name: a file of the game's own folder by its name alone, any other with
// its folder, which tells where. Its button is OK.
TEST_F(Accessibility, TheErrorBoxIsNamedAndReadsItsMessageOnce)
{
    MainWindow &f = Open(StartRow({{10, 'S'}, {30, 'P'}}));
    SetErrorBoxForTests({}); // the real box
    struct Case {
        QString shown;
        QString said;
    };
    const Case cases[] = {
        {QStringLiteral("Impossible d'ouvrir le fichier ") + AppDirFile(QStringLiteral("L1.txt")) + QLatin1Char('.'),
         QStringLiteral("Impossible d'ouvrir le fichier L1.txt.")},
        {QStringLiteral("Le fichier /home/zoe/.local/share/nagix/scores.txt est abîmé."),
         QStringLiteral("Le fichier /home/zoe/.local/share/nagix/scores.txt est abîmé.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        WhileModal look([&](QWidget *box) {
            ASSERT_NE(qobject_cast<QMessageBox *>(box), nullptr);
            EXPECT_EQ(static_cast<QMessageBox *>(box)->text(), c.shown) << "the eye reads the whole path";
            QAccessibleInterface *read = QAccessible::queryAccessibleInterface(box);
            EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("Erreur de Nagix"));
            EXPECT_EQ(read->text(QAccessible::Description), QString()) << "the message is not said twice";
            QStringList texts;
            std::vector<QAccessibleInterface *> found;
            collect(read, found);
            for (QAccessibleInterface *part : found) {
                if (part->role() == QAccessible::StaticText && !part->text(QAccessible::Name).isEmpty())
                    texts << part->text(QAccessible::Name);
            }
            EXPECT_EQ(texts, QStringList{c.said});
            QAccessibleInterface *ok = findByRole(read, QAccessible::Button);
            ASSERT_NE(ok, nullptr);
            EXPECT_EQ(ok->text(QAccessible::Name), QStringLiteral("OK"));
        });
        f.activateWindow();
        ShowErrorBox(c.shown);
        EXPECT_TRUE(look.seen);
    }
}

} // namespace
