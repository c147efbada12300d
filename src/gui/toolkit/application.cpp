#include "gui/toolkit/application.h"

#include "gui/toolkit/guarded.h"

#include <fontconfig/fontconfig.h>

namespace cablecalc {

FontconfigSetUp::FontconfigSetUp() : thread_([] { FcInit(); }) {}

void FontconfigSetUp::awaitFontconfig() { thread_.join(); }

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    awaitFontconfig();  // long done by now; nothing is left running behind the program
}

bool Application::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

}  // namespace cablecalc
