#include "gui/toolkit/application.h"

#include "gui/toolkit/guarded.h"

namespace cablecalc {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

}  // namespace cablecalc
