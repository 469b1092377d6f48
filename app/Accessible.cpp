#include "app/Accessible.h"

#include "app/Controls.h"
#include "app/Stage.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

#include <algorithm>
#include <limits>
#include <vector>

namespace {
AccessibleListener &listener()
{
    static AccessibleListener listening;
    return listening;
}

bool isNumber(const QString &text)
{
    bool number = false;
    text.toInt(&number);
    return number;
}

// A label read as static text. One that shows a number (the points, the
// lives, the clock) is also a read-only value, which Orca reads as such.
class LabelInterface : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit LabelInterface(Label *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name: return AccessibleLabelName(label());
        case QAccessible::Value: return label().Caption();
        default: return QAccessibleWidget::text(kind);
        }
    }

    void *interface_cast(QAccessible::InterfaceType kind) override
    {
        // Asked at each query, so the answer follows the caption: "1250" offers a value, "TEMPS"
        // or an empty caption does not.
        if (kind == QAccessible::ValueInterface && isNumber(label().Caption()))
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(kind);
    }

    QVariant currentValue() const override { return label().Caption().toInt(); }
    void setCurrentValue(const QVariant &) override {} // the game alone sets it
    QVariant maximumValue() const override { return std::numeric_limits<int32_t>::max(); }
    QVariant minimumValue() const override { return std::numeric_limits<int32_t>::min(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    // The cast holds because the constructor takes nothing but a Label.
    const Label &label() const { return *static_cast<const Label *>(widget()); }
};

// A panel is read as a status bar: Orca's "read status bar" and flat review
// read what it holds, and a notice inside one is said without its role.
class PanelInterface : public QAccessibleWidget {
public:
    explicit PanelInterface(Panel *panel) : QAccessibleWidget(panel, QAccessible::StatusBar) {}
};

// The game's area, which holds the keyboard's focus: named for where the
// player is. Its name changes as the game goes; Orca takes a canvas's name
// changes for no news, and reads the new name when asked "where am I".
class StageInterface : public QAccessibleWidget {
public:
    explicit StageInterface(Stage *stage) : QAccessibleWidget(stage, QAccessible::Canvas) {}
};

// Never shown: it carries the words of one notice to the screen reader,
// which says a notification as it shows.
class Notice : public QWidget {
public:
    explicit Notice(QWidget *parent) : QWidget(parent) { setGeometry(0, 0, 0, 0); }
    uint64_t said = 0; // when it was last given words, counted in notices
};

class NoticeInterface : public QAccessibleWidget {
public:
    explicit NoticeInterface(Notice *notice) : QAccessibleWidget(notice, QAccessible::Notification) {}
};

// The game's widgets are plain widgets to Qt's meta-objects: told apart by
// their type. Each interface is owned by Qt's accessibility cache.
QAccessibleInterface *gameInterface(const QString &, QObject *object)
{
    if (auto *label = dynamic_cast<Label *>(object))
        return new LabelInterface(label);
    if (auto *panel = dynamic_cast<Panel *>(object))
        return new PanelInterface(panel);
    if (auto *stage = dynamic_cast<Stage *>(object))
        return new StageInterface(stage);
    if (auto *notice = dynamic_cast<Notice *>(object))
        return new NoticeInterface(notice);
    return nullptr;
}

bool clientListens()
{
    return QAccessible::isActive() || listener();
}

void announce(QAccessibleEvent &event)
{
    if (listener())
        listener()(&event);
    else
        QAccessible::updateAccessibility(&event);
}
} // namespace

void UseAccessibleWidgets()
{
    static const bool installed = (QAccessible::installFactory(gameInterface), true);
    (void)installed;
}

QString AccessibleLabelName(const Label &label)
{
    const QString name = label.accessibleName();
    // Without a given name the caption stands alone, with no leading separator.
    return name.isEmpty() ? label.Caption() : name + QStringLiteral(" : ") + label.Caption();
}

void AnnounceCaption(Label &label)
{
    if (!clientListens())
        return;
    QAccessibleEvent named(&label, QAccessible::NameChanged);
    announce(named);
    if (isNumber(label.Caption())) {
        QAccessibleValueChangeEvent valued(&label, label.Caption().toInt());
        announce(valued);
    }
}

// Orca takes a while to ask a notice its name, the more so while the game
// sleeps between its pumps: each notice of a round keeps its words until
// the round comes back to it, by when Orca has long said them.
void Announce(QWidget &statusBar, const QString &text)
{
    if (!clientListens())
        return;
    constexpr size_t Round = 8;
    // A notice declares no meta-object: Qt's casts would take any widget.
    std::vector<Notice *> notices;
    for (QObject *child : statusBar.children()) {
        if (auto *notice = dynamic_cast<Notice *>(child))
            notices.push_back(notice);
    }
    while (notices.size() < Round)
        notices.push_back(new Notice(&statusBar)); // owned by the status bar
    Notice *next = *std::min_element(notices.begin(), notices.end(),
                                     [](const Notice *a, const Notice *b) { return a->said < b->said; });
    static uint64_t noticesSaid = 0;
    next->said = ++noticesSaid;
    next->setAccessibleName(text);
    QAccessibleEvent shown(next, QAccessible::ObjectShow);
    announce(shown);
}

// Qt 6.4's bridge tells a widget shown or hidden as "showing" at most, and
// only for windows; a client keeps the states it read, and Orca reads only
// what is both showing and visible. "Visible" is sent here as the bridge
// sends its own state changes: on its connection to the accessibility bus
// (named "a11y"), from the object's path (its accessible id). Where these
// change, the signal reaches no one and nothing else happens.
namespace {
void tellVisible(QWidget &widget, bool visible)
{
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(&widget);
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!interface || !bus.isConnected())
        return;
    const QString path = QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(interface));
    QDBusMessage signal =
        QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("StateChanged"));
    signal << QStringLiteral("visible") << int(visible) << 0 << QVariant::fromValue(QDBusVariant(0)) << QVariantMap();
    bus.send(signal);
}
} // namespace

void TellShowing(QWidget &widget)
{
    if (!clientListens())
        return;
    const bool visible = widget.isVisible();
    QList<QWidget *> widgets = widget.findChildren<QWidget *>();
    widgets.prepend(&widget);
    for (QWidget *each : widgets) {
        // A notice is never shown; a widget hidden on its own stays so.
        if (each->isVisible() != visible || dynamic_cast<Notice *>(each))
            continue;
        QAccessibleEvent told(each, visible ? QAccessible::ObjectShow : QAccessible::ObjectHide);
        announce(told);
        tellVisible(*each, visible);
    }
}

void SetAccessibleListenerForTests(AccessibleListener listening)
{
    // An empty function ends the listening: events go to Qt again.
    listener() = std::move(listening);
}
