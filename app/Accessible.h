#pragma once

#include <QString>

#include <functional>

class QAccessibleEvent;
class QWidget;
class Label;

// What a screen reader is told of the game's own widgets, as Orca 43 reads
// Qt 6.4's accessibility bridge. A `Label` draws its caption itself, so Qt
// cannot read it: its accessible interface gives the caption as its value,
// and as its name too, after the accessible name the window gave it
// ("Points du joueur 1 : 1250"). A `Panel` is a status bar, which Orca's
// "read status bar" and flat review read. The `Stage`, which holds the
// keyboard's focus, is a canvas named for where the player is, read by
// "where am I". What the game only draws or plays is said as a notice of
// the status bar on show: Orca speaks a notification as it shows, even
// without the focus, and inside a status bar without its role. Everything
// is told only while an accessibility client listens, so a game step costs
// the same without one.

// Makes Qt read the game's widgets through those interfaces; call before
// the first one is asked for (the window does, before it builds them).
void UseAccessibleWidgets();

// What the label's interface gives as its name.
QString AccessibleLabelName(const Label &label);

// Tells the listening client that the label's caption changed.
void AnnounceCaption(Label &label);

// Says `text` to a listening screen reader as a notice of `statusBar` (a
// panel): Orca speaks a notification as it shows, and without its role
// inside a status bar. Nothing shows on the screen.
void Announce(QWidget &statusBar, const QString &text);

// Tells the listening client that `widget` and what it holds were shown or
// hidden: Qt does not, and a screen reader that first looked while they
// were hidden would never find them.
void TellShowing(QWidget &widget);

// Qt tells no one of its events on a platform without an accessibility
// client (the tests' offscreen one): tests listen to the game's here.
using AccessibleListener = std::function<void(QAccessibleEvent *event)>;
void SetAccessibleListenerForTests(AccessibleListener listener);
