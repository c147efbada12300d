#include "gui/mainform/cable.h"
#include "gui/mainform/startup.h"
#include "gui/toolkit/application.h"

int main(int argc, char** argv) {
    cablecalc::Application app(argc, argv);
    cablecalc::createForms();
    cablecalc::Cable->showForm();
    app.exec();
    cablecalc::destroyForms();
    return 0;
}
