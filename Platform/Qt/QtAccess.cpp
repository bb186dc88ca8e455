// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Platform/Access.h"
#include "Platform/Qt/QtBackend.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>

namespace Platform::QtBackend {

namespace {

// The whole text as one run in the program's language. Qt's own edit box
// reports a run of no characters at each offset, and Orca 43 then drops the
// last character of the value it reads.
QString OneRun(int count, int offset, int* start, int* end)
{
    if (offset < 0 || offset > count) {
        *start = *end = -1;
        return {};
    }
    *start = 0;
    *end = count;
    return QStringLiteral("language:%1;").arg(QLatin1String(Platform::Access::Language));
}

// Hidden from screen readers while a drawing covers the control.
bool Covered(const QObject* control) { return control->property("opticaCovered").toBool(); }

class TGraphicAccessible : public QAccessibleWidget {
public:
    TGraphicAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (Covered(object()))
            s.invisible = true;
        return s;
    }
};

// A label reads as text: its name is the caption as it stands now, and its
// characters can be read one by one (a readout's leading blanks included).
class TLabelAccessible : public TGraphicAccessible, public QAccessibleTextInterface {
public:
    explicit TLabelAccessible(QWidget* label) : TGraphicAccessible(label, QAccessible::StaticText) {}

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
        return OneRun(characterCount(), offset, start, end);
    }

private:
    QString Caption() const { return static_cast<const TLabelWidget*>(object())->Caption(); }
};

// An edit box as Qt's own interface gives it, but with its text attributes in
// one run (see OneRun).
class TEditAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
    explicit TEditAccessible(QWidget* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return Edit()->text();
        return QAccessibleWidget::text(t);
    }

    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t == QAccessible::Value)
            Edit()->setText(text);
        else
            QAccessibleWidget::setText(t, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectableText = true;
        if (Edit()->isReadOnly())
            s.readOnly = true;
        else
            s.editable = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        if (index == 0 && Edit()->hasSelectedText()) {
            *start = Edit()->selectionStart();
            *end = *start + static_cast<int>(Edit()->selectedText().size());
        }
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            Edit()->deselect();
    }
    void setSelection(int index, int start, int end) override
    {
        if (index == 0)
            Edit()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
    QString text(int start, int end) const override { return Edit()->text().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Edit()->text().size()); }
    QRect characterRect(int offset) const override
    {
        // Measured from the cursor's rectangle, without moving the cursor: a
        // query must not send caret events.
        const QLineEdit* e = Edit();
        const QString text = e->text();
        const QFontMetrics m = e->fontMetrics();
        QRect r = e->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        r.translate(
            m.horizontalAdvance(text.left(offset)) - m.horizontalAdvance(text.left(e->cursorPosition())), 0);
        r.setWidth(offset < text.size() ? m.horizontalAdvance(text[offset]) : 1);
        return QRect(e->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int) override { Edit()->setCursorPosition(start); }
    QString attributes(int offset, int* start, int* end) const override
    {
        return OneRun(characterCount(), offset, start, end);
    }

    void deleteText(int start, int end) override { replaceText(start, end, {}); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override
    {
        QString t = Edit()->text();
        t.replace(start, end - start, text);
        Edit()->setText(t);
    }

private:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(object()); }
};

class TDrawingAccessible : public QAccessibleWidget {
public:
    explicit TDrawingAccessible(QWidget* area) : QAccessibleWidget(area, QAccessible::Canvas) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description)
            return QString::fromStdString(
                static_cast<const TDrawingAreaWidget*>(object())->Area().Description());
        return QAccessibleWidget::text(t);
    }
};

// What Announce shows: a notification, which Orca speaks as it appears, in
// a status bar, so that Orca leaves out the word "notificación". Neither
// paints nor takes a mouse event.
QWidget* Invisible(QWidget* parent, const char* id, const QString& name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1String(id));
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setAttribute(Qt::WA_NoSystemBackground);
    w->setUpdatesEnabled(false);
    w->setFocusPolicy(Qt::NoFocus);
    w->setGeometry(0, 0, 1, 1);
    w->setAccessibleName(name);
    return w;
}

constexpr const char* BarId = "opticaAnnouncements";
constexpr const char* NoticeId = "opticaAnnouncement";

// Called for each class of an object, most derived first.
QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* w = static_cast<QWidget*>(object);
    const auto is = [&className](const QMetaObject& m) { return className == QLatin1String(m.className()); };
    if (is(TWindow::staticMetaObject))
        return new QAccessibleWidget(w, QAccessible::Window);
    if (is(TLabelWidget::staticMetaObject))
        return new TLabelAccessible(w);
    if (is(TShapeWidget::staticMetaObject))
        return new TGraphicAccessible(w, QAccessible::Graphic);
    if (is(TEditWidget::staticMetaObject))
        return new TEditAccessible(w);
    if (is(TDrawingAreaWidget::staticMetaObject))
        return new TDrawingAccessible(w);
    if (is(QWidget::staticMetaObject) && object->objectName() == QLatin1String(BarId))
        return new QAccessibleWidget(w, QAccessible::StatusBar);
    if (is(QWidget::staticMetaObject) && object->objectName() == QLatin1String(NoticeId))
        return new QAccessibleWidget(w, QAccessible::Notification);
    return nullptr;
}

int focusMoves = 0;
QAccessible::UpdateHandler passOn = nullptr;

// Every accessibility event of the program passes here on its way to the
// screen reader.
void Filter(QAccessibleEvent* e)
{
    if (focusMoves > 0 && e->type() == QAccessible::TextSelectionChanged)
        return;
    QAccessible::installUpdateHandler(passOn);
    QAccessible::updateAccessibility(e);
    QAccessible::installUpdateHandler(Filter);
}

} // namespace

namespace Access {

void Install()
{
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        passOn = QAccessible::installUpdateHandler(Filter);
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
    // Qt 6.4's AT-SPI bridge sends the object where the new description
    // belongs; Orca 43 logs "bad content" for it when the object has the
    // focus. A focused drawing tells its changes by Announce.
    if (!QAccessible::isActive() || area->hasFocus())
        return;
    QAccessibleEvent e(area, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&e);
}

void Announce(QWidget* form, const QString& text)
{
    if (!QAccessible::isActive())
        return;
    QWidget* a = form->findChild<QWidget*>(QLatin1String(NoticeId));
    if (!a) {
        QWidget* bar = Invisible(form, BarId, QStringLiteral("Avisos"));
        bar->lower();
        bar->show();
        a = Invisible(bar, NoticeId, {});
    }
    // Each appearance is read once. Not hidden again at once: Orca drops an
    // event that a later one of its kind from the same object makes stale.
    a->hide();
    a->setAccessibleName(text);
    a->show();
}

void SetCovered(QWidget* control, bool covered)
{
    if (Covered(control) == covered)
        return;
    control->setProperty("opticaCovered", covered);
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent e(control, covered ? QAccessible::ObjectHide : QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&e);
}

TFocusMove::TFocusMove() { ++focusMoves; }
TFocusMove::~TFocusMove() { --focusMoves; }

} // namespace Access

} // namespace Platform::QtBackend
