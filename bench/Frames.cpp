// In-process figures, on the offscreen platform, each against a floor
// measured in the same run:
//   1. one FormMouseMove of the lens window (whole bench, four readouts) at
//      three client sizes, against filling a buffer of the bench's visible
//      pixel count with one 32-bit value;
//   2. the same move sent through Qt's event loop until the window's new
//      content is flushed, against figure 1;
//   3. one Timer1Timer of a running experiment, at the designed size and at
//      3840 x 2160, against an empty handler dispatched the same way.
// Before them, start-up is checked: building the windows and showing the
// launcher builds each hidden window's surface once and paints nothing into it.
//
//   bench_frames [--table FILE] [Google Benchmark flags]
#include "Table.h"

#include "Lente/Lens.h"
#include "Platform/Application.h"
#include "Polar/Elips.h"
#include "Test/Ppl.h"
#include "Test/Start.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "bench_frames: %s\n", what.c_str());
    std::exit(1);
}

std::vector<QString> errors;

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
    if (form->size() != size)
        form->resize(size);
    Settle();
    if (form->ClientWidth() != size.width() || form->ClientHeight() != size.height() || form->Surface().size() != size)
        Fail("could not size " + form->objectName().toStdString() + " to " + SizeName(size));
}

void SendMouse(Platform::TForm* form, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(p), QPointF(form->mapToGlobal(p)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(form->windowHandle(), &e);
}

// ---- lens window ------------------------------------------------------------

struct TDragSetup {
    QPoint A, B;            // two object tips: every readout differs between them
    long long BenchPixels = 0; // visible part of the bench, what each move fills
};

// Sizes the lens window, defines the focus with a press (the button stays
// down, so the moves that follow go to the form) and returns two object tips.
TDragSetup PrepareLens(QSize size)
{
    Elips->hide();
    ShowAt(Lens, size);
    TLensBench b;
    b.ComputeLayout(size.width(), size.height());
    b.DefineFocus(0);
    const QPoint focus(b.LensX + b.BenchW / 8, b.AxisY + b.BenchH / 4);
    if (Lens->childAt(focus))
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
    const QRect bench = QRect(QPoint(b.BenchX0, b.BenchY0 - b.BenchH), QPoint(b.BenchX0 + b.BenchW - 1, b.BenchY0 - 1))
                            .intersected(QRect(QPoint(0, 0), size));
    s.BenchPixels = static_cast<long long>(bench.width()) * bench.height();

    const auto readouts = [](QPoint p) {
        Lens->FormMouseMove(Platform::ssLeft, p.x(), p.y());
        return std::vector<QString>{Lens->etSo->Caption(), Lens->etSi->Caption(), Lens->etHo->Caption(),
                                    Lens->etHi->Caption()};
    };
    const std::vector<QString> a = readouts(s.A), b2 = readouts(s.B);
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] == b2[i])
            Fail("a readout is the same at both object tips");
    Lens->FlushSurface();
    Settle();
    return s;
}

void FloorFill(benchmark::State& state, QSize size)
{
    const TDragSetup s = PrepareLens(size);
    std::vector<uint32_t> buffer(static_cast<size_t>(s.BenchPixels));
    uint32_t value = 0xFFFFFFFFu;
    for (auto _ : state) {
        std::fill(buffer.begin(), buffer.end(), value);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = static_cast<double>(s.BenchPixels);
}

void DragHandler(benchmark::State& state, QSize size)
{
    const TDragSetup s = PrepareLens(size);
    bool atA = true;
    for (auto _ : state) {
        const QPoint p = atA ? s.A : s.B;
        const auto t0 = Clock::now();
        Lens->FormMouseMove(Platform::ssLeft, p.x(), p.y());
        const auto t1 = Clock::now();
        state.SetIterationTime(Seconds(t0, t1));
        atA = !atA;
        // Repeated like the floor's fill, on a surface as warm as its buffer;
        // what the event loop adds (the copy to the screen) is figure 2.
        Lens->FlushSurface();
    }
    Settle();
}

void DragToScreen(benchmark::State& state, QSize size)
{
    const TDragSetup s = PrepareLens(size);
    TPaintCounter counter;
    Lens->installEventFilter(&counter);
    const QPoint globalA = Lens->mapToGlobal(s.A), globalB = Lens->mapToGlobal(s.B);
    QWindow* window = Lens->windowHandle();
    bool atA = true;
    for (auto _ : state) {
        const int before = counter.Paints;
        const auto t0 = Clock::now();
        QMouseEvent move(QEvent::MouseMove, QPointF(atA ? s.A : s.B), QPointF(atA ? globalA : globalB), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &move);
        for (int i = 0; counter.Paints == before; ++i) {
            if (i == 10000)
                Fail("a move was never painted");
            QCoreApplication::processEvents();
        }
        const auto t1 = Clock::now();
        state.SetIterationTime(Seconds(t0, t1));
        atA = !atA;
    }
    Lens->removeEventFilter(&counter);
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
        Fail("the experiment raised: " + errors.front().toStdString());
}

TElips* PrepareElips(TElips* e, QSize size)
{
    Lens->hide();
    for (TElips* other : {Elips, bigElips.get()})
        if (other != e)
            other->hide();
    ShowAt(e, size);
    e->edEx->setText("1");
    e->edEy->setText("1");
    e->edFase->setText("90");
    e->edAngPol->setText("30");
    StartExperiment(e);
    return e;
}

// Restarting keeps every tick a tick of a running trace at either size.
constexpr int TicksPerExperiment = 500;

void Tick(benchmark::State& state, TElips* e, QSize size, bool empty)
{
    PrepareElips(e, size);
    const std::function<void()> timer = [e] { e->Timer1Timer(); };
    const std::function<void()> nothing = [] {};
    const std::function<void()>& handler = empty ? nothing : timer;
    Platform::TApplication& app = Platform::TApplication::Instance();
    int ticks = 0;
    for (auto _ : state) {
        if (++ticks == TicksPerExperiment) {
            ticks = 0;
            StartExperiment(e);
        }
        const auto t0 = Clock::now();
        app.Dispatch(handler);
        const auto t1 = Clock::now();
        state.SetIterationTime(Seconds(t0, t1));
        QCoreApplication::processEvents();
    }
    if (!errors.empty())
        Fail("a tick raised: " + errors.front().toStdString());
}

// A tick until its frame is on the screen: not a goal, shown beside figure 3.
void TickToScreen(benchmark::State& state, TElips* e, QSize size)
{
    PrepareElips(e, size);
    TPaintCounter counter;
    e->installEventFilter(&counter);
    const std::function<void()> timer = [e] { e->Timer1Timer(); };
    Platform::TApplication& app = Platform::TApplication::Instance();
    int ticks = 0;
    for (auto _ : state) {
        if (++ticks == TicksPerExperiment) {
            ticks = 0;
            StartExperiment(e);
        }
        const int before = counter.Paints;
        const auto t0 = Clock::now();
        app.Dispatch(timer);
        for (int i = 0; counter.Paints == before; ++i) {
            if (i == 10000)
                Fail("a tick was never painted");
            QCoreApplication::processEvents();
        }
        const auto t1 = Clock::now();
        state.SetIterationTime(Seconds(t0, t1));
    }
    e->removeEventFilter(&counter);
}

// ---- start-up check ---------------------------------------------------------

struct TStartupCheck {
    bool SurfacesOnce = true;
    bool NothingPainted = true;
    std::string Detail;
};

void Note(std::string& detail, const Platform::TForm* form, const char* what)
{
    detail += ' ';
    detail += form->objectName().toStdString();
    detail += ": ";
    detail += what;
    detail += ';';
}

// The hidden windows' surfaces are built in their constructors: showing the
// launcher must neither rebuild them nor paint anything into them.
TStartupCheck CheckStartup()
{
    TStartupCheck check;
    const qint64 lensKey = Lens->Surface().cacheKey(), elipsKey = Elips->Surface().cacheKey();
    TPaintCounter counter;
    Ppl->installEventFilter(&counter);
    Ppl->Show();
    for (int i = 0; counter.Paints == 0; ++i) {
        if (i == 10000)
            Fail("the launcher was never painted");
        QCoreApplication::processEvents();
    }
    Settle();
    Ppl->removeEventFilter(&counter);
    for (const Platform::TForm* f : {static_cast<Platform::TForm*>(Lens), static_cast<Platform::TForm*>(Elips)}) {
        const qint64 key = f == Lens ? lensKey : elipsKey;
        if (f->isVisible() || f->Surface().cacheKey() != key) {
            check.SurfacesOnce = false;
            Note(check.Detail, f, "surface rebuilt or window shown");
        }
        const QImage& s = f->Surface();
        const QRgb face = f->FaceColor().rgb();
        for (int y = 0; y < s.height() && check.NothingPainted; ++y)
            for (int x = 0; x < s.width(); ++x)
                if (s.pixel(x, y) != face) {
                    check.NothingPainted = false;
                    Note(check.Detail, f, "surface painted before its first show");
                    break;
                }
    }
    return check;
}

// ---- results ----------------------------------------------------------------

std::map<std::string, double> medians; // seconds per iteration

class TCollector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians[r.run_name.function_name] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
};

double Result(const std::string& name)
{
    const auto it = medians.find(name);
    if (it == medians.end())
        Fail("no result for " + name + " (a --benchmark_filter left it out?)");
    return it->second;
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
    // Repetitions of all figures interleaved, so that a change in the load
    // of the machine weighs on a figure and its floor alike.
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int benchArgc = static_cast<int>(args.size());
    benchmark::Initialize(&benchArgc, args.data());

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(benchArgc, args.data());
    auto app = std::make_unique<Platform::TApplication>();
    app->SetErrorReport([](const QString& text) { errors.push_back(text); });
    CreateForms(*app);
    const TStartupCheck startup = CheckStartup();

    bigElips = std::make_unique<TElips>();
    const QSize big(3840, 2160);
    bigElips->resize(big);
    bigElips->RunCreate();

    const std::vector<QSize> dragSizes = {{787, 334}, {1920, 814}, {3840, 1629}};
    const QSize designedElips(Elips->DesignedSize() - QSize(Platform::DesignFrameW, Platform::DesignFrameH));
    const auto add = [](const std::string& name, auto&& fn, bool manual) {
        auto* b = benchmark::RegisterBenchmark(name.c_str(), fn);
        b->Repetitions(7)->ReportAggregatesOnly(true)->MinTime(0.2)->Unit(benchmark::kMicrosecond);
        if (manual)
            b->UseManualTime();
    };
    for (const QSize size : dragSizes) {
        const std::string n = SizeName(size);
        add("floor_fill/" + n, [size](benchmark::State& s) { FloorFill(s, size); }, false);
        add("drag_handler/" + n, [size](benchmark::State& s) { DragHandler(s, size); }, true);
        add("drag_to_screen/" + n, [size](benchmark::State& s) { DragToScreen(s, size); }, true);
    }
    const std::pair<TElips*, QSize> tickCases[] = {{Elips, designedElips}, {bigElips.get(), big}};
    for (const auto& [e, size] : tickCases) {
        const std::string n = SizeName(size);
        TElips* w = e;
        const QSize sz = size;
        add("tick_empty/" + n, [w, sz](benchmark::State& s) { Tick(s, w, sz, true); }, true);
        add("tick/" + n, [w, sz](benchmark::State& s) { Tick(s, w, sz, false); }, true);
        add("tick_to_screen/" + n, [w, sz](benchmark::State& s) { TickToScreen(s, w, sz); }, true);
    }

    TCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    using Bench::Micros;
    using Bench::TRow;
    std::vector<TRow> rows;
    std::vector<double> handler, floor;
    for (const QSize size : dragSizes) {
        const std::string n = SizeName(size);
        const double h = Result("drag_handler/" + n), f = Result("floor_fill/" + n);
        handler.push_back(h);
        floor.push_back(f);
        TRow row{"1. drag frame, handler, " + n, Micros(h), Micros(f) + " fill", h / f, "", false, false};
        if (size == dragSizes.front())
            row.Goal = "<= 3", row.Met = h / f <= 3, row.HasGoal = true;
        if (size == dragSizes.back())
            row.Goal = "<= 1.5", row.Met = h / f <= 1.5, row.HasGoal = true;
        rows.push_back(row);
    }
    {
        // Growth with the bench area against the floor's growth.
        const double slope = (handler.back() - handler.front()) / (floor.back() - floor.front());
        rows.push_back({"1. drag frame, growth 787x334 -> 3840x1629", Micros(handler.back() - handler.front()),
                        Micros(floor.back() - floor.front()) + " fill", slope, "~1 (<= 1.5)", slope <= 1.5});
    }
    for (size_t i = 0; i < dragSizes.size(); ++i) {
        const std::string n = SizeName(dragSizes[i]);
        const double t = Result("drag_to_screen/" + n);
        rows.push_back({"2. drag frame, to the screen, " + n, Micros(t), Micros(handler[i]) + " fig.1", t / handler[i],
                        "<= 2", t / handler[i] <= 2});
    }
    double ticks[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const std::string n = SizeName(tickCases[i].second);
        const double t = Result("tick/" + n), e = Result("tick_empty/" + n);
        ticks[i] = t;
        rows.push_back({"3. animation tick, " + n, Micros(t), Micros(e) + " empty", t / e, "< 1000 us", t < 1e-3});
    }
    {
        const double r = ticks[1] / ticks[0];
        rows.push_back({"3. animation tick, 3840x2160 vs designed", Micros(ticks[1]), Micros(ticks[0]) + " designed", r,
                        "0.90 .. 1.10", r >= 0.9 && r <= 1.1});
    }
    for (int i = 0; i < 2; ++i) {
        const std::string n = SizeName(tickCases[i].second);
        const double t = Result("tick_to_screen/" + n);
        rows.push_back({"3. (tick to the screen, " + n + ")", Micros(t), Micros(ticks[i]) + " fig.3", t / ticks[i], "",
                        false, false});
    }
    rows.push_back({"4. hidden windows: surface built once", startup.SurfacesOnce ? "yes" : "no", "-", 1.0, "yes",
                    startup.SurfacesOnce});
    rows.push_back({"4. hidden windows: nothing painted at start", startup.NothingPainted ? "yes" : "no", "-", 1.0, "yes",
                    startup.NothingPainted});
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
