// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Platform/Access.h"

#include "Platform/Controls.h"
#include "Platform/Form.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QPainter>

namespace Platform {

namespace {

// A label reads as text: its name is the caption as it stands now, and its
// characters can be read one by one (a readout's leading blanks included).
class TLabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TLabelAccessible(QWidget* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return Caption();
        return QAccessibleWidget::text(t);
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // Read only, nothing to select.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return Caption().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Caption().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return {};
    }

private:
    QString Caption() const { return static_cast<const TLabel*>(object())->Caption(); }
};

class TDrawingAccessible : public QAccessibleWidget {
public:
    explicit TDrawingAccessible(QWidget* area) : QAccessibleWidget(area, QAccessible::Canvas) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description)
            return static_cast<const TDrawingArea*>(object())->Description();
        return QAccessibleWidget::text(t);
    }
};

// Called for each class name of an object, most derived first.
QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* w = static_cast<QWidget*>(object);
    if (className == QLatin1String("Platform::TForm"))
        return new QAccessibleWidget(w, QAccessible::Window);
    if (className == QLatin1String("Platform::TLabel"))
        return new TLabelAccessible(w);
    if (className == QLatin1String("Platform::TShape"))
        return new QAccessibleWidget(w, QAccessible::Graphic);
    if (className == QLatin1String("Platform::TDrawingArea"))
        return new TDrawingAccessible(w);
    return nullptr;
}

} // namespace

namespace Access {

void Install()
{
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

void Name(QWidget* control, const QString& name, const QString& description)
{
    control->setAccessibleName(name);
    if (!description.isEmpty())
        control->setAccessibleDescription(description);
}

void CaptionChanged(QWidget* label)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent e(label, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&e);
}

void DescriptionChanged(QWidget* area)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent e(area, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&e);
}

} // namespace Access

TDrawingArea::TDrawingArea(TForm* form, const QString& name, TPlace place, TDescribe describe)
    : QWidget(form), place_(std::move(place)), describe_(std::move(describe))
{
    // Like a graphic control, it never paints: the surface under it shows.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setUpdatesEnabled(false);
    setAccessibleName(name);
    setGeometry(place_());
    lower();
    form->installEventFilter(this);
}

bool TDrawingArea::eventFilter(QObject*, QEvent* e)
{
    if (e->type() == QEvent::Show || e->type() == QEvent::Resize)
        setGeometry(place_());
    return false;
}

namespace {
constexpr int CursorSize = 15;
}

TKeyCursor::TKeyCursor(TForm* form) : QWidget(form)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Cursor del teclado"));
    resize(CursorSize, CursorSize);
    hide();
}

void TKeyCursor::ShowAt(QPoint client)
{
    move(client - QPoint(CursorSize / 2, CursorSize / 2));
    raise();
    show();
}

// Two magenta rings, a colour no drawing of the program uses, open at the
// centre so that the pixel under the pointer stays visible.
void TKeyCursor::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QColor(255, 0, 255));
    p.drawRect(0, 0, CursorSize - 1, CursorSize - 1);
    p.drawRect(1, 1, CursorSize - 3, CursorSize - 3);
    const int c = CursorSize / 2;
    p.drawLine(c, 2, c, c - 3);
    p.drawLine(c, c + 3, c, CursorSize - 3);
    p.drawLine(2, c, c - 3, c);
    p.drawLine(c + 3, c, CursorSize - 3, c);
}

} // namespace Platform
