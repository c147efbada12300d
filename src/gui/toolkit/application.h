#pragma once
// The application object: whatever a handler let escape is caught here, at the edge of
// the event loop, and shown in the error box.

#include <QApplication>

#include <thread>

namespace cablecalc {

// Fontconfig's set-up (its configuration and font caches read), on a thread of its own while
// the application object connects to the display: otherwise the first font the main window
// asks for waits for it, several milliseconds of the start.
class FontconfigSetUp {
protected:
    FontconfigSetUp();
    void awaitFontconfig();

private:
    std::jthread thread_;  // joined when awaited, or on the way out if the application was never made
};

// FontconfigSetUp comes first, so its thread starts before QApplication is made.
class Application : private FontconfigSetUp, public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace cablecalc
