// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Platform/Qt/QtBackend.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QLocale>
#include <QMessageBox>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace Platform::QtBackend {

namespace {

struct THeldMessage {
    QtMsgType type;
    std::string file, function, category;
    int line;
    QString text;
};
QtMessageHandler passOn = nullptr;
std::vector<THeldMessage> held;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        // Qt gives up only when no platform plugin could be opened; what it
        // said on the way (plugins tried, displays refused) is not the news.
        const std::string line = TPlatformStart::NoDisplayLine() + "\n";
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        // Half a QApplication exists: no destructors, no atexit handlers.
        std::_Exit(1);
    }
    held.push_back({type, context.file ? context.file : "", context.function ? context.function : "",
                    context.category ? context.category : "", context.line, text});
}
} // namespace

TPlatformStart::TPlatformStart() { passOn = qInstallMessageHandler(HoldMessage); }

TPlatformStart::~TPlatformStart()
{
    qInstallMessageHandler(passOn);
    for (const THeldMessage& m : held) {
        const QMessageLogContext context(m.file.c_str(), m.line, m.function.c_str(), m.category.c_str());
        if (passOn)
            passOn(m.type, context, m.text);
        else
            qt_message_output(m.type, context, m.text);
    }
    held.clear();
}

std::string TPlatformStart::NoDisplayLine()
{
    std::string found;
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"}) {
        const char* value = std::getenv(name);
        if (!value && std::string(name) == "QT_QPA_PLATFORM")
            continue; // asked for nothing: Qt tried every platform it has
        found += found.empty() ? "" : ", ";
        found += value ? std::string(name) + "=" + value : std::string(name) + " not set";
    }
    std::string line =
        "optica: no display could be opened (" + found + "); start optica from a desktop session";
    if (std::getenv("QT_QPA_PLATFORM"))
        line += " with QT_QPA_PLATFORM unset or its Qt plugin installed";
    return line + ", or use it from a web browser: scripts/run.sh serves it there";
}

namespace {

class TTimerPeer final : public ITimerPeer {
public:
    explicit TTimerPeer(std::function<void()> tick)
    {
        timer_.setTimerType(Qt::CoarseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [tick = std::move(tick)] { tick(); });
    }
    void SetInterval(int32_t ms) override { timer_.setInterval(ms); }
    int32_t Interval() const override { return timer_.interval(); }
    void SetSingleShot(bool on) override { timer_.setSingleShot(on); }
    void SetEnabled(bool on) override
    {
        if (!on)
            timer_.stop();
        else if (!timer_.isActive())
            timer_.start();
    }
    bool Enabled() const override { return timer_.isActive(); }
    void Restart() override { timer_.start(); }

private:
    QTimer timer_;
};

class TQtBackend final : public IBackend {
public:
    TQtBackend(int& argc, char** argv)
    {
        if (!QCoreApplication::instance()) {
            const TPlatformStart start;
            qt_.emplace(argc, argv);
        }
        // The layouts name Windows faces; these are the metric-compatible ones here.
        QFont::insertSubstitution("Arial", "Liberation Sans");
        QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
        QApplication::setQuitOnLastWindowClosed(false);
        Access::Install();
    }

    std::unique_ptr<IWindowPeer> CreateWindow(TForm& form) override
    {
        return std::make_unique<TWindow>(form);
    }
    std::unique_ptr<ITimerPeer> CreateTimer(std::function<void()> tick) override
    {
        return std::make_unique<TTimerPeer>(std::move(tick));
    }
    std::unique_ptr<ICaptionPeer> CreateCaption(const TFontSpec& font) override
    {
        return std::make_unique<TCaption>(font, true);
    }
    TAbilities Abilities() const override { return QtBackend::Abilities; }
    TColor FaceColor() const override
    {
        return QApplication::palette().color(QPalette::Window).rgb() & 0xFFFFFFu;
    }
    void SetIcon(const std::string& picture) override
    {
        const QIcon icon(ReadPicture(ToQt(picture)));
        if (!icon.isNull())
            QApplication::setWindowIcon(icon);
    }
    int Run() override { return QApplication::exec(); }
    void Exit(int code) override { QCoreApplication::exit(code); }
    void ProcessEvents() override { QCoreApplication::processEvents(); }
    void Post(std::function<void()> work) override { QTimer::singleShot(0, qApp, std::move(work)); }
    void ShowError(const std::string& title, const std::string& text) override
    {
        QMessageBox box(QMessageBox::Critical, ToQt(title), ToQt(text), QMessageBox::Ok);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    }
    char DecimalSeparator() const override
    {
        const QString point = QLocale().decimalPoint();
        return point.size() == 1 && point[0].unicode() < 128 ? static_cast<char>(point[0].unicode()) : '.';
    }
    std::string ProgramName() const override
    {
        return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
    }

private:
    std::optional<QApplication> qt_;
};

} // namespace

} // namespace Platform::QtBackend

namespace Platform {

std::unique_ptr<IBackend> MakeBackend(int& argc, char** argv)
{
    return std::make_unique<QtBackend::TQtBackend>(argc, argv);
}

} // namespace Platform
