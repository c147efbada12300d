#include "gui/userguide/userguide.h"

#include "gui/schedule/openschedules.h"
#include "gui/toolkit/messages.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPointer>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace cablecalc {
namespace {

// The guide's page and its pictures, built into the program from docs/.
constexpr const char* GuideUrl = "qrc:/guide/user-guide.html";
// A link of the guide that opens a sample installed with the program: "sample:plant.csv".
constexpr const char* SampleScheme = "sample";

// A sample schedule as installed (under share/cablecalc/samples of a data folder).
void openSample(const QString& name) {
    const QString relative = QStringLiteral("cablecalc/samples/") + name;
    const QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation, relative);
    if (path.isEmpty()) {
        showError(
            QDialog::tr("The sample %1 is not installed (looked for %2 in the data folders).").arg(name, relative));
        return;
    }
    openScheduleWindow(path);
}

// Links within the guide move in it; a sample opens; any other goes to the desktop's program.
void follow(QTextBrowser* browser, const QUrl& url) {
    if (url.scheme() == QLatin1String(SampleScheme))
        openSample(url.path());
    else if (url.scheme() == QLatin1String("qrc") || url.isRelative())
        browser->setSource(url);
    else
        QDesktopServices::openUrl(url);
}

QDialog* createGuide(QWidget* parent) {
    auto* window = new QDialog(parent);
    window->setObjectName(QStringLiteral("userGuide"));
    window->setWindowTitle(QStringLiteral("User Guide"));
    auto* browser = new QTextBrowser(window);
    browser->setObjectName(QStringLiteral("guideText"));
    browser->setAccessibleName(QStringLiteral("User Guide"));
    browser->setOpenLinks(false);
    QObject::connect(browser, &QTextBrowser::anchorClicked, browser,
                     [browser](const QUrl& url) { follow(browser, url); });
    browser->setSource(QUrl(QString::fromLatin1(GuideUrl)));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::close);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(browser);
    layout->addWidget(buttons);
    window->resize(820, 680);
    return window;
}

}  // namespace

void showUserGuide(QWidget* parent) {
    static QPointer<QDialog> guide;
    if (!guide) guide = createGuide(parent);
    guide->show();
    guide->raise();
    guide->activateWindow();
}

}  // namespace cablecalc
