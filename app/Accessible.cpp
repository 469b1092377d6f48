/*
 * Gives each Label an accessible interface and reports its caption changes. Once
 * UseAccessibleLabels has installed the factory, Qt gets that interface from it, and the interface
 * reads the live label at every query instead of keeping a copy. AnnounceCaption sends its events
 * through one function, to the listener if one is set, else to Qt.
 */
#include "app/Accessible.h"

#include "app/Controls.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

#include <limits>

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

// Labels are plain widgets to Qt's meta-objects: told apart by their type.
QAccessibleInterface *labelInterface(const QString &, QObject *object)
{
    if (auto *label = dynamic_cast<Label *>(object))
        return new LabelInterface(label); // owned by Qt's accessibility cache
    // Null leaves the object to Qt's other factories and its default interfaces.
    return nullptr;
}

void announce(QAccessibleEvent &event)
{
    if (listener())
        listener()(&event);
    else
        QAccessible::updateAccessibility(&event);
}
} // namespace

void UseAccessibleLabels()
{
    // The static is initialised once, so further calls do not install the factory again.
    static const bool installed = (QAccessible::installFactory(labelInterface), true);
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
    if (!QAccessible::isActive() && !listener())
        return;
    QAccessibleEvent named(&label, QAccessible::NameChanged);
    announce(named);
    // The caption is part of the name, so "1250" sends both events and "TEMPS" just the first.
    if (isNumber(label.Caption())) {
        QAccessibleValueChangeEvent valued(&label, label.Caption().toInt());
        announce(valued);
    }
}

void SetAccessibleListenerForTests(AccessibleListener listening)
{
    // An empty function ends the listening: events go to Qt again.
    listener() = std::move(listening);
}
