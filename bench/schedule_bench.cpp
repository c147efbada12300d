// The schedule window's costs beside cablesize --batch, in one run on one file:
//   open and size every row (as a user's open does: in the background) against --batch to /dev/null;
//   one edit, its row re-sized and the table repainted (median over 1,000 edits);
//   heap and resident memory per row above the empty window;
//   the longest freeze of the GUI thread in the operations a user does on every row: a sort
//   by Power, a filter keystroke, Delete Rows of all rows and its undo, a paste of all rows
//   at the end and its undo, the same block pasted over the rows from the first and its undo.
// Usage: schedule_bench SCHEDULE.csv   (run offscreen: QT_QPA_PLATFORM=offscreen)

#include "cli/batch.h"
#include "core/schedule/schedulelayout.h"
#include "gui/schedule/schedulemodel.h"
#include "gui/schedule/scheduleproxy.h"
#include "gui/schedule/scheduleview.h"
#include "gui/schedule/schedulewindow.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QUndoStack>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(const std::function<void()>& run) {
    const auto start = Clock::now();
    run();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The longest the event loop stood still: the action itself, then each round of events run
// after it until none has taken over 2 ms for `settle` ms and `busy` is no longer (work put off
// to a timer, done a slice at a time between events or in a thread is counted too).
double frozen(const std::function<void()>& run, const std::function<bool()>& busy = {}, int settle = 600) {
    double longest = seconds([&] {
        run();
        QApplication::processEvents();
    });
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < settle || (busy && busy())) {
        const double round = seconds([] { QApplication::processEvents(QEventLoop::AllEvents); });
        longest = std::max(longest, round);
        if (round > 0.002) quiet.restart();
        QThread::msleep(1);
    }
    return longest;
}

void timeRowOperations(cablecalc::ScheduleWindow* window) {
    cablecalc::ScheduleView* view = window->view();
    cablecalc::ScheduleModel* model = window->model();
    const int power = model->columnOf(cablecalc::ScheduleColumn::Power);
    // Each freeze timed before its line is printed: the counts printed are those after it.
    const auto report = [&](const char* what, const std::function<void()>& run,
                            const std::function<bool()>& busy = {}) {
        const double stood = frozen(run, busy);
        std::printf("%s: frozen %.3f s (%d rows, %d shown)\n", what, stood, model->rowCount(),
                    window->proxy()->rowCount());
    };
    report("sort by Power", [&] { view->sortByColumn(power, Qt::AscendingOrder); });
    report("sort back to file order", [&] { view->sortByColumn(-1, Qt::AscendingOrder); });
    const char* typed[] = {"m", "mo", "mot", "mo", ""};
    for (const char* text : typed) {
        const std::string what = std::string("filter keystroke to \"") + text + "\"";
        report(what.c_str(), [&] { window->filterEdit()->setText(QString::fromLatin1(text)); });
    }

    view->selectAll();
    view->copy();
    report("Delete Rows of all rows", [&] { view->deleteRows(); });
    report("its undo", [&] { window->undoStack()->undo(); });
    view->setCurrentIndex({});
    // Made ready in the background: timed until it is in.
    report(
        "paste of all rows at the end", [&] { view->pasteText(QApplication::clipboard()->text()); },
        [&] { return view->isPasting(); });
    report("its undo", [&] { window->undoStack()->undo(); });
    view->setCurrentIndex(view->model()->index(0, 0));
    report(
        "paste of all rows over them", [&] { view->pasteText(QApplication::clipboard()->text()); },
        [&] { return view->isPasting(); });
    report("its undo", [&] { window->undoStack()->undo(); });
}

struct Memory {
    double heap, resident;  // bytes
};

Memory memoryNow() {
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return {static_cast<double>(info.uordblks),
            static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE))};
}

}  // namespace

int main(int argc, char** argv) {
    // Opening a schedule adds it to the recent list in the settings: this run keeps its
    // settings in a folder of its own, never the user's.
    const QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: schedule_bench SCHEDULE.csv\n");
        return 64;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    using cablecalc::ScheduleWindow;

    // Memory first, before the timing runs churn the heap.
    auto* window = new ScheduleWindow;
    window->show();
    QApplication::processEvents();
    const Memory empty = memoryNow();
    if (!window->openFile(path)) return 2;
    QApplication::processEvents();
    const Memory loaded = memoryNow();
    const int rows = window->model()->rowCount();
    std::printf("rows: %d\n", rows);
    std::printf("memory per row above the empty window: heap %.0f B, resident %.0f B\n",
                (loaded.heap - empty.heap) / rows, (loaded.resident - empty.resident) / rows);

    // Open and size against --batch, best of three each, interleaved: the open a user's takes
    // (read and sized in the background, then shown), until the rows are shown.
    std::ofstream devnull("/dev/null");
    double batch = 1e300, open = 1e300;
    const auto openAsAUserDoes = [&] {
        window->openFileInSteps(path);
        while (window->isLoading()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    for (int i = 0; i < 3; ++i) {
        batch = std::min(batch, seconds([&] { cablecalc::cli::runBatch(argv[1], "csv", devnull); }));
        open = std::min(open, seconds(openAsAUserDoes));
    }
    std::printf("cablesize --batch: %.3f s; window open and size: %.3f s; ratio %.2f\n", batch, open, open / batch);
    std::printf("window open: frozen %.3f s\n",
                frozen([&] { window->openFileInSteps(path); }, [&] { return window->isLoading(); }));

    // One edit: the cell set through the model as the editor does (an undo step), the row
    // re-sized, and what changed on screen painted (the event loop run until it is).
    cablecalc::ScheduleView* view = window->view();
    std::vector<double> edits, sizing;
    const QString powers[] = {QStringLiteral("120"), QStringLiteral("75.5")};
    QApplication::processEvents();
    for (int i = 0; i < 1000; ++i) {
        const QModelIndex cell = view->model()->index(i % 20, 1);
        const QString& power = powers[(i / 20) % 2];
        edits.push_back(seconds([&] {
            sizing.push_back(seconds([&] { view->model()->setData(cell, power, Qt::EditRole); }));
            QApplication::processEvents();
        }));
    }
    std::sort(sizing.begin(), sizing.end());
    std::printf("one edit, re-sized alone: median %.1f us\n", sizing[sizing.size() / 2] * 1e6);
    std::sort(edits.begin(), edits.end());
    std::printf(
        "one edit, re-sized and repainted: median %.1f us, 90th percentile %.1f us (1000 edits, %d undo steps)\n",
        edits[edits.size() / 2] * 1e6, edits[edits.size() * 9 / 10] * 1e6, window->undoStack()->count());
    timeRowOperations(window);
    window->undoStack()->setClean();
    delete window;
    return 0;
}
