#include "gui/mainwindow/mainwindow.h"
#include "gui/mainwindow/startup.h"
#include "gui/toolkit/application.h"
#include "version.h"

#include <QTimer>

int main(int argc, char** argv) {
    cablecalc::Application app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(CABLECALC_VERSION));
    const std::optional<std::string> file = cablecalc::projectFileArgument(argc, argv);
    cablecalc::identifyApplication();
    cablecalc::createForms();
    cablecalc::Cable->showForm();
    // Once the loop runs, so an error box comes up over the shown window.
    if (file) QTimer::singleShot(0, cablecalc::Cable, [&file] { cablecalc::openAtStart(*file); });
    app.exec();
    cablecalc::destroyForms();
    return 0;
}
