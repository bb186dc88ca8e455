// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// Start-up and memory: from process start to the first painted frame of the
// main window, and peak RSS, of a program against two floor programs (a bare
// window, and a plain Qt program with the same content as the program's
// window). All three are run in turn, the order reversed from one round to
// the next so that a drift of the machine weighs on all alike, after one
// discarded warm-up run each; the medians are compared.
//
//   bench_startup [--runs N] [--table FILE] BARE_FLOOR CONTENT_FLOOR PROGRAM
//
// Needs DISPLAY. Each program must print "first-paint <steady-clock ns>" on
// stdout at its first frame when OPTICA_REPORT_FIRST_PAINT=1; it is ended a
// moment later with SIGTERM and its peak RSS read from wait4().
#include "Table.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct TSample {
    double Millis = 0; // process start to first frame
    double MiB = 0;    // peak resident set
};

long long NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// Reads one line from fd, waiting at most until the deadline.
std::optional<std::string> ReadLine(int fd, Clock::time_point deadline)
{
    std::string line;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return std::nullopt;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0)
            continue;
        char c;
        const ssize_t n = read(fd, &c, 1);
        if (n <= 0)
            return std::nullopt; // the program ended without a frame
        if (c == '\n')
            return line;
        line += c;
    }
}

std::optional<TSample> RunOnce(const char* path)
{
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return std::nullopt;
    const long long start = NowNs();
    const pid_t pid = fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
            dup2(null, STDERR_FILENO);
        execl(path, path, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);

    std::optional<TSample> sample;
    long long painted = 0;
    while (const auto line = ReadLine(out[0], Clock::now() + std::chrono::seconds(20))) {
        if (std::sscanf(line->c_str(), "first-paint %lld", &painted) == 1) {
            sample = TSample{static_cast<double>(painted - start) / 1e6, 0};
            break;
        }
    }
    // Let the first frame reach the server, then end the program.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    close(out[0]);
    if (sample)
        sample->MiB = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    return sample;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 20;
    const char* tablePath = nullptr;
    std::vector<const char*> programs;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--table") && i + 1 < argc)
            tablePath = argv[++i];
        else
            programs.push_back(argv[i]);
    }
    constexpr size_t Bare = 0, Content = 1, Program = 2, Count = 3;
    if (programs.size() != Count || runs < 1) {
        std::fprintf(stderr, "usage: %s [--runs N] [--table FILE] BARE_FLOOR CONTENT_FLOOR PROGRAM\n",
                     argv[0]);
        return 2;
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_startup: no DISPLAY\n");
        return 2;
    }
    setenv("OPTICA_REPORT_FIRST_PAINT", "1", 1);

    std::vector<TSample> samples[Count];
    for (size_t p = 0; p < Count; ++p)
        if (!RunOnce(programs[p])) {
            std::fprintf(stderr, "bench_startup: %s showed no first frame\n", programs[p]);
            return 1;
        }
    for (int i = 0; i < runs; ++i) {
        for (size_t k = 0; k < Count; ++k) {
            const size_t p = (i % 2) ? Count - 1 - k : k;
            const auto s = RunOnce(programs[p]);
            if (!s) {
                std::fprintf(stderr, "bench_startup: %s showed no first frame\n", programs[p]);
                return 1;
            }
            samples[p].push_back(*s);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    double ms[Count], mib[Count];
    for (size_t p = 0; p < Count; ++p) {
        std::vector<double> t, m;
        for (const TSample& s : samples[p]) {
            t.push_back(s.Millis);
            m.push_back(s.MiB);
        }
        ms[p] = Median(t);
        mib[p] = Median(m);
        std::printf("%-40s first frame: median %.1f ms (min %.1f, max %.1f); peak RSS: median %.1f MiB (min "
                    "%.1f, max %.1f)\n",
                    programs[p], ms[p], *std::min_element(t.begin(), t.end()),
                    *std::max_element(t.begin(), t.end()), mib[p], *std::min_element(m.begin(), m.end()),
                    *std::max_element(m.begin(), m.end()));
    }

    const std::string n = " (median of " + std::to_string(runs) + ")";
    const auto Ms = [](double v) { return Bench::Fixed(v, 1) + " ms"; };
    const auto MiB = [](double v) { return Bench::Fixed(v, 1) + " MiB"; };
    const double content = ms[Program] / ms[Content], bare = ms[Program] / ms[Bare];
    const double rss = mib[Program] / mib[Bare];
    const Bench::TRow rows[] = {
        {"4. start-up, same-content floor" + n, Ms(ms[Program]), Ms(ms[Content]) + " content", content,
         "<= 1.15", content <= 1.15},
        {"4. start-up, bare-window floor" + n, Ms(ms[Program]), Ms(ms[Bare]) + " bare", bare, "<= 1.25",
         bare <= 1.25},
        {"4. (same-content floor against bare)", Ms(ms[Content]), Ms(ms[Bare]) + " bare",
         ms[Content] / ms[Bare], "", false, false},
        {"4. peak RSS" + n, MiB(mib[Program]), MiB(mib[Bare]) + " bare", rss, "<= 1.25", rss <= 1.25},
        {"4. (peak RSS against same content)", MiB(mib[Program]), MiB(mib[Content]) + " content",
         mib[Program] / mib[Content], "", false, false},
    };
    std::FILE* table = tablePath ? std::fopen(tablePath, "w") : stdout;
    if (!table) {
        std::perror(tablePath);
        return 1;
    }
    for (const Bench::TRow& row : rows)
        Bench::WriteRow(table, row);
    if (table != stdout)
        std::fclose(table);
    return 0;
}
