// Start-up of the desktop program as main() does it, timed to the main window's first
// frame. Run it through bench/measure-startup, which compares it with startup_baseline.

#include "startup_timing.h"

#include "gui/mainwindow/mainwindow.h"
#include "gui/mainwindow/startup.h"
#include "gui/toolkit/application.h"

int main(int argc, char** argv) {
    const double entered = startuptiming::monotonicMs();
    cablecalc::Application app(argc, argv);
    cablecalc::projectFileArgument(argc, argv);
    cablecalc::identifyApplication();
    cablecalc::createForms();
    startuptiming::FirstFrame firstFrame(entered);
    cablecalc::Cable->installEventFilter(&firstFrame);
    cablecalc::Cable->showForm();
    app.exec();
    cablecalc::destroyForms();
    return 0;
}
