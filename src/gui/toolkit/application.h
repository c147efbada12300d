#pragma once
// The application object: whatever a handler let escape is caught here, at the edge of
// the event loop, and shown in the error box.

#include <QApplication>

namespace cablecalc {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace cablecalc
