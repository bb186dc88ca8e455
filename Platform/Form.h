// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// A top-level window built from a layout. Its client area is backed by one
// retained image, the surface: handlers draw on it through Canvas(); the
// platform paint (first show, show after hide, resize, relabelled graphic
// label) fills a rectangle of it with the face colour and paints the graphic
// controls there; an expose only copies the image to the screen.
#pragma once

#include "Platform/Canvas.h"
#include "Platform/Controls.h"
#include "Platform/Layout.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Buttons held and modifier keys, as bits.
using TShiftState = unsigned;
enum : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32 };

using TNotifyEvent = std::function<void()>;
using TMouseEvent = std::function<void(TMouseButton, TShiftState, int, int)>;
using TMouseMoveEvent = std::function<void(TShiftState, int, int)>;

// The frame the layouts were designed with: outer size minus this is the client size.
constexpr int DesignFrameW = 8;
constexpr int DesignFrameH = 27;

class TForm : public QWidget {
    Q_OBJECT
public:
    // layoutPath: a resource such as ":/layouts/Main.json" (or any readable file).
    explicit TForm(const QString& layoutPath);
    ~TForm() override;

    // Handlers under the names the layout binds them by; register before Build().
    void Handle(const std::string& name, TNotifyEvent handler);
    void Handle(const std::string& name, TMouseEvent handler);
    void Handle(const std::string& name, TMouseMoveEvent handler);

    // Creates the controls of the layout and binds their handlers. Throws
    // std::runtime_error on a layout it cannot read or a handler name the
    // window does not have.
    void Build();

    template <class T>
    T* Find(const char* name) const
    {
        T* control = findChild<T*>(QString::fromLatin1(name));
        if (!control)
            throw std::runtime_error(objectName().toStdString() + ": the layout has no control '" + name +
                                     "'");
        return control;
    }

    TCanvas& Canvas() { return canvas_; }
    const QImage& Surface() const { return surface_; }
    int ClientWidth() const { return width(); }
    int ClientHeight() const { return height(); }
    QSize DesignedSize() const { return designed_; }
    QColor FaceColor() const;

    // Show: the client area centred on the primary screen the first time
    // (the frame round it differs from one window manager to another), where
    // it was left afterwards; a visible window comes to the front. A Wayland
    // compositor places windows itself.
    void Show();
    // Close: runs the close handler; the main window ends the program, the
    // others are hidden with all their state.
    void Close() { close(); }

    // Reaches the screen with the next flush.
    void PlatformPaint(const QRect& area);
    // Sends what handlers drew and platform paints painted since the last
    // flush to the screen (the application does this after every handler).
    void FlushSurface();

    // Runs the creation handler (the application does this once, after Build()).
    void RunCreate();

    // The form-level mouse handlers with the arguments a mouse would give,
    // inside the handler guard: the keyboard works the bench through these.
    void SendMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void SendMouseMove(TShiftState shift, int x, int y);

    // Called once, when the window's first frame has been painted.
    void OnFirstPaint(std::function<void()> callback) { onFirstPaint_ = std::move(callback); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    // After a platform paint of the whole surface (a show after a hide, a
    // resize): what the handlers drew is gone.
    virtual void SurfaceWiped() {}

private:
    // Creates the controls under parent; notes the edit boxes and buttons by name.
    void BuildControls(const std::vector<TControlSpec>& controls, QWidget* parent,
                       std::map<std::string, QWidget*>& focusable);
    // The handler the layout binds to event (such as "OnClick"), run through
    // the application's guard; empty when the layout binds none.
    TNotifyEvent Dispatcher(const std::map<std::string, std::string>& events, const char* event) const;
    void MouseEvent(QMouseEvent* e, bool press);

    QString layoutPath_;
    QSize designed_;
    QImage surface_;
    TCanvas canvas_;
    std::vector<TGraphicControl*> graphics_;
    std::vector<QRect> painted_; // by platform paints, not yet flushed
    // What the screen last showed of the surface under each child widget
    // that Qt paints: where the surface there is still the same, an update
    // of the rectangle would repaint the child (a push button lays out its
    // caption again) to the same pixels, so a flush leaves it out.
    struct TShownUnder {
        QPointer<QWidget> Child;
        QRect Rect;
        QImage Pixels;
    };
    std::vector<TShownUnder> shownUnder_;
    void KeepShownUnderChildren(const QRegion& painted);
    bool ShownUnchanged(const TShownUnder& shown) const;
    // The region in fewer rectangles, covering a few more pixels.
    static QRegion Merged(const QRegion& region);
    // Not yet sized to their captions: the text layout of the first caption
    // loads the font, which a window nobody has opened does not need.
    std::vector<TLabel*> labels_;
    void SizeLabels();
    bool shownOnce_ = false;

    std::map<std::string, TNotifyEvent> notify_;
    std::map<std::string, TMouseEvent> mouse_;
    std::map<std::string, TMouseMoveEvent> mouseMove_;
    TNotifyEvent onCreate_, onClose_;
    TMouseEvent onMouseDown_, onMouseUp_;
    TMouseMoveEvent onMouseMove_;
    std::function<void()> onFirstPaint_;
};

} // namespace Platform
