#pragma once

#include <QString>

#include <functional>

class QAccessibleEvent;
class Label;

// What a screen reader is told of the game's own widgets. A `Label` draws
// its caption itself, so Qt cannot read it: its accessible interface gives
// the caption as its value, and as its name too, after the accessible name
// the window gave it ("Points du joueur 1 : 1250"). A caption that changes
// is announced only while an accessibility client listens, so a game step
// costs the same without one.

// Makes Qt read every `Label` through that interface; call before the first
// label is asked for (the window does, before it builds its widgets).
void UseAccessibleLabels();

// What the label's interface gives as its name.
QString AccessibleLabelName(const Label &label);

// Tells the listening client that the label's caption changed.
void AnnounceCaption(Label &label);

// Qt tells no one of its events on a platform without an accessibility
// client (the tests' offscreen one): tests listen to the game's here.
using AccessibleListener = std::function<void(QAccessibleEvent *event)>;
void SetAccessibleListenerForTests(AccessibleListener listener);
