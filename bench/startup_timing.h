#pragma once
// Timing of a program's start to its first frame, shared by the program's start-up bench
// and the bare Qt window it is compared with, so both are measured the same way.
//
// The first frame counts once the display server has taken it: after its first paint the
// window's contents are flushed, and a round trip to the server (QGuiApplication::sync())
// returns only when the server has processed them, that is when they are on the screen.
//
// Printed on one line: "launch to first frame X ms, main to first frame Y ms, CPU time
// C ms, peak memory Z kB"; the CPU time (user and system, this process) does not grow
// with the machine's load as the others do. The launch is the time in BENCH_LAUNCH_NS (CLOCK_MONOTONIC, set by the
// runner just before it starts the program), or else the kernel's start time of this
// process (to a clock tick).

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace startuptiming {

inline double monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

inline double cpuMs() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return used.tv_sec * 1e3 + used.tv_nsec / 1e6;
}

inline double launchMs() {
    if (const char* ns = std::getenv("BENCH_LAUNCH_NS")) return std::strtod(ns, nullptr) / 1e6;
    // starttime, field 22 of /proc/self/stat, counts clock ticks since boot.
    QFile stat("/proc/self/stat");
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    timespec boot{}, mono{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    clock_gettime(CLOCK_MONOTONIC, &mono);
    const double bootToMonoMs = (mono.tv_sec - boot.tv_sec) * 1e3 + (mono.tv_nsec - boot.tv_nsec) / 1e6;
    return fields.value(19).toDouble() * 1e3 / double(sysconf(_SC_CLK_TCK)) + bootToMonoMs;
}

inline QByteArray statusField(const char* name) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return "?";
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(name)) return line.mid(qstrlen(name)).trimmed();
    return "?";
}

// Watches a window: once its first paint has been delivered, the event loop is idle again
// (the frame is flushed) and the display server has processed it, prints the figures and
// ends the program.
class FirstFrame : public QObject {
public:
    explicit FirstFrame(double mainEnteredMs) : mainEntered_(mainEnteredMs) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, this, [this] { report(); });
        }
        return false;
    }

private:
    void report() const {
        QGuiApplication::sync();
        const double now = monotonicMs();
        std::printf("launch to first frame %.1f ms, main to first frame %.1f ms, CPU time %.1f ms, peak memory %s\n",
                    now - launchMs(), now - mainEntered_, cpuMs(), statusField("VmHWM:").constData());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    double mainEntered_;
    bool seen_ = false;
};

}  // namespace startuptiming
