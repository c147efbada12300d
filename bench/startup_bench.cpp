// Start-up of the desktop program as main() does it, timed to the main window's first
// painted frame, with the peak memory then. Run it through bench/measure-startup.

#include "gui/mainform/cable.h"
#include "gui/mainform/startup.h"
#include "gui/toolkit/application.h"

#include <QEvent>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

double bootMs() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// When the kernel started this process, in ms since boot (a clock tick's resolution).
double processStartMs() {
    QFile stat("/proc/self/stat");
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray line = stat.readAll();
    // Fields after the command name, which is in parentheses; starttime is field 22.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.value(19).toDouble() * 1e3 / double(sysconf(_SC_CLK_TCK));
}

QByteArray statusField(const char* name) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return "?";
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(name)) return line.mid(qstrlen(name)).trimmed();
    return "?";
}

class FirstPaint : public QObject {
public:
    explicit FirstPaint(std::function<void()> done) : done_(std::move(done)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && done_) std::exchange(done_, nullptr)();
        return false;
    }

private:
    std::function<void()> done_;
};

}  // namespace

int main(int argc, char** argv) {
    const double entered = bootMs();
    cablecalc::Application app(argc, argv);
    cablecalc::createForms();
    const double created = bootMs();
    FirstPaint firstPaint([&] {
        const double painted = bootMs();
        const double started = processStartMs();
        std::printf("exec to main %.0f ms, main to forms created %.1f ms, to first frame %.1f ms; "
                    "exec to first frame %.0f ms; peak memory %s\n",
                    entered - started, created - entered, painted - entered, painted - started,
                    statusField("VmHWM:").constData());
        QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    });
    cablecalc::Cable->installEventFilter(&firstPaint);
    cablecalc::Cable->showForm();
    app.exec();
    cablecalc::destroyForms();
    return 0;
}
