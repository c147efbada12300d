#include "gui/mainform/startup.h"

#include "gui/about/about.h"
#include "gui/hwork/hwork.h"
#include "gui/mainform/cable.h"
#include "gui/openas/openas.h"
#include "gui/prntf/prntf.h"
#include "gui/saveas/saveas.h"

#include <QGuiApplication>

namespace cablecalc {
namespace {

template <class T>
void destroy(T*& form) {
    delete form;
    form = nullptr;
}

}  // namespace

void createForms() {
    // The program ends by File > Exit or the main window's close box, nothing else: no
    // other window closing, a box included, may end it.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    Cable = new TCable;
    save = new Tsave;
    Open = new TOpen;
    prntff = new Tprntff;
    Aboutt = new TAboutt;
    work = new Twork;
}

void destroyForms() {
    destroy(work);
    destroy(Aboutt);
    destroy(prntff);
    destroy(Open);
    destroy(save);
    destroy(Cable);
}

}  // namespace cablecalc
