// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Platform/Application.h"

#include "Platform/Access.h"
#include "Platform/Runtime/FloatError.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QLocale>
#include <QMessageBox>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace Platform {

namespace {
TApplication* instance = nullptr;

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

TApplication::TApplication()
{
    // Checked in every build type (release builds define NDEBUG): a second
    // application would take the windows' registry from the first.
    if (instance)
        qFatal("TApplication: a second application object was created; a program has one");
    instance = this;
    // The layouts name Windows faces; these are the metric-compatible ones here.
    QFont::insertSubstitution("Arial", "Liberation Sans");
    QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
    QApplication::setQuitOnLastWindowClosed(false);
    Access::Install();
    report_ = [this](const QString& text) { DefaultReport(text); };
}

TApplication::~TApplication()
{
    // Experiment windows first, the main window last.
    while (!forms_.empty())
        forms_.pop_back();
    instance = nullptr;
}

TApplication& TApplication::Instance()
{
    if (!instance)
        qFatal("TApplication::Instance(): there is no application object; create a TApplication first");
    return *instance;
}

void TApplication::SetIcon(const QString& picture)
{
    const QIcon icon(ReadPicture(picture));
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
}

void TApplication::Adopt(std::unique_ptr<TForm> form)
{
    TForm* raw = form.get();
    forms_.push_back(std::move(form));
    raw->RunCreate();
}

int TApplication::Run()
{
    if (TForm* main = MainForm())
        main->Show();
    return QApplication::exec();
}

void TApplication::Dispatch(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const Runtime::EError& e) {
        ShowError(e.Message());
    } catch (const std::exception& e) {
        ShowError(e.what());
    } catch (...) {
        ShowError("Unexpected error");
    }
    for (TForm* form : live_)
        form->FlushSurface();
}

void TApplication::Register(TForm* form) { live_.push_back(form); }

void TApplication::Unregister(TForm* form) { std::erase(live_, form); }

char TApplication::DecimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    return point.size() == 1 && point[0].unicode() < 128 ? static_cast<char>(point[0].unicode()) : '.';
}

QString TApplication::ErrorText(const std::string& message)
{
    QString text = QString::fromStdString(message);
    if (text.isEmpty() || !QString(".!?;:").contains(text.back()))
        text += '.';
    return text;
}

QString TApplication::Title()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void TApplication::ShowError(const std::string& message)
{
    // One report at a time: an error raised while the box is open (a timer
    // tick in its modal loop) is not stacked on top of it.
    if (reporting_)
        return;
    reporting_ = true;
    try {
        report_(ErrorText(message));
    } catch (...) {
    }
    reporting_ = false;
}

void TApplication::SetErrorReport(TErrorReport report) { report_ = std::move(report); }

void TApplication::DefaultReport(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, Title(), text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace Platform
