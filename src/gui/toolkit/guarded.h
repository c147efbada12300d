#pragma once
// The application's general error handling: every handler runs under it, so an error ends
// the command, the error box shows its text, and no exception crosses the event loop.

#include "gui/toolkit/messages.h"

#include <QObject>
#include <exception>
#include <utility>

namespace cablecalc {

// Runs `command`; an exception ends it and is shown in the error box. True when it ran through.
template <class Command>
bool guarded(Command&& command) noexcept {
    try {
        std::forward<Command>(command)();
        return true;
    } catch (const std::exception& e) {
        try {
            showError(QString::fromUtf8(e.what()));
        } catch (...) {}
    } catch (...) {
        try {
            showError(QStringLiteral("Unexpected error"));
        } catch (...) {}
    }
    return false;
}

// Connects `signal` of `sender` to `form->handler(sender)`, run under guarded(); the boxes
// the handler shows belong to the form.
template <class Sender, class Signal, class Form>
QMetaObject::Connection bindHandler(Sender* sender, Signal signal, Form* form, void (Form::*handler)(QObject*)) {
    return QObject::connect(sender, signal, form, [sender, form, handler] {
        const BoxOwner owner(form);
        guarded([&] { (form->*handler)(sender); });
    });
}

}  // namespace cablecalc
