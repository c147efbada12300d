#include "gui/mainwindow/startup.h"

#include "gui/about/about.h"
#include "gui/howitworks/howitworks.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/mainwindow/programicon.h"
#include "gui/printtofile/printtofile.h"
#include "gui/projectdialogs/opendialog.h"
#include "gui/projectdialogs/savedialog.h"
#include "gui/schedule/openschedules.h"
#include "gui/toolkit/guarded.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QEvent>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include <QGuiApplication>

namespace cablecalc {
namespace {

// Makes the dialogs once the window it watches has painted its first frame: the start does
// not wait for them, and they are there before they are asked for (one asked for sooner is
// made then).
class DialogsAfterFirstFrame : public QObject {
public:
    explicit DialogsAfterFirstFrame(QWidget* window) : QObject(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Once this paint is done and flushed.
            QTimer::singleShot(0, this, [this] {
                makeDialogs();
                deleteLater();
            });
        }
        return false;
    }

private:
    static void makeDialogs() {
        save.get();
        Open.get();
        prntff.get();
        Aboutt.get();
        work.get();
    }
};

}  // namespace

void identifyApplication() {
    QApplication::setWindowIcon(programIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.cablecalc.Cablecalc"));
}

std::optional<std::string> projectFileArgument(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QFile::decodeName(argv[i]);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Cable cross-section calculation up to 1 kV."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A project file, or a schedule (.csv), to open at start."),
                                 QStringLiteral("[FILE]"));
    parser.process(arguments);

    const QStringList files = parser.positionalArguments();
    if (files.isEmpty()) return std::nullopt;
    if (files.size() > 1) {
        // In the form the parser gives its own errors.
        std::fprintf(stderr, "%s: Only one project file can be opened at a time.\n",
                     qPrintable(QCoreApplication::applicationName()));
        std::exit(EXIT_FAILURE);
    }
    // The raw bytes: a name that is not valid UTF-8 does not survive decoding.
    for (int i = argc - 1; i > 0; --i)
        if (QFile::decodeName(argv[i]) == files.first()) return std::string(argv[i]);
    return QFile::encodeName(files.first()).toStdString();
}

void createForms() {
    // The program ends by File > Exit or the main window's close box, nothing else: no
    // other window closing, a box included, may end it.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    Cable = new TCable;
    new DialogsAfterFirstFrame(Cable);
}

void destroyForms() {
    destroyScheduleWindows();
    work.destroy();
    Aboutt.destroy();
    prntff.destroy();
    Open.destroy();
    save.destroy();
    delete Cable;
    Cable = nullptr;
}

void openAtStart(const std::string& path) {
    // A schedule opens in its own window; anything else is a project file.
    const QString name = QFile::decodeName(QByteArray::fromStdString(path));
    if (isScheduleFileName(name)) {
        guarded([&] { openScheduleWindow(name); });
        return;
    }
    guarded([&] { Open->openFile(path); });
}

}  // namespace cablecalc
