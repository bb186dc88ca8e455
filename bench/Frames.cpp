// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// In-process figures, on the offscreen platform, each against a floor
// measured in the same run:
//   1. one FormMouseMove of the lens window (whole bench, four readouts) at
//      three client sizes, against filling a buffer of the bench's visible
//      pixel count with one 32-bit value (std::fill), and beside it a plain
//      memset of the same bytes;
//   2. the same move sent through Qt's event loop until the window's new
//      content is flushed, against figure 1; and that frame less the handler
//      against the frame of a plain Qt widget in the pattern of Qt's painting
//      examples (a retained image, update() of the rectangle, drawImage of it
//      in paintEvent) that takes the same move and repaints the bench;
//   3. one Timer1Timer of a running experiment, at the designed size and at
//      3840 x 2160, against an empty handler dispatched the same way.
// Each benchmark times a figure and its floor in turn in every iteration, so
// that the changing speed of a shared machine weighs on both alike; the
// medians of the samples go out as counters. Before them, start-up is
// checked: building the windows and showing the launcher builds each hidden
// window's surface once and paints nothing into it.
//
//   bench_frames [--table FILE] [Google Benchmark flags]
#include "Table.h"

#include "Lente/Lens.h"
#include "Platform/Application.h"
#include "Platform/Qt/QtBackend.h"
#include "Polar/Elips.h"
#include "Test/Ppl.h"
#include "Test/Start.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "bench_frames: %s\n", what.c_str());
    std::exit(1);
}

std::vector<std::string> errors;

// The Qt window behind a form.
QWidget* Window(const Platform::TForm* form) { return Platform::QtBackend::Widget(*form); }

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Counts the paint events of a window: one means its new content went to
// the backing store and was flushed in the same pass.
class TPaintCounter : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

std::string SizeName(QSize s) { return std::to_string(s.width()) + "x" + std::to_string(s.height()); }

// Shows the window at exactly this client size.
void ShowAt(Platform::TForm* form, QSize size)
{
    form->Show();
    if (Window(form)->size() != size)
        form->Resize({size.width(), size.height()});
    Settle();
    if (form->ClientWidth() != size.width() || form->ClientHeight() != size.height() ||
        Window(form)->size() != size)
        Fail("could not size " + form->Name() + " to " + SizeName(size));
}

void SendMouse(Platform::TForm* form, QEvent::Type type, QPoint p, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(p), QPointF(Window(form)->mapToGlobal(p)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(Window(form)->windowHandle(), &e);
}

// ---- Qt frame floor -----------------------------------------------------------

// What any Qt program pays for a frame of a retained image: a move asks for
// the repaint of one rectangle, and paintEvent copies that rectangle of the
// image to the backing store, as Qt's Scribble example does. It paints every
// pixel it is asked for, so Qt fills no background first (the lens window
// does the same).
class TFloorCanvas : public QWidget {
public:
    TFloorCanvas(QSize size, QRect area) : image_(size, QImage::Format_RGB32), area_(area)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_StaticContents);
        image_.fill(Qt::white);
        resize(size);
    }

protected:
    void mouseMoveEvent(QMouseEvent*) override { update(area_); }
    void paintEvent(QPaintEvent* e) override
    {
        QPainter painter(this);
        const QRect r = e->rect();
        painter.drawImage(r, image_, r);
    }

private:
    QImage image_;
    QRect area_;
};

// ---- lens window ------------------------------------------------------------

struct TDragSetup {
    QPoint A, B;               // two object tips: every readout differs between them
    QRect Bench;               // its visible part, what each move fills
    long long BenchPixels = 0; // in pixels
};

// Sizes the lens window, defines the focus with a press (the button stays
// down, so the moves that follow go to the form) and returns two object tips.
TDragSetup PrepareLens(QSize size)
{
    Elips->Hide();
    ShowAt(Lens, size);
    TLensBench b;
    b.ComputeLayout(size.width(), size.height());
    b.DefineFocus(0);
    const QPoint focus(b.LensX + b.BenchW / 8, b.AxisY + b.BenchH / 4);
    if (Window(Lens)->childAt(focus))
        Fail("the focus press would land on a control");
    SendMouse(Lens, QEvent::MouseButtonRelease, focus, Qt::LeftButton, Qt::NoButton);
    Lens->btResetClick();
    SendMouse(Lens, QEvent::MouseButtonPress, focus, Qt::LeftButton, Qt::LeftButton);
    Settle();
    if (Lens->Bench.AwaitingFocus || Lens->Bench.FocalDist != b.BenchW / 8)
        Fail("the press did not define the focus");

    TDragSetup s;
    s.A = QPoint(b.LensX - 3 * b.BenchW / 8, b.AxisY - b.BenchH / 4);
    s.B = QPoint(b.LensX - b.BenchW / 4, b.AxisY - b.BenchH / 3);
    const QRect bench =
        QRect(QPoint(b.BenchX0, b.BenchY0 - b.BenchH), QPoint(b.BenchX0 + b.BenchW - 1, b.BenchY0 - 1))
            .intersected(QRect(QPoint(0, 0), size));
    s.Bench = bench;
    s.BenchPixels = static_cast<long long>(bench.width()) * bench.height();

    const auto readouts = [](QPoint p) {
        Lens->FormMouseMove(Platform::ssLeft, p.x(), p.y());
        return std::vector<std::string>{Lens->etSo->Caption(), Lens->etSi->Caption(), Lens->etHo->Caption(),
                                        Lens->etHi->Caption()};
    };
    const std::vector<std::string> a = readouts(s.A), b2 = readouts(s.B);
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] == b2[i])
            Fail("a readout is the same at both object tips");
    Lens->FlushSurface();
    Settle();
    return s;
}

// Samples of one part of an iteration; their median goes to a counter.
class TSamples {
public:
    template <class F>
    double Time(F&& f)
    {
        const auto t0 = Clock::now();
        f();
        const double t = Seconds(t0, Clock::now());
        samples_.push_back(t);
        return t;
    }
    void Add(double t) { samples_.push_back(t); }
    double Median()
    {
        if (samples_.empty())
            return 0;
        std::nth_element(samples_.begin(), samples_.begin() + samples_.size() / 2, samples_.end());
        return samples_[samples_.size() / 2];
    }

private:
    std::vector<double> samples_;
};

void WaitPainted(const TPaintCounter& counter, int before, const char* what)
{
    for (int i = 0; counter.Paints == before; ++i) {
        if (i == 10000)
            Fail(std::string(what) + " was never painted");
        QCoreApplication::processEvents();
    }
}

// Figures 1 and 2 at one size, each iteration timing five things in turn,
// so that a change in the speed of the machine weighs on all five alike:
// the floor's fill and the memset; one FormMouseMove called directly (its
// frame is then painted, out of the timing); a move back to the other tip
// sent through the event loop until its frame has been painted and flushed;
// the same move sent to the Qt frame floor until its frame has been too.
void Drag(benchmark::State& state, QSize size)
{
    const TDragSetup s = PrepareLens(size);
    std::vector<uint32_t> buffer(static_cast<size_t>(s.BenchPixels));
    TPaintCounter counter;
    Window(Lens)->installEventFilter(&counter);
    QWindow* window = Window(Lens)->windowHandle();
    const QPoint globalB = Window(Lens)->mapToGlobal(s.B);
    TFloorCanvas qtFloor(size, s.Bench);
    qtFloor.show();
    Settle();
    TPaintCounter floorCounter;
    qtFloor.installEventFilter(&floorCounter);
    QWindow* floorWindow = qtFloor.windowHandle();
    const QPoint floorGlobalB = qtFloor.mapToGlobal(s.B);
    TSamples floor, memsetFloor, handler, screen, qtFrame;
    // The handler always moves the tip to A and the event always to B, so
    // that every move changes all four readouts.
    const QPoint p = s.A, q = s.B;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        double t = floor.Time([&] {
            std::fill(buffer.begin(), buffer.end(), flip ? 0xFFFFFFFFu : 0xFF000000u);
            benchmark::DoNotOptimize(buffer.data());
            benchmark::ClobberMemory();
        });
        t += memsetFloor.Time([&] {
            std::memset(buffer.data(), flip ? 0xFF : 0x00, buffer.size() * sizeof(uint32_t));
            benchmark::DoNotOptimize(buffer.data());
            benchmark::ClobberMemory();
        });
        t += handler.Time([&] { Lens->FormMouseMove(Platform::ssLeft, p.x(), p.y()); });
        int before = counter.Paints;
        Lens->FlushSurface();
        WaitPainted(counter, before, "a move");
        before = counter.Paints;
        t += screen.Time([&] {
            QMouseEvent move(QEvent::MouseMove, QPointF(q), QPointF(globalB), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(window, &move);
            WaitPainted(counter, before, "a move");
        });
        // The lens holds the press, which would take the move: the floor
        // takes it by a grab, as a widget holding its own press would.
        qtFloor.grabMouse();
        before = floorCounter.Paints;
        t += qtFrame.Time([&] {
            QMouseEvent move(QEvent::MouseMove, QPointF(q), QPointF(floorGlobalB), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(floorWindow, &move);
            WaitPainted(floorCounter, before, "a move of the Qt frame floor");
        });
        qtFloor.releaseMouse();
        state.SetIterationTime(t);
    }
    Window(Lens)->removeEventFilter(&counter);
    qtFloor.removeEventFilter(&floorCounter);
    state.counters["floor_us"] = floor.Median() * 1e6;
    state.counters["memset_us"] = memsetFloor.Median() * 1e6;
    state.counters["handler_us"] = handler.Median() * 1e6;
    state.counters["screen_us"] = screen.Median() * 1e6;
    state.counters["qt_frame_us"] = qtFrame.Median() * 1e6;
    state.counters["pixels"] = static_cast<double>(s.BenchPixels);
}

// ---- ellipsometer -----------------------------------------------------------

std::unique_ptr<TElips> bigElips; // created at 3840 x 2160, so its layout is laid out for that size

void StartExperiment(TElips* e)
{
    Platform::TApplication::Instance().Dispatch([e] { e->btPolarClick(); });
    // The benchmark ticks by hand; the window's own timer would add ticks.
    e->Timer1->SetEnabled(false);
    Settle();
    if (!errors.empty())
        Fail("the experiment raised: " + errors.front());
}

void PrepareElips(TElips* e, QSize size)
{
    ShowAt(e, size);
    e->edEx->SetText("1");
    e->edEy->SetText("1");
    e->edFase->SetText("90");
    e->edAngPol->SetText("30");
    StartExperiment(e);
}

// Restarting keeps every tick a tick of a running trace at either size.
constexpr int TicksPerExperiment = 500;

// Figure 3: each iteration dispatches an empty handler, then one tick of the
// designed window and one of the large one, each followed (and timed apart)
// by the paint of its frame.
void Ticks(benchmark::State& state, QSize designed, QSize big)
{
    Lens->Hide();
    PrepareElips(Elips, designed);
    PrepareElips(bigElips.get(), big);
    TElips* const windows[2] = {Elips, bigElips.get()};
    TPaintCounter counters[2];
    std::function<void()> timers[2];
    for (int i = 0; i < 2; ++i) {
        Window(windows[i])->installEventFilter(&counters[i]);
        TElips* e = windows[i];
        timers[i] = [e] { e->Timer1Timer(); };
    }
    const std::function<void()> nothing = [] {};
    Platform::TApplication& app = Platform::TApplication::Instance();
    TSamples empty, tick[2], paint[2], frame[2];
    int ticks = 0;
    for (auto _ : state) {
        if (++ticks == TicksPerExperiment) {
            ticks = 0;
            for (TElips* e : windows)
                StartExperiment(e);
        }
        double t = empty.Time([&] { app.Dispatch(nothing); });
        for (int i = 0; i < 2; ++i) {
            const int before = counters[i].Paints;
            const double dispatched = tick[i].Time([&] { app.Dispatch(timers[i]); });
            t += dispatched;
            const double painted = paint[i].Time([&] { WaitPainted(counters[i], before, "a tick"); });
            frame[i].Add(dispatched + painted);
            t += painted;
        }
        state.SetIterationTime(t);
    }
    for (int i = 0; i < 2; ++i)
        Window(windows[i])->removeEventFilter(&counters[i]);
    if (!errors.empty())
        Fail("a tick raised: " + errors.front());
    state.counters["empty_us"] = empty.Median() * 1e6;
    state.counters["designed_us"] = tick[0].Median() * 1e6;
    state.counters["big_us"] = tick[1].Median() * 1e6;
    // The tick and the paint of its frame: the frame to the screen.
    state.counters["designed_frame_us"] = frame[0].Median() * 1e6;
    state.counters["big_frame_us"] = frame[1].Median() * 1e6;
}

// ---- start-up check ---------------------------------------------------------

struct TStartupCheck {
    bool SurfacesOnce = true;
    bool NothingPainted = true;
    std::string Detail;
    double LensShow = 0, ElipsShow = 0, LauncherShow = 0; // first show to first paint
};

// From Show() until the window's first frame has been painted.
double FirstShow(Platform::TForm* form)
{
    TPaintCounter counter;
    Window(form)->installEventFilter(&counter);
    const auto t0 = Clock::now();
    form->Show();
    WaitPainted(counter, 0, "a first show");
    const double t = Seconds(t0, Clock::now());
    Window(form)->removeEventFilter(&counter);
    return t;
}

void Note(std::string& detail, const Platform::TForm* form, const char* what)
{
    detail += ' ';
    detail += form->Name();
    detail += ": ";
    detail += what;
    detail += ';';
}

// The hidden windows' surfaces are built in their constructors: showing the
// launcher must neither rebuild them nor paint anything into them.
TStartupCheck CheckStartup()
{
    TStartupCheck check;
    // The layer's pixels and the Qt window's image over them.
    const auto key = [](const Platform::TForm* f) {
        return std::pair{f->Surface().Pixels, Platform::QtBackend::Widget(*f)->Surface().cacheKey()};
    };
    const auto lensKey = key(Lens), elipsKey = key(Elips);
    check.LauncherShow = FirstShow(Ppl);
    Settle();
    for (const Platform::TForm* f :
         {static_cast<Platform::TForm*>(Lens), static_cast<Platform::TForm*>(Elips)}) {
        if (f->Visible() || key(f) != (f == Lens ? lensKey : elipsKey)) {
            check.SurfacesOnce = false;
            Note(check.Detail, f, "surface rebuilt or window shown");
        }
        const Platform::TSurfaceView& s = f->Surface();
        const uint32_t face = 0xFF000000u | f->FaceColor();
        for (int y = 0; y < s.Height && check.NothingPainted; ++y)
            for (int x = 0; x < s.Width; ++x)
                if (s.Row(y)[x] != face) {
                    check.NothingPainted = false;
                    Note(check.Detail, f, "surface painted before its first show");
                    break;
                }
    }
    check.LensShow = FirstShow(Lens);
    Lens->Hide();
    check.ElipsShow = FirstShow(Elips);
    Elips->Hide();
    Settle();
    return check;
}

// ---- results ----------------------------------------------------------------

// Counters of the median repetition of each benchmark, in microseconds.
std::map<std::string, std::map<std::string, double>> medians;

class TCollector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                for (const auto& [name, counter] : r.counters)
                    medians[r.run_name.function_name][name] = counter.value;
        ConsoleReporter::ReportRuns(runs);
    }
};

double Result(const std::string& benchmark, const std::string& counter)
{
    const auto b = medians.find(benchmark);
    if (b == medians.end() || !b->second.count(counter))
        Fail("no result for " + benchmark + " " + counter + " (a --benchmark_filter left it out?)");
    return b->second.at(counter) * 1e-6;
}

} // namespace

int main(int argc, char** argv)
{
    const char* tablePath = nullptr;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--table") && i + 1 < argc)
            tablePath = argv[++i];
        else
            args.push_back(argv[i]);
    }
    // Repetitions of the benchmarks interleaved; within each, the figure and
    // its floor are timed in turn in every iteration.
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    // After the program name, which a caller may leave out (argc 0).
    args.insert(args.empty() ? args.end() : args.begin() + 1, interleave);
    int benchArgc = static_cast<int>(args.size());
    benchmark::Initialize(&benchArgc, args.data());

    // The offscreen platform cannot grab the mouse and says so at every grab
    // of the Qt frame floor; the grab of the widget, all it needs, works.
    static QtMessageHandler passOn =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (text != QLatin1String("This plugin does not support grabbing the mouse"))
                passOn(type, context, text);
        });
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(benchArgc, args.data());
    auto app = std::make_unique<Platform::TApplication>(Platform::MakeBackend(benchArgc, args.data()));
    app->SetErrorReport([](const std::string& text) { errors.push_back(text); });
    CreateForms(*app);
    const TStartupCheck startup = CheckStartup();

    bigElips = std::make_unique<TElips>(Platform::TApplication::Instance().Context());
    const QSize big(3840, 2160);
    bigElips->Resize({big.width(), big.height()});
    bigElips->RunCreate();

    const std::vector<QSize> dragSizes = {{787, 334}, {1920, 814}, {3840, 1629}};
    const QSize designedElips(Elips->DesignedSize().Width - Platform::DesignFrameW,
                              Elips->DesignedSize().Height - Platform::DesignFrameH);
    const auto add = [](const std::string& name, auto&& fn) {
        benchmark::RegisterBenchmark(name.c_str(), fn)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true)
            ->MinTime(0.5)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    };
    for (const QSize size : dragSizes)
        add("drag/" + SizeName(size), [size](benchmark::State& s) { Drag(s, size); });
    add("tick", [designedElips, big](benchmark::State& s) { Ticks(s, designedElips, big); });

    TCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    using Bench::Micros;
    using Bench::TRow;
    std::vector<TRow> rows;
    std::vector<double> handler, floor, memsetFloor, screen, qtFrame;
    for (const QSize size : dragSizes) {
        const std::string n = SizeName(size);
        handler.push_back(Result("drag/" + n, "handler_us"));
        floor.push_back(Result("drag/" + n, "floor_us"));
        memsetFloor.push_back(Result("drag/" + n, "memset_us"));
        screen.push_back(Result("drag/" + n, "screen_us"));
        qtFrame.push_back(Result("drag/" + n, "qt_frame_us"));
        const double h = handler.back(), f = floor.back();
        TRow row{"1. drag frame, handler, " + n, Micros(h), Micros(f) + " fill", h / f, "", false, false};
        if (size == dragSizes.front())
            row.Goal = "<= 3", row.Met = h / f <= 3, row.HasGoal = true;
        if (size == dragSizes.back())
            row.Goal = "<= 1.5", row.Met = h / f <= 1.5, row.HasGoal = true;
        rows.push_back(row);
    }
    for (size_t i = 0; i < dragSizes.size(); ++i)
        rows.push_back({"1. (handler against memset, " + SizeName(dragSizes[i]) + ")", Micros(handler[i]),
                        Micros(memsetFloor[i]) + " memset", handler[i] / memsetFloor[i], "", false, false});
    {
        // Growth with the bench area against the floor's growth.
        const double slope = (handler.back() - handler.front()) / (floor.back() - floor.front());
        rows.push_back({"1. drag frame, growth 787x334 -> 3840x1629",
                        Micros(handler.back() - handler.front()),
                        Micros(floor.back() - floor.front()) + " fill", slope, "~1 (<= 1.5)", slope <= 1.5});
    }
    for (size_t i = 0; i < dragSizes.size(); ++i)
        rows.push_back({"2. drag frame, to the screen, " + SizeName(dragSizes[i]), Micros(screen[i]),
                        Micros(handler[i]) + " fig.1", screen[i] / handler[i], "<= 2",
                        screen[i] / handler[i] <= 2});
    for (size_t i = 0; i < dragSizes.size(); ++i) {
        const double path = screen[i] - handler[i];
        rows.push_back({"2. to the screen less handler, " + SizeName(dragSizes[i]), Micros(path),
                        Micros(qtFrame[i]) + " Qt frame", path / qtFrame[i], "<= 1.15",
                        path / qtFrame[i] <= 1.15});
    }
    const double empty = Result("tick", "empty_us");
    const double ticks[2] = {Result("tick", "designed_us"), Result("tick", "big_us")};
    const double frames[2] = {Result("tick", "designed_frame_us"), Result("tick", "big_frame_us")};
    const QSize tickSizes[2] = {designedElips, big};
    for (int i = 0; i < 2; ++i)
        rows.push_back({"3. animation tick, " + SizeName(tickSizes[i]), Micros(ticks[i]),
                        Micros(empty) + " empty", ticks[i] / empty, "< 1000 us", ticks[i] < 1e-3});
    {
        const double r = ticks[1] / ticks[0];
        rows.push_back({"3. animation tick, 3840x2160 vs designed", Micros(ticks[1]),
                        Micros(ticks[0]) + " designed", r, "0.90 .. 1.10", r >= 0.9 && r <= 1.1});
    }
    for (int i = 0; i < 2; ++i)
        rows.push_back({"3. (tick to the screen, " + SizeName(tickSizes[i]) + ")", Micros(frames[i]),
                        Micros(ticks[i]) + " fig.3", frames[i] / ticks[i], "", false, false});
    rows.push_back({"4. hidden windows: surface built once", startup.SurfacesOnce ? "yes" : "no", "-", 1.0,
                    "yes", startup.SurfacesOnce});
    rows.push_back({"4. hidden windows: nothing painted at start", startup.NothingPainted ? "yes" : "no", "-",
                    1.0, "yes", startup.NothingPainted});
    for (const auto& [name, t] : {std::pair{"Lens", startup.LensShow}, std::pair{"Elips", startup.ElipsShow}})
        rows.push_back({std::string("4. (first show of ") + name + ", offscreen)", Micros(t),
                        Micros(startup.LauncherShow) + " launcher", t / startup.LauncherShow, "", false,
                        false});
    if (!startup.Detail.empty())
        std::fprintf(stderr, "bench_frames: start-up:%s\n", startup.Detail.c_str());

    std::FILE* table = tablePath ? std::fopen(tablePath, "w") : stdout;
    if (!table) {
        std::perror(tablePath);
        return 1;
    }
    for (const TRow& row : rows)
        Bench::WriteRow(table, row);
    if (table != stdout)
        std::fclose(table);

    bigElips.reset();
    app.reset();
    return 0;
}
