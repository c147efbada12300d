#include "gui/mainform/cable.h"
#include "gui/mainform/startup.h"
#include "gui/toolkit/application.h"

#include <QGuiApplication>

int main(int argc, char** argv) {
    cablecalc::Application app(argc, argv);
    // Lets the desktop match the window to its menu entry.
    QGuiApplication::setDesktopFileName("io.github.cablecalc.Cablecalc");
    cablecalc::createForms();
    cablecalc::Cable->showForm();
    app.exec();
    cablecalc::destroyForms();
    return 0;
}
