// The baseline for the start-up bench: a bare Qt window, one QMainWindow holding one
// QLineEdit, built with the same flags and timed the same way as startup_bench.

#include "startup_timing.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>

int main(int argc, char** argv) {
    const double entered = startuptiming::monotonicMs();
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLineEdit(&window));
    startuptiming::FirstFrame firstFrame(entered);
    window.installEventFilter(&firstFrame);
    window.show();
    return app.exec();
}
